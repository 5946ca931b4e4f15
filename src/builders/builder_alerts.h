#pragma once

#include <string_view>

#include "esocial/events/esocial_evento.h"

namespace builders {

// Adds a line to the event's alerts (TextoAlertas) about a value the builder had to change to
// fit the layout, so that the clerk sees it before the event is sent: "cpfResp: ...".
void addBuilderAlert(esocial::TeSocialEvento& event, std::string_view tag,
                     std::string_view message);

}  // namespace builders
