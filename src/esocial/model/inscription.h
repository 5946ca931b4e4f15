#pragma once

#include <string>
#include <string_view>

namespace esocial {

// The letters and digits of an inscription number, in their order: what identifiers and names
// keep of a number typed with its punctuation ("12.ABC.345/0001-88" gives "12ABC345000188").
// Since the alphanumeric CNPJ a number may hold letters, so they are kept like the digits.
std::string inscriptionCharacters(std::string_view number);

// Whether a number holds letters: an alphanumeric CNPJ.
bool hasLetters(std::string_view number);

// The employer of an identifier query or a download request, from the number the clerk gives:
// an 8-character CNPJ root, a 14-character CNPJ (sent by its root) or an 11-digit CPF, letters
// of an alphanumeric CNPJ allowed and punctuation ignored.
struct QueryEmployer {
    int tpInsc = 1;  // 1 CNPJ, 2 CPF
    std::string nrInsc;
};

// Throws EeSocialException for a number of any other size.
QueryEmployer queryEmployer(std::string_view number);

}  // namespace esocial
