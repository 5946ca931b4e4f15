#pragma once

#include <libxml/tree.h>

#include <chrono>
#include <string>

#include "esocial/security/xml_signer.h"
#include "esocial_sim/answer_documents.h"
#include "esocial_sim/brasilia_time.h"
#include "esocial_sim/event_checks.h"
#include "esocial_sim/state_store.h"

namespace esocial_sim {

// Answers batch consultations. A batch waits (101) until the processing delay has passed since
// its reception; the first consultation after that processes it: every event is checked, a
// duplicate gets the receipt of its first sending, accepted events get a receipt and come back
// signed by the service, S-1200 with its S-5001 and S-1299 with the S-5011 of the period, and the
// answer is kept so that later consultations get the same one.
class BatchProcessor {
  public:
    BatchProcessor(StateStore& store, EventChecker& checker, const esocial::XmlSigner& signer);

    // retornoProcessamentoLoteEventos for a consultation request (consultaLoteEventos).
    std::string consult(const xmlNode* payload, Clock::time_point now,
                        std::chrono::milliseconds processingDelay);

  private:
    std::string process(const StoredBatch& batch, Clock::time_point now);
    EventResult processEvent(const xmlNode* item, const StoredBatch& batch, Clock::time_point now);
    EventResult acceptEvent(const xmlNode* eventRoot, const EventFacts& facts, EventOutcome outcome,
                            std::string document, const std::string& contentHash,
                            Clock::time_point now);
    Totalizer basesTotalizer(const xmlNode* eventRoot, const EventFacts& facts,
                             const std::string& receipt, Clock::time_point now);
    Totalizer employerTotalizer(const EventFacts& closing, const std::string& receipt,
                                Clock::time_point now);

    StateStore& store_;
    EventChecker& checker_;
    const esocial::XmlSigner& signer_;
};

}  // namespace esocial_sim
