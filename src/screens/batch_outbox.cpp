/*
 * Sends event batches to the service while keeping their progress in the outbox table.
 * postContainer() records a freshly built batch and posts it, repost() sends a stored document
 * again, and both go through post(), which notes the attempt, sends, and records an answer only if
 * it decides something. settle() then closes an answered batch, writing its protocol rows and its
 * final state together.
 */
#include "screens/batch_outbox.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "esocial/model/date_time.h"
#include "esocial/services/lote_eventos.h"
#include "screens/answer_lines.h"
#include "screens/s2240_receipts.h"

namespace screens {

namespace {

// The per-record events whose sends are logged, and the exclusions of the S-3000 screen.
constexpr std::array<std::string_view, 23> loggedEvents{
    "S-1010", "S-1020", "S-1030", "S-1050", "S-1060", "S-1070", "S-1280", "S-1295",
    "S-1298", "S-1299", "S-2190", "S-2200", "S-2205", "S-2206", "S-2210", "S-2221",
    "S-2230", "S-2250", "S-2298", "S-2299", "S-2500", "S-2501", "S-3000"};

std::tm tmOf(const esocial::DateTime& moment) {
    std::tm converted{};
    // std::tm counts years from 1900 and months from 0, so 2024 becomes 124 and March becomes 2.
    converted.tm_year = moment.date.year - 1900;
    converted.tm_mon = moment.date.month - 1;
    converted.tm_mday = moment.date.day;
    converted.tm_hour = moment.hour;
    converted.tm_min = moment.minute;
    converted.tm_sec = moment.second;
    return converted;
}

}  // namespace

// Returns the reason an answer decides nothing, or an empty string when it can be acted on. Code
// 201 with a blank protocol gives the second reason; a refusal needs no protocol, so any other
// non-zero code passes.
std::string missingInSendAnswer(const esocial::TRetEnvioLote& answer) {
    if (answer.status.cdResposta == 0)
        return "a resposta do eSocial veio sem o código (cdResposta)";
    if (acceptedCode(answer.status.cdResposta) &&
        answer.dadosRecepcaoLote.protocoloEnvio.find_first_not_of(" \t\r\n") == std::string::npos)
        return "a resposta do eSocial aceitou o lote sem informar o protocolo (protocoloEnvio)";
    return {};
}

// setting_ refers to the component's own setting, and previous_ copies its value before the body
// overwrites it. Keep the object in a named variable: a temporary would restore the setting at
// once.
BatchEnvironment::BatchEnvironment(esocial::TeSocialComponent& component, int environment)
    : setting_(component.Configuracoes.WebServices.Ambiente), previous_(setting_) {
    setting_ = environment == payroll::restrictedProduction ? esocial::TAmbiente::taHomologacao
                                                            : esocial::TAmbiente::taProducao;
}

// Runs on exceptions too, so a failed post does not leave the component in the batch's
// environment.
BatchEnvironment::~BatchEnvironment() { setting_ = previous_; }

int currentEnvironment(const esocial::TeSocialComponent& component) {
    return component.Configuracoes.WebServices.Ambiente == esocial::TAmbiente::taProducao
               ? payroll::productionEnvironment
               : payroll::restrictedProduction;
}

bool logsProtocolRow(const payroll::OutboxBatch& batch) {
    // Only the first six characters are compared, so "S-2230 férias" counts as "S-2230". S-2240 is
    // not in the list, so its batches are logged only when they carry a block number.
    return batch.block > 0 ||
           std::find(loggedEvents.begin(), loggedEvents.end(),
                     std::string_view(batch.event).substr(0, 6)) != loggedEvents.end();
}

ProtocolRow protocolRowOf(const payroll::OutboxBatch& batch) {
    ProtocolRow row;
    row.companyCode = batch.companyCode;
    row.event = batch.event;
    row.code = batch.code;
    row.sentAt = tmOf(esocial::localNow());
    // The protocol is left empty unless the batch was accepted.
    row.protocol = acceptedCode(batch.answerCode) ? batch.protocol : std::string();
    // In restricted production the trial status replaces the batch's own log status.
    row.status = batch.environment == payroll::restrictedProduction ? std::string(trialStatus)
                                                                    : batch.logStatus;
    row.block = batch.block;
    row.firstCode = batch.firstCode;
    row.lastCode = batch.lastCode;
    return row;
}

std::vector<ProtocolRow> protocolRowsOf(const payroll::OutboxBatch& batch) {
    const ProtocolRow row = protocolRowOf(batch);
    if (batch.event != s2240Event) return {row};
    // The S-2240 window logs each worker of a block under its own code, all at one moment.
    std::vector<ProtocolRow> rows;
    // A block without workers yields no rows at all.
    for (const std::string& worker : batch.eventWorkers) {
        rows.push_back(row);
        rows.back().code = worker;
    }
    return rows;
}

OutboxPost::OutboxPost(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                       const FaultPoint& faultPoint)
    : component_(component), session_(session), outbox_(session), faultPoint_(faultPoint) {}

// Takes its own copy of the batch, completes it from the component and returns it. After an
// unanswered post the answer fields are as the caller passed them.
payroll::OutboxBatch OutboxPost::postContainer(payroll::OutboxBatch source) {
    source.document = component_.BatchDocument(source.group);
    source.environment = currentEnvironment(component_);
    source.heldUntil = holdUntil();
    source.eventIds.clear();
    source.eventWorkers.clear();
    const auto& built = component_.Eventos().events();
    // Walks the items of the batch and finds, by Id, the built event each came from, to learn its
    // worker. An item without a match adds an empty worker, so eventIds and eventWorkers stay the
    // same length and position n means the same event in both.
    for (const esocial::TItemLoteEventos& item : component_.WebServices().EnvioLote.Lote.Items) {
        const std::string id = esocial::batchEventId(item.XML);
        const auto event = std::find_if(built.begin(), built.end(),
                                        [&](const auto* candidate) { return candidate->Id == id; });
        source.eventIds.push_back(id);
        source.eventWorkers.push_back(event == built.end() ? std::string() : (*event)->Origem);
    }
    // Added before the post, because notePost() and recordAnswer() address the batch by this
    // number.
    source.number = outbox_.add(source);
    post(source);
    return source;
}

void OutboxPost::repost(payroll::OutboxBatch& batch) {
    // The stored document goes out unchanged, so the component has to point at the environment it
    // was made for, which may differ from the current one. The guard lasts until post() returns or
    // throws.
    const BatchEnvironment signedFor(component_, batch.environment);
    post(batch);
}

// Estimates the longest a post can take and adds two minutes. With 3 attempts, a TimeOut of 30000
// and an interval of 1000, that is 93000 ms, so 93 + 120 = 213 seconds. At least one attempt is
// counted, and the cast makes the multiplication 64-bit.
std::string OutboxPost::holdUntil() const {
    const auto& settings = component_.Configuracoes.WebServices;
    const int attempts = std::max(settings.Tentativas, 1);
    const long long milliseconds =
        static_cast<long long>(attempts) * (settings.TimeOut + settings.IntervaloTentativas);
    return payroll::outboxMoment(std::chrono::seconds(milliseconds / 1000 + 120));
}

void OutboxPost::post(payroll::OutboxBatch& batch) {
    if (faultPoint_) faultPoint_(fault_point::beforePost);
    // Renews the hold just before sending, since a reposted batch may carry an old one.
    outbox_.notePost(batch.number, holdUntil());
    const bool answered = component_.SendBatchDocument(batch.group, batch.document);
    if (faultPoint_) faultPoint_(fault_point::afterPost);
    // Without an answer nothing is recorded and the batch keeps its state, so it can be posted
    // again.
    if (!answered) return;
    const esocial::TRetEnvioLote& answer = component_.WebServices().EnvioLote.RetEnvioLote();
    // An answer that decides nothing leaves the batch to be posted again, as one never answered.
    if (!missingInSendAnswer(answer).empty()) return;
    const int code = answer.status.cdResposta;
    const std::string protocol =
        acceptedCode(code) ? answer.dadosRecepcaoLote.protocoloEnvio : std::string();
    // A false result means the outbox did not take the answer; the exception leaves the batch in
    // memory unchanged. Its fields are updated only after the answer has been stored.
    if (!outbox_.recordAnswer(batch.number, code, protocol)) {
        throw payroll::OutboxConflict(batch.number, payroll::outbox_state::toSend);
    }
    batch.answerCode = code;
    batch.protocol = protocol;
    batch.state = payroll::outbox_state::answered;
    if (faultPoint_) faultPoint_(fault_point::afterAnswer);
}

void OutboxPost::settle(const payroll::OutboxBatch& batch) {
    // The protocol rows and the new state share one write, so a failure cannot leave a batch
    // logged but still open. Call this only for an answered batch: any code other than 201 or 202,
    // 0 included, is settled as refused.
    session_.runWrite([&](soci::session&) {
        if (logsProtocolRow(batch)) {
            for (const ProtocolRow& row : protocolRowsOf(batch)) writeProtocolRow(session_, row);
        }
        outbox_.settleInTransaction(batch.number, acceptedCode(batch.answerCode)
                                                      ? payroll::outbox_state::sent
                                                      : payroll::outbox_state::refused);
    });
}

}  // namespace screens
