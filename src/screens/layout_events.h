#pragma once

#include <string>
#include <string_view>

#include "esocial/esocial_component.h"

namespace screens {

// Whether the configured layout version has the event as the window names it ("S-1030",
// "S-2230-Férias"). An event the document layer does not know as one (S-3000's screen aside,
// every choice is an event) counts as present.
bool layoutHasEvent(const esocial::TeSocialComponent& component, std::string_view event);

// The hint of an event choice the configured layout lacks.
std::string notInLayoutHint(const esocial::TeSocialComponent& component);

}  // namespace screens
