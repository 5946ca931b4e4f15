/*
 * Takes the answer document out of a SOAP answer by searching the text for tags, without an XML
 * parser. findElement locates an element by local name on a lower-case copy, and the public
 * functions cut the content from the original text at the same positions. answerDocument then
 * settles how the document was embedded: as escaped text, as a CDATA section or as plain elements.
 * savedAnswerDocument first discovers the result element's name, for when the caller does not know
 * which call produced the text.
 */
#include "esocial/services/soap_answer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

// Works byte by byte and so keeps the length, which findElement relies on: positions found in the
// lower-case copy are used to cut the original.
std::string lowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// Where the tag around a name found at `at` begins ("<" or "</"), skipping a prefix; npos when
// the name is not a tag name there.
std::size_t tagStart(std::string_view text, std::size_t at) {
    // Walks back from the name to the "<". For a closing soap:body tag at position 0 the name is
    // at 7: the colon and the prefix take start to 2, the slash to 1, and the result is 0.
    std::size_t start = at;
    if (start > 0 && text[start - 1] == ':') {
        --start;
        while (start > 0 && isNameCharacter(text[start - 1])) --start;
    }
    if (start > 0 && text[start - 1] == '/') --start;
    // Any other character before the name means it is ordinary text or the tail of a longer name,
    // such as body within mybody.
    return start > 0 && text[start - 1] == '<' ? start - 1 : std::string_view::npos;
}

// The next start tag (closing == false) or end tag of a name in lower-case text: the position
// of its "<", or npos.
std::size_t findTag(std::string_view lower, std::string_view name, std::size_t from,
                    bool closing) {
    for (auto at = lower.find(name, from); at != std::string_view::npos;
         at = lower.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        // A name that ends the text has no character after it to close the tag, and no later match
        // can exist.
        if (after >= lower.size()) break;
        const char next = lower[after];
        // Without this test a search for body would accept a tag named bodyguard.
        const bool endsName = next == '>' || next == '/' || std::isspace(static_cast<unsigned char>(next));
        const std::size_t start = tagStart(lower, at);
        if (!endsName || start == std::string_view::npos) continue;
        // The character after "<" tells the two kinds of tag apart; a tag of the wrong kind is
        // passed over and the search goes on.
        if ((lower[start + 1] == '/') == closing) return start;
    }
    return std::string_view::npos;
}

struct NamedReference {
    std::string_view name;
    std::string_view character;
};

// The XML references and the accented letters of Portuguese.
constexpr std::array namedReferences{
    NamedReference{"amp", "&"},     NamedReference{"lt", "<"},      NamedReference{"gt", ">"},
    NamedReference{"quot", "\""},   NamedReference{"apos", "'"},    NamedReference{"aacute", "á"},
    NamedReference{"Aacute", "Á"},  NamedReference{"agrave", "à"},  NamedReference{"Agrave", "À"},
    NamedReference{"acirc", "â"},   NamedReference{"Acirc", "Â"},   NamedReference{"atilde", "ã"},
    NamedReference{"Atilde", "Ã"},  NamedReference{"eacute", "é"},  NamedReference{"Eacute", "É"},
    NamedReference{"ecirc", "ê"},   NamedReference{"Ecirc", "Ê"},   NamedReference{"iacute", "í"},
    NamedReference{"Iacute", "Í"},  NamedReference{"oacute", "ó"},  NamedReference{"Oacute", "Ó"},
    NamedReference{"ocirc", "ô"},   NamedReference{"Ocirc", "Ô"},   NamedReference{"otilde", "õ"},
    NamedReference{"Otilde", "Õ"},  NamedReference{"uacute", "ú"},  NamedReference{"Uacute", "Ú"},
    NamedReference{"uuml", "ü"},    NamedReference{"Uuml", "Ü"},    NamedReference{"ccedil", "ç"},
    NamedReference{"Ccedil", "Ç"},
};

// Encodes a code point in one to four bytes, six bits to each continuation byte. For U+00E1, the
// shift leaves 3 and gives C3, and the low six bits, 21 in hexadecimal, give A1. The upper limit
// of 10FFFF is checked by the caller.
std::string utf8(char32_t code) {
    std::string result;
    if (code < 0x80) {
        result += static_cast<char>(code);
    } else if (code < 0x800) {
        result += static_cast<char>(0xC0 | (code >> 6));
        result += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        result += static_cast<char>(0xE0 | (code >> 12));
        result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        result += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        result += static_cast<char>(0xF0 | (code >> 18));
        result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        result += static_cast<char>(0x80 | (code & 0x3F));
    }
    return result;
}

// The character of a reference's name ("amp", "#45", "#x2D"), if it is one.
std::optional<std::string> referencedCharacter(std::string_view name) {
    if (name.size() > 1 && name.front() == '#') {
        const bool hexadecimal = name[1] == 'x' || name[1] == 'X';
        const std::string_view digits = name.substr(hexadecimal ? 2 : 1);
        std::uint32_t code = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), code, hexadecimal ? 16 : 10);
        // The whole of the digits must be consumed, so a number followed by other characters is no
        // reference. Zero and values above the last Unicode code point are refused as well, as is
        // a number too large for 32 bits, which from_chars reports as an error.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            code == 0 || code > 0x10FFFF) {
            return std::nullopt;
        }
        return utf8(static_cast<char32_t>(code));
    }
    for (const NamedReference& reference : namedReferences) {
        // Compared with letter case, since aacute and Aacute stand for different letters.
        if (reference.name == name) return std::string(reference.character);
    }
    return std::nullopt;
}

// Where the content of the first element of that name lies; found without an end when the
// element starts but never ends.
struct ElementSpan {
    bool found = false;
    std::size_t contentStart = 0;
    // npos stands for "no end found", both for a missing element and for one cut short; only found
    // tells the two apart.
    std::size_t contentEnd = std::string_view::npos;
};

// Finds the first start tag of the name and then the first end tag after it, without counting
// nested elements of the same name. When the start tag itself is cut off, or no end tag follows,
// the span is found but keeps npos as its end.
ElementSpan findElement(std::string_view text, std::string_view elementName) {
    const std::string lower = lowerCase(text);
    const std::string name = lowerCase(elementName);
    const std::size_t start = findTag(lower, name, 0, false);
    if (start == std::string_view::npos) return {};
    const std::size_t startEnd = lower.find('>', start);
    if (startEnd == std::string_view::npos) return {true};
    // A self-closing element has empty content: start and end are both the position after its ">".
    if (lower[startEnd - 1] == '/') return {true, startEnd + 1, startEnd + 1};
    return {true, startEnd + 1, findTag(lower, name, startEnd + 1, true)};
}

// The name, without its prefix, of the first element that starts in the text; empty when none
// does.
std::string firstElementName(std::string_view text) {
    for (auto at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
        const std::size_t start = at + 1;
        if (start >= text.size() || !std::isalpha(static_cast<unsigned char>(text[start]))) {
            continue;  // an end tag, a comment, a declaration
        }
        std::size_t end = start;
        while (end < text.size() && (isNameCharacter(text[end]) || text[end] == ':')) ++end;
        // The scan let colons through, so a prefix is removed here: soap:Body gives Body.
        const std::string_view name = text.substr(start, end - start);
        const std::size_t colon = name.rfind(':');
        return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
    }
    return {};
}

// The content of a CDATA section that is all the text holds, blanks around it aside.
std::optional<std::string_view> cdataContent(std::string_view text) {
    constexpr std::string_view open = "<![CDATA[";
    constexpr std::string_view close = "]]>";
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    // The length test keeps the opening and closing marks from overlapping; the shortest section
    // accepted has 12 characters, 9 to open and 3 to close, with nothing inside.
    if (start == std::string_view::npos || text.substr(start, open.size()) != open ||
        end + 1 < start + open.size() + close.size() ||
        text.substr(end + 1 - close.size(), close.size()) != close) {
        return std::nullopt;
    }
    const std::string_view inner =
        text.substr(start + open.size(), end + 1 - close.size() - start - open.size());
    // A closing mark inside means that the text holds more than one section or something between
    // them, so stripping only the outer marks would leave markup behind.
    if (inner.find(close) != std::string_view::npos) return std::nullopt;
    return inner;
}

}  // namespace

// Gives empty also for an element that never ends, where answerDocument throws instead.
std::string elementContent(std::string_view text, std::string_view elementName) {
    const ElementSpan span = findElement(text, elementName);
    if (span.contentEnd == std::string_view::npos) return {};
    return std::string(text.substr(span.contentStart, span.contentEnd - span.contentStart));
}

std::string decodeCharacterReferences(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t semicolon = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
        // Bounds the reference to a name of at most nine characters, enough for #x10FFFF with its
        // eight. A lone ampersand with a distant semicolon is therefore copied as text.
        if (semicolon != std::string_view::npos && semicolon - at <= 10) {
            if (const auto character = referencedCharacter(text.substr(at + 1, semicolon - at - 1))) {
                result += *character;
                // Goes on after the semicolon, so the decoded character is not examined again:
                // &amp;lt; becomes &lt; and not a "<".
                at = semicolon + 1;
                continue;
            }
        }
        // Copies one byte. An ampersand that starts no known reference also ends here, and the
        // text after it is still searched for others.
        result += text[at++];
    }
    return result;
}

std::string answerDocument(std::string_view soapAnswer, std::string_view resultElement) {
    const ElementSpan span = findElement(soapAnswer, resultElement);
    if (!span.found) return {};
    if (span.contentEnd == std::string_view::npos) {
        throw EWebServiceException("Resposta incompleta: o elemento " + std::string(resultElement) +
                                   " não termina.");
    }
    const std::string_view content =
        soapAnswer.substr(span.contentStart, span.contentEnd - span.contentStart);
    // Escaped text holds no markup at all; elements carry their own references, which a
    // decoding here would turn into markup.
    if (content.find('<') == std::string_view::npos) return decodeCharacterReferences(content);
    // Content that is not a single CDATA section is returned unchanged, blanks included.
    return std::string(cdataContent(content).value_or(content));
}

// Steps down from the Body to its first element and to the first element inside that, and takes
// the latter as the result when its name ends in "result" in any letter case. A document saved
// alone has no Body, so each name comes out empty and the text is returned whole.
std::string savedAnswerDocument(std::string_view text) {
    const std::string body = elementContent(text, "Body");
    const std::string wrapper = firstElementName(body);
    const std::string result =
        wrapper.empty() ? std::string() : firstElementName(elementContent(body, wrapper));
    if (!lowerCase(result).ends_with("result")) return std::string(text);
    return answerDocument(text, result);
}

}  // namespace esocial
