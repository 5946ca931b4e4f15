#pragma once

#include <map>
#include <string>
#include <vector>

#include "esocial_sim/employer_tables.h"
#include "esocial_sim/event_facts.h"

namespace esocial_sim {

struct EmployerTotalizerInput {
    const EventFacts* closing = nullptr;           // of the accepted S-1299
    std::string receipt;                           // of the S-1299, echoed in nrRecArqBase
    std::string totalizerId;                       // "ID1..." of 36 characters
    std::string classTrib;                         // of the employer's S-1000 ("99" when unknown)
    std::string indCoop;                           // of the S-1000; empty when it has none
    std::string indConstr;                         // of the S-1000 ("0" when unknown)
    std::map<std::string, LotacaoCodes> lotacoes;  // of the S-1020, by codLotacao
    std::vector<std::string> workerTotalizers;     // the period's S-5001, one per worker
};

// The S-5011 (evtCS) that closing a period (S-1299) brings, unsigned, in the layout of the
// S-1299's version: the contribution bases of the period's S-5001 summed per establishment,
// lotação and category, the contribution withheld from the workers, and the employer's
// classification. Without S-5001 in the period it says there was no movement.
std::string employerTotalizerDocument(const EmployerTotalizerInput& input);

}  // namespace esocial_sim
