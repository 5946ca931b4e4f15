/*
 * Turns the bytes of a document into UTF-8 text whose declarations agree with it.
 * documentTextInUtf8 first looks for encodings such as UTF-16, where a byte search for the
 * declaration would fail, then drops a UTF-8 mark and reads the declaration. Depending on the
 * outcome, the bytes are copied, mapped from Latin-1, or passed through a libxml2 handler in
 * decoded and then through declaringUtf8. The helpers that look into a declaration work with
 * offsets into the whole text, so a name can be replaced in place. readDocumentFile only loads the
 * bytes and hands them on.
 */
#include "esocial/events/text_encoding.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

#include "esocial/c_handle.h"
#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_handles.h"
#include "esocial/xml/xml_runtime.h"

namespace esocial {

namespace {

using EncodingHandlerPtr = CHandle<xmlCharEncodingHandler, xmlCharEncCloseFunc>;

constexpr std::string_view blanks = " \t\r\n";
constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";

// The high bits of the first byte give the length of a sequence, and 0 marks a byte that cannot
// start one. Latin-1 "é" followed by "xy" (E9 78 79) is refused: E9 announces 3 bytes, but 78
// shifted right by 6 is 1, not 2. An empty text passes.
bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The size test comes before the loop so that a sequence cut off by the end of the text is
        // not read past it.
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        }
        i += length;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            result += c;
        } else {
            // Latin-1 codes equal the Unicode ones, so two bytes are enough for the whole upper
            // half. In hexadecimal, E9 becomes C3 A9: C0 | 3, then 80 | 29.
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
};

// Where the value of the encoding pseudo-attribute of the XML declaration that starts at `at`
// lies (between its quotes, single or double), if the declaration has one.
std::optional<Span> encodingValue(std::string_view text, std::size_t at) {
    const std::size_t close = text.find("?>", at);
    if (close == std::string_view::npos) return std::nullopt;
    // Cutting at the close keeps the search out of the document's body; cutting from 0 rather than
    // from `at` keeps the positions valid in text.
    const std::string_view declaration = text.substr(0, close);
    std::size_t position = declaration.find("encoding", at);
    if (position == std::string_view::npos) return std::nullopt;
    position = declaration.find_first_not_of(blanks, position + 8);
    if (position == std::string_view::npos || declaration[position] != '=') return std::nullopt;
    position = declaration.find_first_not_of(blanks, position + 1);
    if (position == std::string_view::npos) return std::nullopt;
    const char quote = declaration[position];
    if (quote != '"' && quote != '\'') return std::nullopt;
    const std::size_t end = declaration.find(quote, position + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return Span{position + 1, end};
}

// The blank after the name is what tells a declaration from other instructions such as
// xml-stylesheet.
bool startsDeclaration(std::string_view text, std::size_t at) {
    return text.substr(at).starts_with("<?xml") && at + 5 < text.size() &&
           blanks.find(text[at + 5]) != std::string_view::npos;
}

// The encoding the declaration at the head of a text names (empty when it names none); none
// when the text has no declaration.
std::optional<std::string> declaredEncoding(std::string_view text) {
    const std::size_t at = text.find_first_not_of(blanks);
    if (at == std::string_view::npos || !startsDeclaration(text, at)) return std::nullopt;
    const auto value = encodingValue(text, at);
    return value ? std::string(text.substr(value->start, value->end - value->start)) : "";
}

bool namesUtf8(std::string encoding) {
    // toupper needs a value that fits unsigned char, hence the parameter type: a negative char
    // would be undefined behaviour.
    std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return encoding == "UTF-8" || encoding == "UTF8";
}

// Every declaration of the text (a file may hold several documents) names UTF-8.
std::string declaringUtf8(std::string text) {
    for (std::size_t at = text.find("<?xml"); at != std::string::npos;
         at = text.find("<?xml", at + 1)) {
        if (!startsDeclaration(text, at)) continue;
        // The replaced part lies after `at`, so the next search starts at the right place even
        // though the text may change length, as when the 10 characters of ISO-8859-1 become 5.
        if (const auto value = encodingValue(text, at)) {
            text.replace(value->start, value->end - value->start, "UTF-8");
        }
    }
    return text;
}

std::string decoded(std::string_view bytes, xmlCharEncodingHandler& handler,
                    std::string_view encodingName) {
    ensureXmlRuntime();
    const auto refused = [&encodingName]() {
        return EeSocialException("O documento não pôde ser lido na codificação " +
                                 std::string(encodingName) + ".");
    };
    // Keeps the narrowing to int below exact, since libxml2 buffers take int lengths.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4)) {
        throw EeSocialException("Documento grande demais.");
    }
    XmlBufferPtr input(xmlBufferCreate());
    XmlBufferPtr output(xmlBufferCreate());
    if (!input || !output ||
        xmlBufferAdd(input.get(), reinterpret_cast<const xmlChar*>(bytes.data()),
                     static_cast<int>(bytes.size())) != 0) {
        throw refused();
    }
    // One call decodes as much as its output room allows; what is left goes in the next.
    while (xmlBufferLength(input.get()) > 0) {
        const int before = xmlBufferLength(input.get());
        // No progress counts as failure too: an incomplete character at the end, such as the odd
        // last byte of a UTF-16 text, could otherwise keep the loop running for ever.
        if (xmlCharEncInFunc(&handler, output.get(), input.get()) < 0 ||
            xmlBufferLength(input.get()) == before) {
            throw refused();
        }
    }
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(output.get())),
                       static_cast<std::size_t>(xmlBufferLength(output.get())));
}

// The encoding a byte-order mark or the first bytes of "<?xml" show, when they show one that
// is not compatible with ASCII.
xmlCharEncoding wideEncoding(std::string_view bytes) {
    if (bytes.size() < 4) return XML_CHAR_ENCODING_NONE;
    const xmlCharEncoding detected =
        xmlDetectCharEncoding(reinterpret_cast<const unsigned char*>(bytes.data()), 4);
    // libxml2 also reports UTF-8 for the ASCII start of a declaration, which may still name
    // another encoding, so that answer is left for the declaration to settle.
    return detected == XML_CHAR_ENCODING_UTF8 ? XML_CHAR_ENCODING_NONE : detected;
}

}  // namespace

std::string documentTextInUtf8(std::string_view bytes) {
    if (const xmlCharEncoding wide = wideEncoding(bytes); wide != XML_CHAR_ENCODING_NONE) {
        const char* name = xmlGetCharEncodingName(wide);
        const EncodingHandlerPtr handler(xmlGetCharEncodingHandler(wide));
        if (!handler) {
            throw EeSocialException("A codificação do documento (" +
                                    std::string(name ? name : "desconhecida") +
                                    ") não é aceita: grave-o em UTF-8.");
        }
        // The mark says how the bytes are ordered; the decoded text needs none.
        const bool marked = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
        return declaringUtf8(decoded(bytes.substr(marked ? 2 : 0), *handler, name ? name : ""));
    }
    // Must go before the declaration is sought: declaredEncoding skips only blanks, and the mark
    // would make it find none.
    if (bytes.starts_with(utf8ByteOrderMark)) bytes.remove_prefix(utf8ByteOrderMark.size());
    const std::optional<std::string> encoding = declaredEncoding(bytes);
    if (!encoding) return isValidUtf8(bytes) ? std::string(bytes) : latin1ToUtf8(bytes);
    if (encoding->empty() || namesUtf8(*encoding)) return std::string(bytes);
    const EncodingHandlerPtr handler(xmlFindCharEncodingHandler(encoding->c_str()));
    if (!handler) {
        throw EeSocialException("O documento declara a codificação " + *encoding +
                                ", que não é conhecida: grave-o em UTF-8.");
    }
    return declaringUtf8(decoded(bytes, *handler, *encoding));
}

std::string readDocumentFile(const std::string& path) {
    // Binary mode keeps Windows from translating CR LF, which would break the byte pairs of
    // UTF-16.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("Arquivo não encontrado: " + path);
    // The extra parentheses stop this from being read as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return documentTextInUtf8(bytes);
}

}  // namespace esocial
