#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "esocial_sim/answer_documents.h"
#include "esocial_sim/operations.h"
#include "esocial_sim/state_store.h"

namespace esocial_sim {

inline constexpr std::size_t maxIdentifiersPerAnswer = 50;

// The events of the employer that a checked identifier query (consultaIdentificadoresEvts)
// asks for, in order of reception: by employer (kind and period), by table (kind, key prefix,
// reception interval) or by worker (CPF, reception interval).
// The request carries no tpAmb, and the local service answers production and restricted
// production at the same addresses (the service table points both sections at it), so a query
// cannot tell its environment: it finds the events of both. The environment digit of each
// receipt ("1.1." production, "1.2." restricted) tells them apart.
std::vector<AcceptedEvent> matchingEvents(Operation query, const xmlNode* payload,
                                          StateStore& store);

// The answer to a checked query: the first 50 identifiers and the total found.
std::string identifierQueryAnswer(const std::vector<AcceptedEvent>& found);

}  // namespace esocial_sim
