#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "payroll/payroll_session.h"
#include "screens/receipts.h"

namespace screens {

// What one S-3000 excluded: the event's code and receipt (tpEvento, nrRecEvt).
struct ExcludedEvent {
    std::string event;
    std::string receipt;
};

// The exclusions a batch document carries, in document order; none when it is not well formed.
std::vector<ExcludedEvent> excludedEvents(std::string_view batchDocument);

// Once the service accepted the S-3000 batch of the protocol (its receipt is being recorded), in
// the caller's transaction: each event it excluded is pending again. An S-1200 or S-1210 worker
// loses the receipt kept for him (FOLESOCIAL_PROTOCOL_DET), so the period's list offers him
// again; a record's log row keeps its receipt under the status excludedStatus and its source row
// is unmarked (flag 0). The S-3000's own log row and kept batch keep the history. A batch the
// outbox does not keep excludes nothing known.
void releaseExcludedEvents(payroll::PayrollSession& session, const std::string& protocol,
                           const ReceiptInputs& inputs);

}  // namespace screens
