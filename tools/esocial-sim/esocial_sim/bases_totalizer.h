#pragma once

#include <libxml/tree.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "esocial_sim/event_facts.h"

namespace esocial_sim {

// How a rubric counts for social security, from the employer's S-1010 (codIncCP).
using RubricIncidence =
    std::function<std::optional<std::string>(std::string_view code, std::string_view table)>;

struct BasesTotalizerInput {
    const xmlNode* remuneration = nullptr;  // the eSocial element of the accepted S-1200
    const EventFacts* facts = nullptr;
    std::string receipt;         // of the S-1200, echoed in nrRecArqBase
    std::string classTrib;       // of the employer's S-1000 ("99" when unknown)
    std::string totalizerId;     // "ID1..." of 36 characters
    RubricIncidence incidence;   // empty result: the rubric is unknown, counted as a plain base
};

// The S-5001 (evtBasesTrab) of an accepted S-1200, unsigned, in the layout of the S-1200's
// version: the contribution bases per establishment, category and registration, summed from the
// rubrics by their incidence (11/12 bases, 31/32 amounts withheld, 00/01 none).
std::string basesTotalizerDocument(const BasesTotalizerInput& input);

// The identifier of a totalizer issued for an employer: "ID", the inscription type, the number
// padded to 14 digits, the moment and a 5-digit sequence.
std::string totalizerId(const EventFacts& facts, std::string_view compactMoment, long sequence);

}  // namespace esocial_sim
