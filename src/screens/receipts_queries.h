#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"

namespace screens {

// The log holds no row of the batch the answer is about: nothing was written.
class ProtocolNotLogged : public std::runtime_error {
  public:
    explicit ProtocolNotLogged(const std::string& protocol);
};

// A block worker's receipt, as FOLESOCIAL_PROTOCOL_DET keeps it.
struct WorkerReceipt {
    std::string worker;
    std::string receipt;
};

// In one transaction: the receipt into the batch's log row, the source row marked, and for a
// block a worker's receipt (an existing one replaced only for a single-worker resend).
void recordEventReceipt(payroll::PayrollSession& session, const SentBatches& batches,
                        const SentBatches::Row& batch, const std::string& receipt,
                        const std::string& worker, const ReceiptInputs& inputs);

// In one transaction, the workers' receipts of a block that are not recorded yet.
void insertWorkerReceipts(payroll::PayrollSession& session, const SentBatches& batches,
                          const SentBatches::Row& batch, const std::vector<WorkerReceipt>& receipts,
                          const ReceiptInputs& inputs);

}  // namespace screens
