/*
 * Finds elements in a libxml2 tree by local name and turns them into text or separate documents.
 * The lookups return pointers into the caller's tree, valid only while its document lives. They
 * accept a null start and answer null or an empty list, which lets calls be chained without a
 * check at each step.
 */
#include "esocial_sim/xml_reading.h"

#include <libxml/xmlsave.h>

#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace esocial_sim {

namespace {

bool isElementNamed(const xmlNode* node, std::string_view name) {
    return node->type == XML_ELEMENT_NODE && esocial::xmlText(node->name) == name;
}

// Strips the four XML whitespace characters from both ends; text made only of them gives an empty
// string.
std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

const xmlNode* childElement(const xmlNode* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (isElementNamed(child, name)) return child;
    }
    return nullptr;
}

std::vector<const xmlNode*> childElements(const xmlNode* parent, std::string_view name) {
    std::vector<const xmlNode*> children;
    if (parent == nullptr) return children;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (isElementNamed(child, name)) children.push_back(child);
    }
    return children;
}

// Searches depth first, so a match deep inside an earlier child wins over a later sibling closer
// to start.
const xmlNode* descendantElement(const xmlNode* start, std::string_view name) {
    if (start == nullptr) return nullptr;
    if (isElementNamed(start, name)) return start;
    for (const xmlNode* child = start->children; child != nullptr; child = child->next) {
        if (const xmlNode* found = descendantElement(child, name)) return found;
    }
    return nullptr;
}

std::vector<const xmlNode*> descendantElements(const xmlNode* start, std::string_view name) {
    std::vector<const xmlNode*> found;
    if (start == nullptr) return found;
    if (isElementNamed(start, name)) found.push_back(start);
    for (const xmlNode* child = start->children; child != nullptr; child = child->next) {
        // Adding each child's matches before visiting the next child keeps document order. A match
        // is also searched inside, so nested elements of the same name are all found.
        for (const xmlNode* below : descendantElements(child, name)) found.push_back(below);
    }
    return found;
}

const xmlNode* firstChildElement(const xmlNode* parent) {
    if (parent == nullptr) return nullptr;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) return child;
    }
    return nullptr;
}

// Unlike the lookups, this and namespaceUri need a non-null element.
std::string_view localName(const xmlNode* element) { return esocial::xmlText(element->name); }

std::string_view namespaceUri(const xmlNode* element) {
    return element->ns ? esocial::xmlText(element->ns->href) : std::string_view{};
}

std::string textAt(const xmlNode* start, std::initializer_list<std::string_view> path) {
    const xmlNode* node = start;
    // A missing step makes node null and the remaining steps keep it null, so the check after the
    // loop is enough. An empty path reads start itself.
    for (std::string_view step : path) node = childElement(node, step);
    return node ? trimmed(esocial::elementText(node)) : std::string{};
}

std::string standaloneDocument(const xmlNode* element) {
    esocial::XmlBufferPtr buffer(xmlBufferCreate());
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveTree(save, const_cast<xmlNode*>(element));
    // Closing the save context flushes its output, so it must come before the buffer is read. The
    // returned string is a copy, since the buffer is freed on return.
    xmlSaveClose(save);
    return std::string(esocial::xmlText(xmlBufferContent(buffer.get())));
}

esocial::XmlDocPtr parseDocument(std::string_view text) {
    // Parse errors are collected here only to be dropped; the caller learns of failure from the
    // null result.
    esocial::XmlErrorLog ignored;
    return esocial::parseXml(text, ignored);
}

}  // namespace esocial_sim
