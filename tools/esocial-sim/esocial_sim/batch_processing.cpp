/*
 * Turns a stored batch into its processing answer at the first consultation after the delay, and
 * returns the stored answer from then on. consult chooses between refusal, stored answer, waiting
 * and processing; process walks the items in document order, processEvent checks each one, and
 * acceptEvent issues the receipt, signs the return, adds a totalizer where one is due and saves
 * the event. All steps share the state store, so what one event saves can matter to the next one
 * in the batch. The processing runs inside a single inTransaction call.
 */
#include "esocial_sim/batch_processing.h"

#include <map>

#include "esocial/xml/xml_tree.h"
#include "esocial_sim/bases_totalizer.h"
#include "esocial_sim/content_hash.h"
#include "esocial_sim/employer_tables.h"
#include "esocial_sim/employer_totalizer.h"
#include "esocial_sim/event_rules.h"
#include "esocial_sim/service_numbers.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

// The moment and protocol are those of the original sending, so repeated consultations report the
// same reception.
BatchReception receptionOf(const StoredBatch& batch) {
    return {{batch.employerType, batch.employerNumber},
            {batch.transmitterType, batch.transmitterNumber},
            batch.receivedAt,
            batch.protocol};
}

// Both refusals of a consultation share the response code 501; the occurrence code tells a missing
// protocol (601) from an unknown batch (605).
std::string consultationRefusal(int occurrenceCode, std::string text) {
    return processingRefusal({501,
                              "Solicitação de consulta incorreta - Erro preenchimento.",
                              {{occurrenceCode, std::move(text), {}}}});
}

// The documents of the latest totalizer of each worker: a rectified remuneration replaces the
// bases of the one it rectifies.
std::vector<std::string> latestPerWorker(const std::vector<StoredTotalizer>& totalizers) {
    std::map<std::string, std::string> latest;
    for (const StoredTotalizer& totalizer : totalizers) {
        // A later entry overwrites an earlier one of the same worker, so the list has to come
        // oldest first. For A1, B1, A2 the result is A2, B1.
        latest[totalizer.workerCpf] = totalizer.document;
    }
    std::vector<std::string> documents;
    for (auto& [worker, document] : latest) documents.push_back(std::move(document));
    return documents;
}

}  // namespace

// Only references are kept, so the store, the checker and the signer must outlive the processor.
BatchProcessor::BatchProcessor(StateStore& store, EventChecker& checker,
                               const esocial::XmlSigner& signer)
    : store_(store), checker_(checker), signer_(signer) {}

std::string BatchProcessor::consult(const xmlNode* payload, Clock::time_point now,
                                    std::chrono::milliseconds processingDelay) {
    const std::string protocol = textAt(payload, {"consultaLoteEventos", "protocoloEnvio"});
    if (protocol.empty()) return consultationRefusal(601, "Protocolo de envio não informado.");
    const auto batch = store_.findBatch(protocol);
    if (!batch) return consultationRefusal(605, "Lote inexistente.");
    // An empty answer marks a batch not yet processed. This test precedes the clock, so a longer
    // delay set later cannot send a processed batch back to waiting.
    if (!batch->processingAnswer.empty()) return batch->processingAnswer;

    const auto ready =
        Clock::time_point(std::chrono::milliseconds(batch->receivedAtMillis)) + processingDelay;
    if (now < ready) {
        // Rounded up: 1200 ms left are reported as 2 seconds. Since now is before ready, the
        // estimate is at least 1, where truncation could announce 0 for a batch that still waits.
        const auto secondsLeft = std::chrono::ceil<std::chrono::seconds>(ready - now).count();
        return processingWaitingAnswer(receptionOf(*batch), static_cast<int>(secondsLeft));
    }
    std::string answer;
    // The answer is saved together with the events it reports. If the events were kept and the
    // answer lost, the next consultation would process the batch again and find its accepted
    // events as duplicates of themselves.
    store_.inTransaction([&] {
        answer = process(*batch, now);
        store_.saveProcessingAnswer(batch->protocol, answer);
    });
    return answer;
}

// The parsed document owns the nodes handed to processEvent and has to live until the loop ends.
// The results hold strings only and do not depend on it.
std::string BatchProcessor::process(const StoredBatch& batch, Clock::time_point now) {
    const auto parsed = parseDocument(batch.batchDocument);
    const xmlNode* events = descendantElement(xmlDocGetRootElement(parsed.get()), "eventos");
    std::vector<EventResult> results;
    for (const xmlNode* item : childElements(events, "evento")) {
        results.push_back(processEvent(item, batch, now));
    }
    return processingAnswer(receptionOf(batch), results);
}

// Stops at the first step that settles the event: no eSocial element, a failed check, a duplicate
// or a failed history check. Refused events come back unsigned and without totalizers, and do not
// reach acceptEvent.
EventResult BatchProcessor::processEvent(const xmlNode* item, const StoredBatch& batch,
                                         Clock::time_point now) {
    const std::string itemId(esocial::attributeValue(item, "Id"));
    const xmlNode* eventRoot = descendantElement(firstChildElement(item), "eSocial");
    const EventFacts facts = eventRoot ? readEventFacts(eventRoot) : EventFacts{};
    // This one text is what gets checked, hashed and stored, so all three steps see the same
    // content.
    const std::string document = eventRoot ? standaloneDocument(eventRoot) : std::string{};

    EventOutcome outcome;
    outcome.id = itemId;
    // An event that names no employer is reported under the employer of its batch, so
    // ideEmpregador has content even for an unreadable item.
    outcome.employer = facts.employerNumber.empty()
                           ? Party{batch.employerType, batch.employerNumber}
                           : Party{facts.employerType, facts.employerNumber};
    outcome.environment = facts.environment;
    outcome.receivedAt = batch.receivedAt;
    outcome.protocol = batch.protocol;
    outcome.processedAt = answerDateTime(now);

    // Tested only now because the refusal also needs the outcome fields filled above.
    if (eventRoot == nullptr) {
        outcome.status = {401,
                          "Conteúdo do evento inválido.",
                          {{141, "O item do lote não contém um documento eSocial.", {}}}};
        return {itemId, false, eventReturnDocument(outcome), {}};
    }
    const EventPlace place{itemId,
                           batch.group,
                           {batch.employerType, batch.employerNumber},
                           {batch.transmitterType, batch.transmitterNumber}};
    outcome.status = checker_.checkEvent(facts, document, place);
    if (outcome.status.code != 201) return {itemId, false, eventReturnDocument(outcome), {}};
    // Follows checkEvent, so a refused document is not looked up, and precedes checkHistory, so a
    // resent event gets its first answer whatever the history check would say now.
    const std::string hash = contentHash(document);
    // The environment is part of the lookup: the same content accepted in another environment is
    // not a duplicate.
    if (const auto original = store_.findByContentHash(facts.environment, hash)) {
        // Gives back the document stored at the first acceptance. No new receipt is issued, and
        // totalizers are not repeated.
        return {itemId, true, original->receiptDocument, {}};
    }
    outcome.status = checker_.checkHistory(facts, eventRoot);
    if (outcome.status.code != 201) return {itemId, false, eventReturnDocument(outcome), {}};
    return acceptEvent(eventRoot, facts, std::move(outcome), document, hash, now);
}

EventResult BatchProcessor::acceptEvent(const xmlNode* eventRoot, const EventFacts& facts,
                                        EventOutcome outcome, std::string document,
                                        const std::string& contentHash, Clock::time_point now) {
    // Receipt and hash must be set before the return document is built, since an empty receipt
    // would leave recibo out, and before signing, since a later change would invalidate the
    // signature.
    outcome.receipt = receiptNumber(facts.environment, store_.nextSequence("recibo"));
    // This digest is the one shown to the sender in recibo; contentHash is a separate value,
    // stored for finding duplicates.
    outcome.hash = sha256Base64(document);
    EventResult result{outcome.id, false, signer_.sign(eventReturnDocument(outcome)), {}};
    // Only these two kinds of event bring a totalizer; for others the list stays empty.
    if (facts.kind == esocial::TTipoEvento::teS1200) {
        result.totalizers.push_back(basesTotalizer(eventRoot, facts, outcome.receipt, now));
    } else if (facts.kind == esocial::TTipoEvento::teS1299) {
        result.totalizers.push_back(employerTotalizer(facts, outcome.receipt, now));
    }
    // The values go by position and many are strings, so two swapped ones would still compile. The
    // document is moved here and must not be used afterwards; its digest was taken above.
    store_.saveAcceptedEvent({facts.id, outcome.receipt, contentHash,
                              std::string(esocial::eventInfo(facts.kind).code), facts.employerRoot,
                              facts.workerCpf, facts.period, facts.tableKey, outcome.protocol,
                              outcome.receivedAt, outcome.processedAt, std::move(document),
                              result.returnDocument, facts.businessKey, facts.environment});
    // Reached only by accepted events, so refused ones and duplicates are not recorded here.
    recordForRules(facts, outcome.receipt, store_);
    return result;
}

Totalizer BatchProcessor::basesTotalizer(const xmlNode* eventRoot, const EventFacts& facts,
                                         const std::string& receipt, Clock::time_point now) {
    const std::string classTrib =
        latestValue(store_, facts.environment, facts.employerRoot, "S-1000", "classTrib");
    // Loaded once for the event and then searched for each rubric. The lambda below holds it by
    // reference, which works because input does not outlive this method.
    const auto incidences = rubricIncidences(store_, facts.environment, facts.employerRoot);
    BasesTotalizerInput input;
    input.remuneration = eventRoot;
    input.facts = &facts;
    input.receipt = receipt;
    input.classTrib = classTrib.empty() ? "99" : classTrib;
    // Both kinds of totalizer draw from the "totalizador" sequence, so their identifiers differ
    // even when issued at the same moment.
    input.totalizerId = totalizerId(facts, compactDateTime(now),
                                    static_cast<long>(store_.nextSequence("totalizador")));
    input.incidence = [&](std::string_view code,
                          std::string_view table) -> std::optional<std::string> {
        // The key joins code and table with a semicolon, as in "1000;T1". An empty result makes
        // addRubrics count the rubric as a plain base.
        const auto found = incidences.find(std::string(code) + ";" + std::string(table));
        if (found == incidences.end()) return std::nullopt;
        return found->second;
    };
    // Signed once; the same text is stored and returned, so the answer and the stored totalizer
    // agree.
    Totalizer totalizer{"S5001", signer_.sign(basesTotalizerDocument(input))};
    store_.saveTotalizer({input.totalizerId, totalizer.type, facts.employerRoot, facts.workerCpf,
                          facts.period, facts.indApuracao, receipt, totalizer.document,
                          facts.environment});
    return totalizer;
}

Totalizer BatchProcessor::employerTotalizer(const EventFacts& closing, const std::string& receipt,
                                            Clock::time_point now) {
    EmployerTotalizerInput input;
    input.closing = &closing;
    input.receipt = receipt;
    input.totalizerId = totalizerId(closing, compactDateTime(now),
                                    static_cast<long>(store_.nextSequence("totalizador")));
    const auto employerValue = [&](std::string_view element) {
        return latestValue(store_, closing.environment, closing.employerRoot, "S-1000", element);
    };
    const std::string classTrib = employerValue("classTrib");
    const std::string indConstr = employerValue("indConstr");
    // An empty value means that none was found: classTrib then becomes "99" and indConstr "0",
    // while indCoop is passed on empty.
    input.classTrib = classTrib.empty() ? "99" : classTrib;
    input.indCoop = employerValue("indCoop");
    input.indConstr = indConstr.empty() ? "0" : indConstr;
    input.lotacoes = lotacaoCodes(store_, closing.environment, closing.employerRoot);
    // basesTotalizer saves its S-5001 at once, so a remuneration placed before the closing in the
    // same batch can count here; one placed after it comes too late for this S-5011.
    input.workerTotalizers = latestPerWorker(store_.totalizersOfPeriod(
        closing.environment, "S5001", closing.employerRoot, closing.period, closing.indApuracao));

    Totalizer totalizer{"S5011", signer_.sign(employerTotalizerDocument(input))};
    // The worker is left empty because this totalizer covers the whole employer.
    store_.saveTotalizer({input.totalizerId, totalizer.type, closing.employerRoot, std::string(),
                          closing.period, closing.indApuracao, receipt, totalizer.document,
                          closing.environment});
    return totalizer;
}

}  // namespace esocial_sim
