/*
 * Consults one sent batch and stores the receipts it brought back. The outbox entry of the
 * protocol, when there is one, supplies both the environment to consult under and the worker
 * behind each event Id. The answer is first turned into pairs of event and worker; a single write
 * transaction then updates the log rows and the workers and closes the batch. The returned events
 * point into the component's answer, so the caller must use them before it consults again.
 */
#include "screens/s2240_receipts.h"

#include <exception>
#include <optional>

#include "builders/conversions.h"
#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/answer_lines.h"
#include "screens/batch_outbox.h"

namespace screens {

namespace {

void writeReceipt(payroll::PayrollSession& session, const std::string& protocol,
                  const std::string& worker, const std::string& receipt,
                  const ReceiptInputs& inputs, bool trial) {
    payroll::Query(session,
                   "UPDATE FOLESOCIAL_PROTOCOL SET PR_RECIBO = :receipt WHERE PR_EMP = :company "
                   "AND PR_REG = :event AND PR_COD = :worker AND PR_PROTOCOL = :protocol")
        .bind(receipt)
        .bind(inputs.companyCode)
        .bind(std::string(s2240Event))
        .bind(worker)
        .bind(protocol)
        .execute();
    // A trial send proves nothing: the worker stays pending for production.
    if (trial) return;
    // With the flag "S" the worker is marked by code alone, whatever company the row has; any
    // other value, an empty one included, also requires the company.
    const bool byCompany = inputs.consolidationFlag != "S";
    payroll::Query update(session, std::string("UPDATE FOLFUNCI SET F_S2240_STA = 1 WHERE FP_COD "
                                               "= :worker") +
                                       (byCompany ? " AND FP_EMP = :company" : ""));
    update.bind(worker);
    if (byCompany) update.bind(inputs.companyCode);
    update.execute();
}

}  // namespace

S2240Receipts recordS2240Receipts(esocial::TeSocialComponent& component,
                                  payroll::PayrollSession& session, const std::string& protocol,
                                  const ReceiptInputs& inputs) {
    S2240Receipts result;
    payroll::Outbox outbox(session);
    const std::optional<payroll::OutboxBatch> kept = outbox.findByProtocol(protocol);
    const int environment = kept ? kept->environment : payroll::productionEnvironment;
    const BatchEnvironment signedFor(component, environment);
    try {
        if (!component.ConsultBatch(protocol)) return result;
    } catch (const std::exception&) {
        return result;
    }
    const auto& answer = component.WebServices().ConsultaLote.RetConsultaLote();
    BatchReceipts& batch = result.batch;
    batch.cdResposta = answer.status.cdResposta;
    if (!acceptedCode(batch.cdResposta)) {
        batch.outcome = batch.cdResposta == batchInProcessing ? BatchReceipts::Outcome::Processing
                                                              : BatchReceipts::Outcome::NotAccepted;
        batch.secondsToWait = answer.status.tempoEstimadoConclusao;
        return result;
    }
    for (const auto& event : answer.retornoEventos) {
        S2240EventResult paired{{}, &event};
        if (kept) {
            // The position of the Id in the batch is also the worker's position in eventWorkers.
            // When either lookup fails the worker stays empty, and the event counts as refused
            // below.
            const auto index = kept->eventIndex(builders::trimmed(event.Id));
            if (index && *index < kept->eventWorkers.size())
                paired.worker = kept->eventWorkers[*index];
        }
        result.events.push_back(paired);
    }
    session.runWrite([&](soci::session&) {
        for (const S2240EventResult& paired : result.events) {
            const std::string receipt = builders::trimmed(paired.event->recibo.nrRecibo);
            if (receipt.empty() || paired.worker.empty()) {
                ++batch.refused;
                continue;
            }
            writeReceipt(session, protocol, paired.worker, receipt, inputs,
                         environment == payroll::restrictedProduction);
            ++batch.recorded;
        }
        // One receipt is enough: 1 recorded and 29 refused closes the batch as received, while 0
        // recorded, as with an answer without events, closes it as refused.
        outbox.closeInTransaction(protocol, batch.recorded > 0 ? payroll::outbox_state::received
                                                               : payroll::outbox_state::refused);
    });
    batch.outcome = BatchReceipts::Outcome::Recorded;
    return result;
}

}  // namespace screens
