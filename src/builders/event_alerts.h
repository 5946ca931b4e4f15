#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "esocial/events/esocial_evento.h"

namespace builders {

// Alerts a builder leaves on an event for the clerk to read before sending: lines of the event's
// TextoAlertas, which the validation message also shows.
void addAlert(esocial::TeSocialEvento& event, std::string_view line);

// The last `characters` characters (UTF-8 characters, not bytes) of a value bound for a tag the
// layout limits to that size; the whole value when it is not longer. When the cut drops anything
// but zeros the value sent is another one, so the event gets an alert naming the tag, the column,
// the value and what is sent instead.
std::string lastCharactersWithAlert(esocial::TeSocialEvento& event, std::string_view tag,
                                    std::string_view column, std::string_view text,
                                    std::size_t characters);

}  // namespace builders
