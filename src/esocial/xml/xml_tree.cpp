/*
 * Gives access to libxml2 nodes through borrowed views: elementText is the one function here that
 * builds a string of its own.
 */
#include "esocial/xml/xml_tree.h"

namespace esocial {

std::string_view xmlText(const xmlChar* text) {
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

std::string elementText(const xmlNode* element) {
    std::string text;
    // Walks direct children only, so text inside nested elements is left out: x, then a nested
    // element holding y, then z gives "xz".
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            text += xmlText(child->content);
        }
    }
    return text;
}

std::string_view attributeValue(const xmlNode* element, std::string_view name) {
    for (const xmlAttr* property = element->properties; property != nullptr;
         property = property->next) {
        if (xmlText(property->name) == name && property->children != nullptr) {
            return xmlText(property->children->content);
        }
    }
    return {};
}

}  // namespace esocial
