#pragma once

#include <libxml/tree.h>

#include <string_view>

#include "esocial/layout/layout.h"
#include "esocial/model/value_tree.h"

namespace esocial {

// Fills values from an element of a parsed document, the inverse of writeLayoutContent: its
// attributes and child elements, each simple value converted by its layout kind (text that does
// not fit the kind is kept as text) and kept with the text it had, so that it is written back
// as it stood. The signature and attributes of other namespaces are skipped; any other element
// or attribute the layout does not declare throws EeSocialException naming its path, since
// dropping it would change what the document says.
void readLayoutContent(const LayoutNode& element, const xmlNode& xmlElement, ValueGroup& values);

// The content of the layout's root element in an event document. The document is parsed without
// network access, DTD loading or entity expansion. Throws EeSocialException when the text is not
// well formed or does not hold the root element.
ValueGroup readLayoutDocument(std::string_view document, const Layout& layout);

}  // namespace esocial
