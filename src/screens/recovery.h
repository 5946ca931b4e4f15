#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "esocial/esocial_component.h"
#include "payroll/outbox.h"
#include "payroll/payroll_session.h"
#include "screens/batch_outbox.h"
#include "screens/receipts.h"

namespace screens {

// How long the receipt step keeps consulting batches the service is still processing, and how
// it waits between consultations.
struct ReceiptWaits {
    // 0: each batch is consulted once; what is still processing is left for the next time.
    std::chrono::seconds longest{0};
    // Waits that long; the default sleeps. Tests pass one that does not.
    std::function<void(std::chrono::seconds)> wait;
};

// What a recovery did, one line per batch for the log, and its counts.
struct RecoveryReport {
    std::vector<std::string> lines;
    std::size_t reposted = 0;    // posted again with the kept document
    std::size_t logged = 0;      // answered batches whose protocol row was written
    std::size_t receipted = 0;   // batches whose receipts were recorded
    std::size_t refused = 0;     // processed batches with events the service refused
    std::size_t processing = 0;  // still in processing at the end
    std::size_t damaged = 0;     // kept documents that cannot be posted: left for the clerk
    std::size_t failed = 0;      // could not be settled now: the service, the database, an answer
    std::size_t heldElsewhere = 0;  // another live session is posting or settling them
    // What the clerk must look at: batches left stuck, damaged or held by another session.
    std::size_t problems() const { return damaged + failed + heldElsewhere; }
};

// Settles the company's open batches of the outbox, each on its own: a batch kept but never
// answered is posted again as the same signed document to the environment it was signed for
// (the service answers the events it already has as duplicates, with their first receipts), an
// answered one gets its protocol row, and the receipts of the sent ones are recorded as "Buscar
// Recibo de Entrega" records them. A batch another live session holds is left to it; one that
// cannot be settled is reported and the others go on.
class Recovery {
  public:
    Recovery(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
             ReceiptInputs inputs, FaultPoint faultPoint = {});

    RecoveryReport run(const ReceiptWaits& waits = {});

  private:
    // Posts and logs what was not settled; false when the batch must wait for the clerk or
    // for the service.
    bool settleSend(payroll::OutboxBatch& batch, RecoveryReport& report);
    BatchReceipts receiptsOf(const payroll::OutboxBatch& batch);
    void receiptStep(std::vector<payroll::OutboxBatch> batches, const ReceiptWaits& waits,
                     RecoveryReport& report);

    esocial::TeSocialComponent& component_;
    payroll::PayrollSession& session_;
    ReceiptInputs inputs_;
    FaultPoint faultPoint_;
    payroll::Outbox outbox_;
};

// Why a kept batch cannot be posted again (a document cut short, identifiers that are not the
// ones kept); empty when it can.
std::string outboxDamage(const payroll::OutboxBatch& batch);

// What recovery would do with a batch of the outbox, in the clerk's words; empty for a settled
// batch.
std::string plannedRecovery(const payroll::OutboxBatch& batch);

// The batch as the log lines name it: "Lote 12 (S-2200 000123)".
std::string batchName(const payroll::OutboxBatch& batch);

}  // namespace screens
