#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace esocial {

struct TextFilterOptions {
    bool retirarAcentos = true;  // accented letters to plain ones, other non-printables to blanks
    bool retirarEspacos = true;  // runs of blanks to one blank
};

// The text of a document element as eSocial accepts it, from UTF-8 text: accents and
// non-printable characters replaced (each character, not each byte, becomes one blank), XML
// escaping, blank collapsing, line breaks removed, leading and trailing blanks removed.
std::string filterText(std::string_view text, const TextFilterOptions& options);

// The text with the characters XML gives a meaning to (& < > " ') written as references, for
// element and attribute content.
std::string escapeXml(std::string_view text);

// The text without leading and trailing blanks, tabs and line breaks.
std::string_view trimBlanks(std::string_view text);

// The number of characters of UTF-8 text (an invalid byte counts as one character).
std::size_t characterCount(std::string_view text);

}  // namespace esocial
