/*
 * Cleans text for XML content in a fixed chain: filterText reduces accented and unprintable
 * characters to plain ones, escapes, collapses blanks, drops line breaks and trims, the first and
 * third steps being optional. The accent step and characterCount share one UTF-8 decoder, so both
 * see an invalid byte as one character. The functions work on their arguments alone and keep no
 * state between calls.
 */
#include "esocial/layout/text_filter.h"

#include <cstdint>

namespace esocial {

namespace {

// Plain letters for U+00C0 to U+00FF, the Latin-1 letters, in code order.
constexpr std::string_view latin1Replacements =
    "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby";
// withoutAccents indexes the table with c - 0xC0, so it needs exactly one entry for each of the 64
// codes; é (0xE9) takes entry 41, 'e'.
static_assert(latin1Replacements.size() == 64);

constexpr std::string_view blankCharacters = " \t\r\n";

constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes the UTF-8 sequence at position and advances past it; an invalid byte decodes to the
// replacement character, so that it counts as one character that is not printable.
char32_t nextCodePoint(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 1) {
        ++position;
        return lead;
    }
    // A stray continuation byte, or a sequence cut off by the end of the text, uses up one byte;
    // this check keeps the loop below inside the view.
    if (length == 0 || position + length > text.size()) {
        ++position;
        return replacementCharacter;
    }
    // The mask strips the length bits from the lead byte: for é, bytes C3 A9, it leaves 3, and 3
    // << 6 | 0x29 gives 0xE9.
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto continuation = static_cast<unsigned char>(text[position + i]);
        if ((continuation >> 6) != 0x2) {
            // Only the lead byte is consumed, so decoding resumes at the byte that broke the
            // sequence, which may itself start a valid character.
            ++position;
            return replacementCharacter;
        }
        codePoint = (codePoint << 6) | (continuation & 0x3F);
    }
    position += length;
    return codePoint;
}

// A tab is not in this set, so withoutAccents turns it into a blank that withSingleBlanks can then
// collapse.
bool isKeptAsIs(char32_t c) { return c == '\b' || c == '\n' || c == '\r' || (c >= 32 && c <= 126); }

std::string withoutAccents(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const char32_t c = nextCodePoint(text, position);
        if (c >= 0xC0 && c <= 0xFF) {
            plain += latin1Replacements[c - 0xC0];
        } else {
            plain += isKeptAsIs(c) ? static_cast<char>(c) : ' ';
        }
    }
    return plain;
}

std::string withSingleBlanks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' && !result.empty() && result.back() == ' ') continue;
        result += c;
    }
    return result;
}

std::string withoutLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n') result += c;
    }
    return result;
}

}  // namespace

// The result is a view into the argument's storage and must not outlive it; text of blanks alone
// gives an empty view.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(blankCharacters);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blankCharacters);
    return text.substr(first, last - first + 1);
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t position = 0; position < text.size(); ++count) nextCodePoint(text, position);
    return count;
}

// Each input character is handled once, so an added & is not escaped again; passing text that is
// already escaped would escape its references a second time.
std::string escapeXml(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                result += "&amp;";
                break;
            case '<':
                result += "&lt;";
                break;
            case '>':
                result += "&gt;";
                break;
            case '"':
                result += "&quot;";
                break;
            case '\'':
                result += "&#39;";
                break;
            default:
                result += c;
        }
    }
    return result;
}

std::string filterText(std::string_view text, const TextFilterOptions& options) {
    std::string result = options.retirarAcentos ? withoutAccents(text) : std::string(text);
    result = escapeXml(result);
    if (options.retirarEspacos) result = withSingleBlanks(result);
    // Line breaks are removed only from text that says something; a text of blanks and line
    // breaks is left to the trimming below.
    if (!trimBlanks(result).empty()) result = withoutLineBreaks(result);
    return std::string(trimBlanks(result));
}

}  // namespace esocial
