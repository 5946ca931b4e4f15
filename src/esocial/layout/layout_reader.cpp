#include "esocial/layout/layout_reader.h"

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_runtime.h"
#include "esocial/xml/xml_tree.h"

namespace esocial {

namespace {

void readValue(const LayoutNode& node, std::string_view text, ValueGroup& values) {
    if (node.kind == NodeKind::Field) values.set(node.name, fieldValueFromText(text, node.field));
}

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
    for (const xmlAttr* property = xmlElement.properties; property != nullptr;
         property = property->next) {
        if (const LayoutNode* node = element.find(xmlText(property->name))) {
            const std::string text =
                property->children ? std::string(xmlText(property->children->content)) : "";
            readValue(*node, text, values);
        }
    }
    for (const xmlNode* child = xmlElement.children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const LayoutNode* node = element.find(xmlText(child->name));
        if (node == nullptr) continue;
        if (node->kind == NodeKind::Group) {
            readLayoutContent(*node, *child, values.add(node->name));
        } else {
            readValue(*node, elementText(child), values);
        }
    }
}

ValueGroup readLayoutDocument(std::string_view document, const Layout& layout) {
    XmlErrorLog errors;
    const XmlDocPtr parsed = parseXml(document, errors);
    if (!parsed) throw EeSocialException("Documento XML inválido:\r\n" + errors.text());
    const std::string& rootName = layout.root().name;
    const xmlNode* root = findElement(xmlDocGetRootElement(parsed.get()), rootName);
    if (root == nullptr) {
        throw EeSocialException("O documento não contém o elemento " + rootName + ".");
    }
    ValueGroup values;
    readLayoutContent(layout.root(), *root, values);
    return values;
}

}  // namespace esocial
