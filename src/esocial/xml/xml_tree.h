#pragma once

#include <libxml/tree.h>

#include <string>
#include <string_view>

namespace esocial {

// Reading parsed libxml2 trees in place, without copies the caller has to free.

// A libxml2 string as a view; empty for null.
std::string_view xmlText(const xmlChar* text);

// The text directly inside an element (its text and CDATA children), entities decoded.
std::string elementText(const xmlNode* element);

// The value of an attribute without namespace handling; empty when missing. Valid while the
// document lives.
std::string_view attributeValue(const xmlNode* element, std::string_view name);

}  // namespace esocial
