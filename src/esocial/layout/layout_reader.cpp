/*
 * Reads an event's XML into a ValueGroup, with the layout deciding what each name means.
 * readLayoutDocument parses the text and finds the layout's root element, and readContent then
 * walks the XML, looks up each attribute and child in the layout, and either stores a field or
 * descends into a new group item. The walk follows the XML and not the layout, which is how
 * undeclared content comes to light.
 */
#include "esocial/layout/layout_reader.h"

#include <string>

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace esocial {

namespace {

constexpr std::string_view signatureNamespace = "http://www.w3.org/2000/09/xmldsig#";

// A field keeps the text it had, so that writing it back gives the document that was read.
void readField(const LayoutNode& node, std::string text, ValueGroup& values) {
    // Converted before the move below, which leaves text without its content.
    FieldValue value = fieldValueFromText(text, node.field);
    values.setRead(node.name, std::move(value), std::move(text));
}

[[noreturn]] void unknownElement(const std::string& path) {
    throw EeSocialException("O elemento " + path + " não existe no leiaute do evento.");
}

// The signature is not part of the layout.
bool isSignature(const xmlNode* element) {
    return element->ns != nullptr && xmlText(element->ns->href) == signatureNamespace;
}

// path: the element's own path from the event's root element, for messages.
void readContent(const LayoutNode& element, const xmlNode& xmlElement, const std::string& path,
                 ValueGroup& values) {
    for (const xmlAttr* property = xmlElement.properties; property != nullptr;
         property = property->next) {
        // Attributes of other namespaces (xsi:schemaLocation) belong to no layout.
        if (property->ns != nullptr) continue;
        const std::string_view name = xmlText(property->name);
        const LayoutNode* node = element.find(name);
        if (node == nullptr || node->kind != NodeKind::Field) {
            // The "@" marks an attribute in the message, as in "eSocial/a/@Id".
            unknownElement(path + "/@" + std::string(name));
        }
        readField(
            *node,
            property->children ? std::string(xmlText(property->children->content)) : std::string(),
            values);
    }
    for (const xmlNode* child = xmlElement.children; child != nullptr; child = child->next) {
        // The signature has to be skipped before the lookup, which would otherwise reject it as
        // unknown.
        if (child->type != XML_ELEMENT_NODE || isSignature(child)) continue;
        const std::string childPath = path + "/" + std::string(xmlText(child->name));
        const LayoutNode* node = element.find(xmlText(child->name));
        if (node == nullptr) unknownElement(childPath);
        if (node->kind == NodeKind::Group) {
            // Each occurrence adds an item under the same name, so repeated elements become a list
            // in document order.
            readContent(*node, *child, childPath, values.add(node->name));
        } else {
            readField(*node, elementText(child), values);
        }
    }
}

// Searches depth first, so the first match in document order wins. The name is compared without
// its namespace.
const xmlNode* findElement(const xmlNode* node, std::string_view name) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        if (xmlText(node->name) == name) return node;
        if (const xmlNode* found = findElement(node->children, name)) return found;
    }
    return nullptr;
}

}  // namespace

void readLayoutContent(const LayoutNode& element, const xmlNode& xmlElement, ValueGroup& values) {
    // The root's name starts the path, so messages show the full way down to the unknown name.
    readContent(element, xmlElement, element.name, values);
}

ValueGroup readLayoutDocument(std::string_view document, const Layout& layout) {
    XmlErrorLog errors;
    const XmlDocPtr parsed = parseXml(document, errors);
    if (!parsed) throw EeSocialException("Documento XML inválido:\r\n" + errors.text());
    const std::string& rootName = layout.root().name;
    // The search goes below the document's root, so an event wrapped in an envelope is found too.
    const xmlNode* root = findElement(xmlDocGetRootElement(parsed.get()), rootName);
    if (root == nullptr) {
        throw EeSocialException("O documento não contém o elemento " + rootName + ".");
    }
    ValueGroup values;
    readLayoutContent(layout.root(), *root, values);
    return values;
}

}  // namespace esocial
