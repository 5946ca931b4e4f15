#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "esocial/events/esocial_evento.h"

namespace builders {

// Adds a line to the event's alerts (TextoAlertas) about a value the builder had to change to
// fit the layout, so that the clerk sees it before the event is sent: "cpfResp: ...".
void addBuilderAlert(esocial::TeSocialEvento& event, std::string_view tag,
                     std::string_view message);

// The last `characters` characters (UTF-8 characters, not bytes) of a value bound for a tag the
// layout limits to that size; the whole value when it is not longer. When the cut drops anything
// but zeros the value sent is another one, so the event gets an alert naming the tag, the column,
// the value and what is sent instead.
std::string lastCharactersWithAlert(esocial::TeSocialEvento& event, std::string_view tag,
                                    std::string_view column, std::string_view text,
                                    std::size_t characters);

}  // namespace builders
