#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/esocial_component.h"
#include "payroll/outbox.h"
#include "payroll/payroll_session.h"
#include "screens/protocol_log.h"

namespace screens {

// The moments of a send and of the receipts at which a fault test may stop the program, as
// FaultPoint receives them.
namespace fault_point {
inline constexpr std::string_view beforePost = "antes-do-envio";       // kept, not posted
inline constexpr std::string_view afterPost = "depois-do-envio";       // posted, answer not kept
inline constexpr std::string_view afterAnswer = "depois-da-resposta";  // no protocol row yet
inline constexpr std::string_view inReceipts = "nos-recibos";          // before a batch's receipts
}  // namespace fault_point

// Told each fault point as it is reached; the program passes nothing unless a fault test asks.
using FaultPoint = std::function<void(std::string_view point)>;

// Whether a send of the batch leaves a row in FOLESOCIAL_PROTOCOL: every block, and the
// per-record events the system logs (S-1000 and S-1005 sends leave none).
bool logsProtocolRow(const payroll::OutboxBatch& batch);

// The protocol-log row of a batch, written now; the protocol is empty for a refused batch.
ProtocolRow protocolRowOf(const payroll::OutboxBatch& batch);
// The protocol-log rows of a batch: its row, or for an S-2240 block one row per worker sent.
std::vector<ProtocolRow> protocolRowsOf(const payroll::OutboxBatch& batch);

// What a send answer lacks to be a verdict on its batch (its code; a protocol for a batch it
// took); empty when it is complete. A batch with such an answer stays open, to be posted again.
std::string missingInSendAnswer(const esocial::TRetEnvioLote& answer);

// The tpAmb the component signs and sends for now: 1 production, 2 restricted production.
int currentEnvironment(const esocial::TeSocialComponent& component);

// The component calls the services of a batch's environment (its tpAmb) while this lives, and
// those of its own setting again after: a batch goes and is consulted where it was signed for.
class BatchEnvironment {
  public:
    BatchEnvironment(esocial::TeSocialComponent& component, int environment);
    ~BatchEnvironment();
    BatchEnvironment(const BatchEnvironment&) = delete;
    BatchEnvironment& operator=(const BatchEnvironment&) = delete;

  private:
    esocial::TAmbiente& setting_;
    esocial::TAmbiente previous_;
};

// The send of a batch through the outbox: the signed batch document is committed before it is
// posted, its answer kept after, and its protocol row written together with its new state, so
// that whatever is lost on the way can be settled again with the very document.
class OutboxPost {
  public:
    OutboxPost(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
               const FaultPoint& faultPoint);

    // Keeps the batch document of the container's events (already signed) for the source, with
    // the worker each event came from (its Origem), then posts it and keeps the answer. Returns
    // the batch with its number and answer; still "a enviar" when no complete answer came.
    // Throws payroll::SourceClaimed, keeping and posting nothing, when another open batch is
    // sending one of its records.
    payroll::OutboxBatch postContainer(payroll::OutboxBatch source);
    // Posts a kept batch again, byte for byte and to the environment it was signed for, and
    // keeps its answer.
    void repost(payroll::OutboxBatch& batch);
    // The batch's protocol row, when its event has one, and its state after the answer, in one
    // transaction. Throws payroll::OutboxConflict, writing nothing, when another session
    // settled it first.
    void settle(const payroll::OutboxBatch& batch);
    // Until when a session that posts a batch holds it: past every attempt of the post.
    std::string holdUntil() const;

  private:
    void post(payroll::OutboxBatch& batch);

    esocial::TeSocialComponent& component_;
    payroll::PayrollSession& session_;
    payroll::Outbox outbox_;
    const FaultPoint& faultPoint_;
};

}  // namespace screens
