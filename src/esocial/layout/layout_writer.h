#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "esocial/layout/gerador.h"
#include "esocial/layout/layout.h"
#include "esocial/model/value_tree.h"

namespace esocial {

// Writes the content of an element in the order of its layout: each leaf through the element
// rule (required when minOccurs >= 1); a child group when something in it holds a value, and a
// required one also when nothing does, so that alerts and validation name what is missing; of
// a choice, the alternative that holds values; every item of a repeated group, checking its
// maxOccurs. A value read from a document is written back as the text it had there, present
// even when empty or 0. Values the layout does not declare are not written.
void writeLayoutContent(const LayoutNode& element, const ValueGroup& values, TGerador& gerador);

// Writes a whole element: its start tag with its attributes (from the values of the same
// names), its content and its end tag.
void writeLayoutElement(const LayoutNode& element, const ValueGroup& values, TGerador& gerador);

// Whether the element declares the value or group at path ("trabalhador/nascimento/dtNascto").
bool isKnownPath(const LayoutNode& element, std::string_view path);

// The first value path of an event body (the content of the event's root element) that none of
// the layouts declares: a builder filling a field no supported layout has is a bug.
std::optional<std::string> firstUnknownPath(const ValueGroup& body,
                                            std::span<const Layout* const> layouts);

}  // namespace esocial
