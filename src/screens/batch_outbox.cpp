#include "screens/batch_outbox.h"

#include <algorithm>
#include <array>

#include "esocial/model/date_time.h"
#include "esocial/services/lote_eventos.h"
#include "screens/answer_lines.h"

namespace screens {

namespace {

// The per-record events whose sends are logged.
constexpr std::array<std::string_view, 22> loggedEvents{
    "S-1010", "S-1020", "S-1030", "S-1050", "S-1060", "S-1070", "S-1280", "S-1295",
    "S-1298", "S-1299", "S-2190", "S-2200", "S-2205", "S-2206", "S-2210", "S-2221",
    "S-2230", "S-2250", "S-2298", "S-2299", "S-2500", "S-2501"};

std::tm tmOf(const esocial::DateTime& moment) {
    std::tm converted{};
    converted.tm_year = moment.date.year - 1900;
    converted.tm_mon = moment.date.month - 1;
    converted.tm_mday = moment.date.day;
    converted.tm_hour = moment.hour;
    converted.tm_min = moment.minute;
    converted.tm_sec = moment.second;
    return converted;
}

}  // namespace

bool logsProtocolRow(const payroll::OutboxBatch& batch) {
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
    row.protocol = acceptedCode(batch.answerCode) ? batch.protocol : std::string();
    row.status = batch.logStatus;
    row.block = batch.block;
    row.firstCode = batch.firstCode;
    row.lastCode = batch.lastCode;
    return row;
}

OutboxPost::OutboxPost(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                       const FaultPoint& faultPoint)
    : component_(component), session_(session), outbox_(session), faultPoint_(faultPoint) {}

payroll::OutboxBatch OutboxPost::postContainer(payroll::OutboxBatch source) {
    source.document = component_.BatchDocument(source.group);
    source.eventIds.clear();
    for (const esocial::TItemLoteEventos& item : component_.WebServices().EnvioLote.Lote.Items) {
        source.eventIds.push_back(esocial::batchEventId(item.XML));
    }
    source.number = outbox_.add(source);
    post(source);
    return source;
}

std::optional<payroll::OutboxBatch> OutboxPost::openBatchOf(const payroll::OutboxBatch& source) {
    return outbox_.openBatchOf(source.companyCode, source.event, source.code, source.firstCode,
                               source.lastCode);
}

void OutboxPost::repost(payroll::OutboxBatch& batch) { post(batch); }

void OutboxPost::post(payroll::OutboxBatch& batch) {
    if (faultPoint_) faultPoint_(fault_point::beforePost);
    outbox_.notePost(batch.number);
    const bool answered = component_.SendBatchDocument(batch.group, batch.document);
    if (faultPoint_) faultPoint_(fault_point::afterPost);
    if (!answered) return;
    const esocial::TRetEnvioLote& answer = component_.WebServices().EnvioLote.RetEnvioLote();
    batch.answerCode = answer.status.cdResposta;
    batch.protocol =
        acceptedCode(batch.answerCode) ? answer.dadosRecepcaoLote.protocoloEnvio : std::string();
    outbox_.recordAnswer(batch.number, batch.answerCode, batch.protocol);
    batch.state = payroll::outbox_state::answered;
    if (faultPoint_) faultPoint_(fault_point::afterAnswer);
}

void OutboxPost::settle(const payroll::OutboxBatch& batch) {
    session_.runWrite([&](soci::session&) {
        if (logsProtocolRow(batch)) writeProtocolRow(session_, protocolRowOf(batch));
        outbox_.settleInTransaction(batch.number, acceptedCode(batch.answerCode)
                                                      ? payroll::outbox_state::sent
                                                      : payroll::outbox_state::refused);
    });
}

}  // namespace screens
