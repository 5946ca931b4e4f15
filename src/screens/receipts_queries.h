#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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

// A block worker's receipt, as FOLESOCIAL_PROTOCOL_DET keeps it; an accepted event's receipt of
// a record has no worker.
struct WorkerReceipt {
    std::string worker;
    std::string receipt;
};

// What a batch's receipts mark: the record (its source row, its workers' receipts) or, for a
// send to the restricted-production environment, only the batch's log row.
enum class ReceiptScope { Record, ProtocolRowOnly };

// In one transaction: the last receipt into the batch's log row, each block worker's receipt
// (an existing one replaced only for a single-worker resend), the record's source row marked
// when the receipts are a record's, and, when closing names a state, the batch's outbox entry
// closed in it. Throws ProtocolNotLogged, writing nothing, when the log has no row of the batch.
void recordBatchReceipts(payroll::PayrollSession& session, const SentBatches& batches,
                         const SentBatches::Row& batch, const std::vector<WorkerReceipt>& receipts,
                         const ReceiptInputs& inputs, std::optional<std::string_view> closing,
                         ReceiptScope scope);

// The receipts FOLESOCIAL_PROTOCOL_DET keeps for the workers of a period's blocks of the event
// ("yyyymm", or "yyyy13" for the 13th salary), by worker code.
std::map<std::string, std::string> keptWorkerReceipts(payroll::PayrollSession& session,
                                                      const std::string& companyCode,
                                                      const std::string& event,
                                                      const std::string& periodCode);

// In one transaction, the workers' receipts of a block that are not recorded yet.
void insertWorkerReceipts(payroll::PayrollSession& session, const SentBatches& batches,
                          const SentBatches::Row& batch, const std::vector<WorkerReceipt>& receipts,
                          const ReceiptInputs& inputs);

// Whether a source row of the record (its key and PR_COD_I detail) is marked as sent now: its
// receipt was recorded, maybe by another session. False for an event whose receipt marks no row.
bool sourceRowMarked(payroll::PayrollSession& session, std::string_view event,
                     const std::string& code, const std::string& detail,
                     const ReceiptInputs& inputs);

// Sets the record's source rows (its key and PR_COD_I detail) back to pending (flag 0), in the
// caller's transaction: an S-3000 excluded the event their receipt marked. Nothing for an event
// whose receipt marks no row.
void unmarkSourceRow(payroll::PayrollSession& session, std::string_view event,
                     const std::string& code, const std::string& detail,
                     const ReceiptInputs& inputs);

// A date kept in PR_COD_I, "ddmmyy" (or "dd/mm/yyyy" in log rows written before), as the
// statements bind it; nothing for another text.
std::optional<std::tm> keptDate(const std::string& text);

}  // namespace screens
