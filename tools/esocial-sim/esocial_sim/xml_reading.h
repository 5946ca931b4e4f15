#pragma once

#include <libxml/tree.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/xml/xml_handles.h"

namespace esocial_sim {

// Reading requests and events by local element names: clients differ in the prefixes they use,
// and the service, like the real one, does not care.

const xmlNode* childElement(const xmlNode* parent, std::string_view localName);
std::vector<const xmlNode*> childElements(const xmlNode* parent, std::string_view localName);
// The first element of that name in document order, the start element included.
const xmlNode* descendantElement(const xmlNode* start, std::string_view localName);
// Every element of that name below start (start included), in document order.
std::vector<const xmlNode*> descendantElements(const xmlNode* start, std::string_view localName);
// The first element child, whatever its name.
const xmlNode* firstChildElement(const xmlNode* parent);

std::string_view localName(const xmlNode* element);
std::string_view namespaceUri(const xmlNode* element);

// The trimmed text of the element reached by following child names from start; empty when any
// step is missing.
std::string textAt(const xmlNode* start, std::initializer_list<std::string_view> path);

// An element and its content as a document of its own, in UTF-8 and without declaration. eSocial
// documents declare their namespaces on their own root, so nothing of the enclosing message is
// needed.
std::string standaloneDocument(const xmlNode* element);

// A parsed document, or null when the text is not well formed.
esocial::XmlDocPtr parseDocument(std::string_view text);

}  // namespace esocial_sim
