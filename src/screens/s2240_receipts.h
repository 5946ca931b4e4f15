#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "esocial/esocial_component.h"
#include "payroll/payroll_session.h"
#include "screens/receipts.h"

namespace screens {

// The event code the S-2240 window logs its sends under (PR_REG, LO_REG).
inline constexpr std::string_view s2240Event = "S-2240";

// One event of an S-2240 batch's answer and the worker the outbox kept for its Id (empty when
// the batch was sent before the outbox knew its workers, or the Id is not one it sent).
struct S2240EventResult {
    std::string worker;
    const esocial::TRetEventosCollectionItem* event = nullptr;
};

// What the consultation of an S-2240 protocol gave.
struct S2240Receipts {
    BatchReceipts batch;
    std::vector<S2240EventResult> events;  // in the answer's order
};

// Consults the S-2240 batch of the protocol and, for every event with a receipt paired by its Id
// with its worker, writes the receipt into the worker's log row of that protocol and marks the
// worker's F_S2240_STA as sent; with the batch closed in the outbox ("recebido", or "recusado"
// when no event was taken), in one transaction. Nothing is written when the consultation fails
// or the batch is not processed yet. The answer stays readable in the component until its next
// consultation.
S2240Receipts recordS2240Receipts(esocial::TeSocialComponent& component,
                                  payroll::PayrollSession& session, const std::string& protocol,
                                  const ReceiptInputs& inputs);

}  // namespace screens
