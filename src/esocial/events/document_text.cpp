/*
 * Reads event documents in two ways. What a document is (event element, Id, namespace, signature)
 * comes from its parsed tree through documentFacts, on which documentId, recognition and the
 * version lookup rest. Splitting a text into documents works on the raw characters instead, since
 * concatenated documents are not one well-formed XML text, and it copies each document unchanged,
 * so that its signature is not disturbed by writing it anew. The scanning helpers pass views into
 * the caller's text; only the final pieces become strings.
 */
#include "esocial/events/document_text.h"

#include <algorithm>
#include <cctype>

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace esocial {

namespace {

constexpr std::string_view signatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

// libxml2 keeps the local name apart from the prefix, so "ds:Signature" matches too, while a
// Signature in another namespace or in none does not.
bool isSignatureElement(const xmlNode* element) {
    return xmlText(element->name) == "Signature" && element->ns != nullptr &&
           xmlText(element->ns->href) == signatureNamespace;
}

// Searches every level below the element but does not test the element itself; holdsSignature does
// that for the root.
bool holdsSignatureElement(const xmlNode* element) {
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (isSignatureElement(child) || holdsSignatureElement(child)) return true;
    }
    return false;
}

// Nodes belong to the returned document, so a caller must keep it alive while it walks them.
XmlDocPtr parsedDocument(std::string_view document) {
    XmlErrorLog errors;
    XmlDocPtr parsed = parseXml(document, errors);
    if (!parsed) throw EeSocialException("Documento XML inválido: " + errors.text());
    return parsed;
}

// std::tolower is undefined for negative values, which the bytes of accented UTF-8 letters can be
// as plain char.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::size_t findNoCase(std::string_view text, std::string_view what, std::size_t from = 0) {
    if (what.size() > text.size()) return std::string_view::npos;
    for (std::size_t at = from; at + what.size() <= text.size(); ++at) {
        if (std::equal(what.begin(), what.end(), text.begin() + at,
                       [](char a, char b) { return lower(a) == lower(b); })) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The result is a view into the same text: " a b\n" has its first character at 1 and its last at
// 3, which gives the 3 characters "a b".
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The colon is left out because findTag accepts it separately, to split off the prefix.
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// The position of the "<" of the first start tag (with or without a prefix) or, with `closing`,
// end tag of an element, its name matched in any letter case.
std::size_t findTag(std::string_view text, std::string_view name, bool closing,
                    std::size_t from = 0) {
    // When a start tag is wanted, an end tag drops out by itself: its "/" is no name character, so
    // the name read is empty and matches nothing.
    for (std::size_t at = text.find('<', from); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        std::size_t nameStart = at + 1;
        if (closing) {
            if (nameStart >= text.size() || text[nameStart] != '/') continue;
            ++nameStart;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < text.size() && (isNameChar(text[nameEnd]) || text[nameEnd] == ':')) {
            ++nameEnd;
        }
        // "<ns2:eSocial xmlns=..." gives the qualified name "ns2:eSocial" and, after the last
        // colon, the local name "eSocial".
        std::string_view qualified = text.substr(nameStart, nameEnd - nameStart);
        const auto colon = qualified.rfind(':');
        const std::string_view local =
            colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
        // Equal length and a match at 0 together mean equality without regard to case; without the
        // length test "evento" would also match "eventos".
        if (local.size() == name.size() && findNoCase(local, name) == 0) return at;
    }
    return std::string_view::npos;
}

// The content of the first element of that name (from the end of its start tag to its last
// end tag), or empty.
std::string_view elementContent(std::string_view text, std::string_view name) {
    const auto start = findTag(text, name, false);
    if (start == std::string_view::npos) return {};
    const auto contentStart = text.find('>', start);
    std::size_t end = std::string_view::npos;
    // Runs on to the last end tag, so inner elements of the same name stay within the content.
    for (auto at = findTag(text, name, true, start); at != std::string_view::npos;
         at = findTag(text, name, true, at + 1)) {
        end = at;
    }
    if (contentStart == std::string_view::npos || end == std::string_view::npos) return {};
    // In "<a>x</a>" the ">" is at 2 and the end tag at 4, so 4 - 2 - 1 = 1 character is taken from
    // position 3.
    return text.substr(contentStart + 1, end - contentStart - 1);
}

// The whole first eSocial element, tags included, or empty.
std::string_view wholeEsocialElement(std::string_view text) {
    const auto start = findTag(text, "eSocial", false);
    if (start == std::string_view::npos) return {};
    // Unlike elementContent this stops at the first end tag, as an item is expected to hold one
    // document. The ">" is searched separately because blanks may precede it.
    const auto end = findTag(text, "eSocial", true, start);
    if (end == std::string_view::npos) return {};
    const auto close = text.find('>', end);
    return close == std::string_view::npos ? std::string_view{}
                                           : text.substr(start, close - start + 1);
}

std::vector<std::string> batchDocuments(std::string_view text) {
    std::vector<std::string> documents;
    std::string_view rest = elementContent(elementContent(text, "envioLoteEventos"), "eventos");
    // The blank and "Id=" keep "<eventos" from counting as an item. Each turn removes text up to
    // an end tag or empties the rest, so the loop ends.
    while (rest.find("<evento Id=") != std::string_view::npos) {
        const auto close = rest.find("</evento>");
        // The 9 is the length of "</evento>". An item without an end tag takes all that is left
        // and is the last one.
        const std::string_view item =
            close == std::string_view::npos ? rest : rest.substr(0, close + 9);
        rest = close == std::string_view::npos ? std::string_view{}
                                               : trimmed(rest.substr(close + 9));
        const auto document = wholeEsocialElement(item);
        // An item without a complete eSocial element adds nothing, so there can be fewer documents
        // than items.
        if (!document.empty()) documents.emplace_back(document);
    }
    return documents;
}

}  // namespace

std::optional<TVersaoeSocial> DocumentFacts::version() const {
    constexpr std::string_view eventRoot = "http://www.esocial.gov.br/schema/evt/";
    const std::string_view uri = namespaceUri;
    if (!uri.starts_with(eventRoot)) return std::nullopt;
    // The prefix test guarantees a slash. The version tag is what follows the last one, the form
    // in which eventNamespace writes it.
    const auto slash = uri.rfind('/');
    try {
        return versionFromTag(uri.substr(slash + 1));
    } catch (const EeSocialException&) {
        // A tag that versionFromTag refuses counts as no version named, so callers fall back
        // instead of failing.
        return std::nullopt;
    }
}

DocumentFacts documentFacts(std::string_view document) {
    const XmlDocPtr parsed = parsedDocument(document);
    DocumentFacts facts;
    const xmlNode* root = xmlDocGetRootElement(parsed.get());
    // The facts stay empty here, so another kind of document is told from an event by its empty
    // eventElement, not by an exception.
    if (root == nullptr || xmlText(root->name) != "eSocial") return facts;
    if (root->ns != nullptr) facts.namespaceUri = xmlText(root->ns->href);
    // Only direct children count: a Signature deeper down does not make the document signed. It is
    // found before or after the event element, and later elements do not replace the first.
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (isSignatureElement(child)) {
            facts.isSigned = true;
        } else if (facts.eventElement.empty()) {
            facts.eventElement = xmlText(child->name);
            facts.id = attributeValue(child, "Id");
        }
    }
    return facts;
}

bool holdsSignature(std::string_view xml) {
    const XmlDocPtr parsed = parsedDocument(xml);
    const xmlNode* root = xmlDocGetRootElement(parsed.get());
    return root != nullptr && (isSignatureElement(root) || holdsSignatureElement(root));
}

std::string documentId(std::string_view document) { return documentFacts(document).id; }

TTipoEvento recognizeDocument(const DocumentFacts& document, TVersaoeSocial version) {
    return kindOfRootElement(document.eventElement, version);
}

TTipoEvento recognizeDocument(std::string_view document, TVersaoeSocial version) {
    return recognizeDocument(documentFacts(document), version);
}

std::vector<std::string> splitEventDocuments(std::string_view text) {
    if (text.find("<envioLoteEventos") != std::string_view::npos) return batchDocuments(text);
    std::vector<std::string> parts;
    constexpr std::string_view end = "</eSocial>";
    while (!text.empty()) {
        const auto at = text.find(end);
        // The cut falls after the end tag: found at 100, its 10 characters put the cut at 110.
        // Without one, the rest becomes a last part, so a truncated document is still handed on
        // and not lost.
        const auto cut = at == std::string_view::npos ? text.size() : at + end.size();
        // The line break between two documents would put the next one's declaration after
        // text, which no parser accepts.
        const std::string_view part = trimmed(text.substr(0, cut));
        // Drops the blank remainder that a line break after the last document leaves.
        if (!part.empty()) parts.emplace_back(part);
        text.remove_prefix(cut);
    }
    return parts;
}

}  // namespace esocial
