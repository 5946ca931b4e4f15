#pragma once

#include <libxml/tree.h>

#include "esocial_sim/answer_documents.h"
#include "esocial_sim/event_facts.h"
#include "esocial_sim/state_store.h"

namespace esocial_sim {

// The layout's validation rules that the schema cannot express and the rules across events,
// which the service applies to an event that is valid on its own, is not a duplicate and whose
// identifier is free: the employer's S-1000, the rubrics of S-1010, the worker's bond,
// one original event per business key, S-1210 against S-1200, closed periods and exclusions.
// Rules are applied in a fixed order; the first one the event breaks refuses it (401 or 407)
// with its occurrence, and the rest of the batch goes on.
Status applyBusinessRules(const EventFacts& facts, const xmlNode* eventRoot, StateStore& store);

// What an accepted event changes for the rules: an S-3000 excludes the event it names.
void recordForRules(const EventFacts& facts, const std::string& receipt, StateStore& store);

}  // namespace esocial_sim
