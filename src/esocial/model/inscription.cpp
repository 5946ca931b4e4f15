/*
 * Reduces an inscription number to its letters and digits and works out from the remaining length
 * which employer identification a query sends. Punctuation therefore never affects the choice, and
 * lengths that match no case end in an exception quoting the number as given.
 */
#include "esocial/model/inscription.h"

#include <algorithm>
#include <cctype>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

constexpr std::size_t cnpjRootLength = 8;
constexpr std::size_t cpfLength = 11;
constexpr std::size_t cnpjLength = 14;

// Explicit ranges keep the test independent of the locale; bytes of accented letters fall outside
// them and are dropped.
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string inscriptionCharacters(std::string_view number) {
    std::string characters;
    for (char c : number) {
        if (isAsciiLetter(c) || isAsciiDigit(c)) characters += c;
    }
    return characters;
}

bool hasLetters(std::string_view number) {
    return std::any_of(number.begin(), number.end(), isAsciiLetter);
}

QueryEmployer queryEmployer(std::string_view number) {
    const std::string characters = inscriptionCharacters(number);
    switch (characters.size()) {
        case cnpjRootLength: return {1, characters};
        // "12.345.678/0001-95" leaves 14 characters and is sent as "12345678".
        case cnpjLength: return {1, characters.substr(0, cnpjRootLength)};
        case cpfLength:
            // Only a CNPJ may hold letters, so 11 characters with a letter fall through to the
            // exception.
            if (!hasLetters(characters)) return {2, characters};
            break;
        default: break;
    }
    throw EeSocialException("Número de inscrição inválido para a consulta: \"" +
                            std::string(number) +
                            "\". Informe a raiz do CNPJ (8 caracteres), o CNPJ completo (14 "
                            "caracteres) ou o CPF (11 dígitos).");
}

}  // namespace esocial
