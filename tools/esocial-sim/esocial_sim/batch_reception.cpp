/*
 * Turns an incoming batch message into either a refusal document or a stored batch with a
 * protocol. The checks run in a fixed order and the first failure answers at once, so a batch with
 * several problems reports one code. Nothing is written to the store until every check has passed,
 * and the events themselves are only counted and kept here, not processed.
 */
#include "esocial_sim/batch_reception.h"

#include "esocial/xml/xml_tree.h"
#include "esocial_sim/answer_documents.h"
#include "esocial_sim/service_numbers.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

constexpr std::string_view batchNamespace =
    "http://www.esocial.gov.br/schema/lote/eventos/envio/v1_1_1";

// Puts the same code in the answer's status and in its single occurrence; only the occurrence text
// tells the caller which of the checks sharing a code, such as 401, has failed.
std::string refusal(int code, std::string description, std::string occurrence) {
    return sendRefusal({code, std::move(description), {{code, std::move(occurrence), {}}}});
}

Party partyOf(const xmlNode* batch, std::string_view element) {
    return {textAt(batch, {element, "tpInsc"}), textAt(batch, {element, "nrInsc"})};
}

}  // namespace

std::string receiveBatch(const xmlNode* payload, StateStore& store,
                         esocial::SchemaValidator& validator,
                         const std::filesystem::path& batchSchema, Clock::time_point now) {
    if (payload == nullptr) {
        return refusal(401, "Lote Incorreto - Erro preenchimento.",
                       "A mensagem não contém o documento eSocial do lote.");
    }
    // Runs before the schema check, so a batch in another namespace is told 403 for its version
    // instead of 402.
    if (namespaceUri(payload) != batchNamespace) {
        return refusal(403, "Lote Incorreto - Versão do Schema não permitida.",
                       "O lote deve seguir o schema EnvioLoteEventos-v1_1_1.");
    }
    const xmlNode* batch = childElement(payload, "envioLoteEventos");
    const auto items = childElements(childElement(batch, "eventos"), "evento");
    if (items.empty()) {
        return refusal(405, "Lote Incorreto - Lote nulo ou vazio.", "O lote não contém eventos.");
    }
    // Exactly 50 events pass and 51 are refused, before the cost of a schema validation.
    if (items.size() > maxEventsPerBatch) {
        return refusal(401, "Lote Incorreto - Erro preenchimento.",
                       "O lote contém " + std::to_string(items.size()) +
                           " eventos; o máximo permitido é " +
                           std::to_string(maxEventsPerBatch) + ".");
    }
    // The payload is copied out as a document of its own; the text validated here is the very text
    // stored below.
    const std::string document = standaloneDocument(payload);
    if (const auto result = validator.validate(document, batchSchema); !result) {
        return sendRefusal(
            {402, "Lote Incorreto - Schema Inválido.", reportOccurrences(402, result.errors)});
    }
    const std::string group(esocial::attributeValue(batch, "grupo"));
    if (group != "1" && group != "2" && group != "3") {
        return refusal(401, "Lote Incorreto - Erro preenchimento.",
                       "Grupo de eventos inválido: " + group + ".");
    }

    // The first event decides for the whole batch, and a value other than "1", or none, counts as
    // 2.
    const int environment = textAt(descendantElement(items.front(), "ideEvento"), {"tpAmb"}) == "1"
                                ? 1
                                : 2;
    StoredBatch stored;
    // The sequence advances only here, so refused batches use up no protocol number.
    stored.protocol =
        protocolNumber(environment, yearMonthDigits(now), store.nextSequence("protocolo"));
    stored.group = std::stoi(group);
    const Party employer = partyOf(batch, "ideEmpregador");
    const Party transmitter = partyOf(batch, "ideTransmissor");
    stored.employerType = employer.type;
    stored.employerNumber = employer.number;
    stored.transmitterType = transmitter.type;
    stored.transmitterNumber = transmitter.number;
    stored.environment = environment;
    stored.receivedAt = answerDateTime(now);
    stored.receivedAtMillis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    stored.batchDocument = document;
    // Saved before the answer is built: if saving throws, no protocol is handed out for a batch
    // that was not kept.
    store.saveBatch(stored);
    return sendAnswer({employer, transmitter, stored.receivedAt, stored.protocol});
}

}  // namespace esocial_sim
