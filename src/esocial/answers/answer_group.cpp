/*
 * Parses an answer text and lets readers walk it by element name. readAnswer owns the parsed
 * document for the length of one call, finds the root group and passes it to the caller's
 * function, which reads fields through AnswerGroup. Groups are bare pointers into that document,
 * so none may be kept after the function returns. Absent elements yield empty groups, which lets
 * callers chain lookups without checks, while unreadable values travel as exceptions until
 * readAnswer turns them into a failure text.
 */
#include "esocial/answers/answer_group.h"

#include <algorithm>

#include "esocial/answers/answer_fields.h"
#include "esocial/esocial_exception.h"
#include "esocial/events/text_encoding.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace esocial {

namespace {

constexpr std::string_view blanks = " \t\r\n";

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(blanks);
    // Returns early for blank-only text, because the length computed below needs a real first
    // position.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

bool isElement(const xmlNode* node) { return node->type == XML_ELEMENT_NODE; }

bool hasChildElements(const xmlNode* element) {
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (isElement(child)) return true;
    }
    return false;
}

// The first element below element, in document order, whose name satisfies matches.
template <typename Matches>
const xmlNode* firstBelow(const xmlNode* element, const Matches& matches) {
    // Depth first: a child is tested before its descendants, and those before the child's next
    // sibling. A deep match inside an earlier sibling therefore wins over a direct child that
    // comes later.
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (!isElement(child)) continue;
        if (matches(xmlText(child->name))) return child;
        if (const xmlNode* found = firstBelow(child, matches)) return found;
    }
    return nullptr;
}

// Answers arrive as the content of a SOAP result element: blanks may come before the
// declaration, and a program that passed them through a single-byte string leaves Latin-1
// without a declaration saying so.
std::string parsableText(std::string_view text) {
    std::string decoded = documentTextInUtf8(text);
    // An XML declaration is accepted only at the very start of the text. For blank-only text the
    // search gives npos, and min turns that into the full length, so everything is erased.
    decoded.erase(0, std::min(decoded.find_first_not_of(blanks), decoded.size()));
    return decoded;
}

class ParsedAnswer {
  public:
    explicit ParsedAnswer(std::string_view text)
        : document_(parseXml(parsableText(text), errors_)) {}

    bool wellFormed() const { return document_ != nullptr; }
    const std::string& parseErrors() const { return errors_.text(); }

    AnswerGroup element(std::string_view name) const {
        if (!document_) return AnswerGroup();
        // A document is walked like an element: libxml2 lays out both alike.
        return AnswerGroup(reinterpret_cast<const xmlNode*>(document_.get())).group(name);
    }

  private:
    // Must stay declared before document_: members are built in declaration order, and the parse
    // that initializes document_ writes into this log.
    XmlErrorLog errors_;
    XmlDocPtr document_;
};

std::string documentOf(const xmlNode* element) {
    const XmlDocPtr document(xmlNewDoc(BAD_CAST "1.0"));
    // The copy declares the namespaces it took from the elements around it.
    xmlNode* copy = xmlDocCopyNode(const_cast<xmlNode*>(element), document.get(), 1);
    // Until the next call makes it the root, the copy belongs to no tree; afterwards the document
    // frees it.
    if (copy == nullptr) return {};
    xmlDocSetRootElement(document.get(), copy);
    const XmlBufferPtr buffer(xmlBufferCreate());
    // Level 0 and format 0 add no indentation, so the text content stays as received. A node dump
    // writes no XML declaration.
    xmlNodeDump(buffer.get(), document.get(), copy, 0, 0);
    return std::string(xmlText(xmlBufferContent(buffer.get())));
}

}  // namespace

AnswerGroup AnswerGroup::group(std::string_view name) const {
    if (element_ == nullptr) return {};
    return AnswerGroup(
        firstBelow(element_, [name](std::string_view found) { return found == name; }));
}

std::vector<AnswerGroup> AnswerGroup::items(std::string_view name) const {
    std::vector<AnswerGroup> found;
    const AnswerGroup first = group(name);
    // Follows only the siblings of the first match. Elements of the same name under another parent
    // are not collected, and differently named siblings in between are skipped.
    for (const xmlNode* node = first.element_; node != nullptr; node = node->next) {
        if (isElement(node) && xmlText(node->name) == name) found.emplace_back(node);
    }
    return found;
}

// The search covers all levels, so a field absent here can be answered by one of the same name in
// a nested group. Narrow down with group() first where names repeat, as with cdResposta in a batch
// status and in each event.
std::string AnswerGroup::text(std::string_view field) const {
    if (element_ == nullptr) return {};
    const xmlNode* found = firstBelow(
        element_, [field](std::string_view name) { return sameTextIgnoringCase(name, field); });
    return found ? trimmed(elementText(found)) : std::string();
}

Date AnswerGroup::date(std::string_view field) const { return converted(field, answerDate); }

DateTime AnswerGroup::dateTime(std::string_view field) const {
    return converted(field, answerDateTime);
}

std::string AnswerGroup::attribute(std::string_view name) const {
    return element_ ? trimmed(attributeValue(element_, name)) : std::string();
}

std::string_view AnswerGroup::namespaceUri() const {
    // The view points into the parsed document and is valid only as long as that is; an element
    // without a namespace gives an empty view.
    return element_ && element_->ns ? xmlText(element_->ns->href) : std::string_view();
}

std::string AnswerGroup::wrappedDocument() const {
    std::string documents;
    if (element_ == nullptr) return documents;
    for (const xmlNode* child = element_->children; child != nullptr; child = child->next) {
        // Several wrapped elements are joined one after another, so the result is a single
        // document only when there is one child element.
        if (isElement(child)) documents += documentOf(child);
    }
    return documents;
}

void AnswerGroup::readValues(ValueGroup& values) const {
    if (element_ == nullptr) return;
    for (const xmlNode* child = element_->children; child != nullptr; child = child->next) {
        if (!isElement(child)) continue;
        const std::string_view name = xmlText(child->name);
        // An element with child elements becomes a nested group and is read recursively; its own
        // loose text is dropped. An element without any becomes a value, empty if it holds no
        // text.
        if (hasChildElements(child)) {
            AnswerGroup(child).readValues(values.add(name));
        } else {
            values.set(name, trimmed(elementText(child)));
        }
    }
}

AnswerReading readAnswer(std::string_view text, std::string_view rootName,
                         const std::function<void(const AnswerGroup& root)>& read) {
    const ParsedAnswer answer(text);
    const AnswerGroup root = answer.element(rootName);
    // A malformed text also ends up here, since it yields an empty group; wellFormed then selects
    // which reason to report.
    if (!root) {
        if (!answer.wellFormed()) {
            return {false, "XML mal formado: " + answer.parseErrors()};
        }
        return {false, "falta o elemento " + std::string(rootName) + "."};
    }
    // Only these two exception types become a failure text. Anything else thrown by read passes
    // through to the caller.
    try {
        read(root);
        return {true, {}};
    } catch (const AnswerFormatError& error) {
        return {false, error.what()};
    } catch (const EeSocialException& error) {
        // An unknown layout version, a group read as a value.
        return {false, error.what()};
    }
}

bool AnswerReader::readRoot(std::string_view rootName,
                            const std::function<void(const AnswerGroup& root)>& read) {
    AnswerReading reading = readAnswer(retorno_, rootName, read);
    // Replaced on every reading, so a success clears the message of an earlier failure.
    failure_ = std::move(reading.failure);
    return reading.read;
}

bool holdsAnswerElement(std::string_view text, std::string_view rootName) {
    // The temporary document lives until the end of this expression, so the group is reduced to a
    // bool before its element is freed. Malformed text gives false.
    return static_cast<bool>(ParsedAnswer(text).element(rootName));
}

}  // namespace esocial
