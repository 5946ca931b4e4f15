#include "esocial_sim/batch_processing.h"

#include <map>

#include "esocial/xml/xml_tree.h"
#include "esocial_sim/bases_totalizer.h"
#include "esocial_sim/service_numbers.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

BatchReception receptionOf(const StoredBatch& batch) {
    return {{batch.employerType, batch.employerNumber},
            {batch.transmitterType, batch.transmitterNumber},
            batch.receivedAt,
            batch.protocol};
}

std::string consultationRefusal(int occurrenceCode, std::string text) {
    return processingRefusal({501,
                              "Solicitação de consulta incorreta - Erro preenchimento.",
                              {{occurrenceCode, std::move(text), {}}}});
}

// The text of the first element of that name in the employer's latest accepted event of a kind.
std::string latestValue(StateStore& store, const std::string& employerRoot,
                        std::string_view kindCode, std::string_view element) {
    std::string value;
    for (const AcceptedEvent& event : store.eventsOfEmployer(employerRoot)) {
        if (event.kindCode != kindCode) continue;
        if (auto parsed = parseDocument(event.document)) {
            value = textAt(descendantElement(xmlDocGetRootElement(parsed.get()), element), {});
        }
    }
    return value;
}

// codIncCP of the employer's rubrics, by "codRubr;ideTabRubr".
std::map<std::string, std::string> rubricIncidences(StateStore& store,
                                                    const std::string& employerRoot) {
    std::map<std::string, std::string> incidences;
    for (const AcceptedEvent& event : store.eventsOfEmployer(employerRoot)) {
        if (event.kindCode != "S-1010") continue;
        const auto parsed = parseDocument(event.document);
        if (!parsed) continue;
        const xmlNode* root = xmlDocGetRootElement(parsed.get());
        const xmlNode* rubric = descendantElement(root, "ideRubrica");
        const std::string incidence = textAt(descendantElement(root, "codIncCP"), {});
        if (rubric != nullptr && !incidence.empty()) {
            incidences[textAt(rubric, {"codRubr"}) + ";" + textAt(rubric, {"ideTabRubr"})] =
                incidence;
        }
    }
    return incidences;
}

}  // namespace

BatchProcessor::BatchProcessor(StateStore& store, EventChecker& checker,
                               const esocial::XmlSigner& signer)
    : store_(store), checker_(checker), signer_(signer) {}

std::string BatchProcessor::consult(const xmlNode* payload, Clock::time_point now,
                                    std::chrono::milliseconds processingDelay) {
    const std::string protocol = textAt(payload, {"consultaLoteEventos", "protocoloEnvio"});
    if (protocol.empty()) return consultationRefusal(601, "Protocolo de envio não informado.");
    const auto batch = store_.findBatch(protocol);
    if (!batch) return consultationRefusal(605, "Lote inexistente.");
    if (!batch->processingAnswer.empty()) return batch->processingAnswer;

    const auto ready = Clock::time_point(std::chrono::milliseconds(batch->receivedAtMillis)) +
                       processingDelay;
    if (now < ready) {
        const auto secondsLeft = std::chrono::ceil<std::chrono::seconds>(ready - now).count();
        return processingWaitingAnswer(receptionOf(*batch), static_cast<int>(secondsLeft));
    }
    std::string answer;
    store_.inTransaction([&] {
        answer = process(*batch, now);
        store_.saveProcessingAnswer(batch->protocol, answer);
    });
    return answer;
}

std::string BatchProcessor::process(const StoredBatch& batch, Clock::time_point now) {
    const auto parsed = parseDocument(batch.batchDocument);
    const xmlNode* events = descendantElement(xmlDocGetRootElement(parsed.get()), "eventos");
    std::vector<EventResult> results;
    for (const xmlNode* item : childElements(events, "evento")) {
        results.push_back(processEvent(item, batch, now));
    }
    return processingAnswer(receptionOf(batch), results);
}

EventResult BatchProcessor::processEvent(const xmlNode* item, const StoredBatch& batch,
                                         Clock::time_point now) {
    const std::string itemId(esocial::attributeValue(item, "Id"));
    const xmlNode* eventRoot = descendantElement(firstChildElement(item), "eSocial");
    const EventFacts facts = eventRoot ? readEventFacts(eventRoot) : EventFacts{};
    const std::string document = eventRoot ? standaloneDocument(eventRoot) : std::string{};

    EventOutcome outcome;
    outcome.id = itemId;
    outcome.employer = facts.employerNumber.empty()
                           ? Party{batch.employerType, batch.employerNumber}
                           : Party{facts.employerType, facts.employerNumber};
    outcome.environment = facts.environment;
    outcome.receivedAt = batch.receivedAt;
    outcome.protocol = batch.protocol;
    outcome.processedAt = answerDateTime(now);

    if (eventRoot == nullptr) {
        outcome.status = {401, "Conteúdo do evento inválido.",
                          {{141, "O item do lote não contém um documento eSocial.", {}}}};
        return {itemId, false, eventReturnDocument(outcome), {}};
    }
    if (const auto original = store_.findByContentHash(sha256Base64(document))) {
        return {itemId, true, original->receiptDocument, {}};
    }
    const EventPlace place{itemId,
                           batch.group,
                           {batch.employerType, batch.employerNumber},
                           {batch.transmitterType, batch.transmitterNumber}};
    outcome.status = checker_.check(facts, document, place);
    if (outcome.status.code != 201) return {itemId, false, eventReturnDocument(outcome), {}};
    return acceptEvent(eventRoot, facts, std::move(outcome), document, now);
}

EventResult BatchProcessor::acceptEvent(const xmlNode* eventRoot, const EventFacts& facts,
                                        EventOutcome outcome, std::string document,
                                        Clock::time_point now) {
    outcome.receipt = receiptNumber(facts.environment, store_.nextSequence("recibo"));
    outcome.hash = sha256Base64(document);
    EventResult result{outcome.id, false, signer_.sign(eventReturnDocument(outcome)), {}};
    if (facts.kind == esocial::TTipoEvento::teS1200) {
        result.totalizers.push_back(basesTotalizer(eventRoot, facts, outcome.receipt, now));
    }
    store_.saveAcceptedEvent({facts.id, outcome.receipt, outcome.hash,
                              std::string(esocial::eventInfo(facts.kind).code), facts.employerRoot,
                              facts.workerCpf, facts.period, facts.tableKey, outcome.protocol,
                              outcome.receivedAt, outcome.processedAt, std::move(document),
                              result.returnDocument});
    return result;
}

Totalizer BatchProcessor::basesTotalizer(const xmlNode* eventRoot, const EventFacts& facts,
                                         const std::string& receipt, Clock::time_point now) {
    const std::string classTrib =
        latestValue(store_, facts.employerRoot, "S-1000", "classTrib");
    const auto incidences = rubricIncidences(store_, facts.employerRoot);
    BasesTotalizerInput input;
    input.remuneration = eventRoot;
    input.facts = &facts;
    input.receipt = receipt;
    input.classTrib = classTrib.empty() ? "99" : classTrib;
    input.totalizerId =
        totalizerId(facts, compactDateTime(now), static_cast<long>(store_.nextSequence("totalizador")));
    input.incidence = [&](std::string_view code,
                          std::string_view table) -> std::optional<std::string> {
        const auto found = incidences.find(std::string(code) + ";" + std::string(table));
        if (found == incidences.end()) return std::nullopt;
        return found->second;
    };
    return {"S5001", signer_.sign(basesTotalizerDocument(input))};
}

}  // namespace esocial_sim
