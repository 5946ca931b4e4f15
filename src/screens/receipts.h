#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "builders/user_prompt.h"
#include "esocial/esocial_component.h"
#include "payroll/payroll_session.h"
#include "screens/sent_batches.h"

namespace screens {

// What the consultation of a batch depends on besides the browser's rows.
struct ReceiptInputs {
    std::string companyCode;
    std::string consolidationFlag = "N";
    bool onlyRejected = false;  // "Mostrar Status:" shows "Somente Registros Rejeitados"
    // The send bar's start box shows "SOMENTE o Funcionário...": a worker's receipt of a block
    // sent again replaces the one recorded.
    bool singleWorkerResend = false;
};

// How the log row's PR_COD_I picks the record's own row among the key's rows.
enum class MarkedDetail {
    None,  // every row of the key
    Date,  // a date column equal to PR_COD_I ("ddmmyy", or "dd/mm/yyyy" in rows written before)
    Text,  // a column equal to PR_COD_I as it is (any row of the key when a row logged before
           // kept none)
};

// The source row a receipt marks as sent (flag 1): the row of the table whose key column holds
// the record's key, of the batch's company (of every company of the group for a worker table
// when the company consolidates its group), limited to a fixed condition and to the detail the
// log row keeps in PR_COD_I where the event has one.
struct ReceiptMarking {
    std::string_view event;  // as the log names it
    std::string_view table;
    std::string_view flagColumn;
    std::string_view keyColumn;
    std::string_view companyColumn;  // empty: the table is shared by every company
    std::string_view condition;      // empty, or a condition on constants
    std::string_view detailColumn;   // the column PR_COD_I is compared with
    MarkedDetail detail = MarkedDetail::None;
    bool wholeGroup = false;  // a consolidating company marks rows of its whole group
};

inline constexpr std::array receiptMarkings{
    ReceiptMarking{"S-1010", "FOLEVENT", "E_ESOCIAL_STA", "E_COD", "", "", ""},
    ReceiptMarking{"S-1030", "FOLFUNCA", "F_ESOCIAL_STA", "F_CO", "", "", ""},
    ReceiptMarking{"S-1050", "FOLHORAR", "H_ESOCIAL_STA", "H_COD", "", "", ""},
    ReceiptMarking{"S-1060", "FOLAMBIENTE", "A_ESOCIAL_STA", "A_COD", "A_EMP", "", ""},
    ReceiptMarking{"S-1070", "FOLPROCE", "E_STA", "P_NUM", "P_EMP", "", ""},
    ReceiptMarking{"S-2190", "FOLFUNCI", "F_ESOCIAL_STA", "FP_COD", "FP_EMP", "", "",
                   MarkedDetail::None, true},
    ReceiptMarking{"S-2200", "FOLFUNCI", "F_ESOCIAL_STA", "FP_COD", "FP_EMP", "", "",
                   MarkedDetail::None, true},
    ReceiptMarking{"S-2205", "FOLALTERA_FUNC", "AF_ESOCIAL_STA", "AF_COD", "AF_EMP",
                   "AF_REG = 'S-2205'", "AF_DAT", MarkedDetail::Date, true},
    // The system's own list would leave a sent contract change, exam or reinstatement
    // pending for good: their receipts mark them like the other worker events.
    ReceiptMarking{"S-2206", "FOLALTERA_CONTRATO", "AC_ESOCIAL_STA", "AC_COD", "AC_EMP",
                   "AC_REG = 'S-2206'", "AC_DAT", MarkedDetail::Date, true},
    ReceiptMarking{"S-2210", "FOLACIDENTE", "A_ESOCIAL_STA", "A_COD", "A_EMP", "", "A_DAT",
                   MarkedDetail::Date, true},
    ReceiptMarking{"S-2221", "FOLTOXICOLOGICO", "T_ESOCIAL_STA", "T_COD", "T_EMP", "", "T_DCOLET",
                   MarkedDetail::Date, true},
    // The leave of the log row's date, and the vacation of its year: the worker's other leaves,
    // returns and vacations go on their own.
    ReceiptMarking{"S-2230", "FOLTROCA", "T_ESOCIAL_STA", "T_COD", "T_EMP", "", "T_DAT",
                   MarkedDetail::Date, true},
    ReceiptMarking{"S-2230-Férias", "FOLFERIA", "RF_ESOCIAL_STA", "RF_FUN", "RF_EMP", "", "RF_ANO",
                   MarkedDetail::Text, true},
    ReceiptMarking{"S-2250", "FOLAVISOPREVIO", "AV_STA", "AV_COD", "AV_EMP", "", "",
                   MarkedDetail::None, true},
    ReceiptMarking{"S-2298", "FOLREINTEGRACAO", "R_ESOCIAL_STA", "R_COD", "R_EMP", "", "",
                   MarkedDetail::None, true},
    ReceiptMarking{"S-2299", "FOLRESCI", "RE_ESOCIAL_STA", "RE_FUN", "RE_EMP", "", "",
                   MarkedDetail::None, true},
    // The claimant of the log row: the lawsuit's other claimants go on their own.
    ReceiptMarking{"S-2500", "FOLPROCE", "E_STA", "E_NUM", "P_EMP", "", "P_CODIGO",
                   MarkedDetail::Text},
    ReceiptMarking{"S-2501", "FOLPROCE", "E_STA2", "E_NUM", "P_EMP", "", "P_CODIGO",
                   MarkedDetail::Text},
};

// The marking of an event, or null when its receipt marks no row.
const ReceiptMarking* receiptMarking(std::string_view event);

// ShowBatchResult: consults the selected row's batch and returns the lines of the answer
// (none when the row has no protocol or the consultation fails). For a block it records each
// worker's receipt in FOLESOCIAL_PROTOCOL_DET, once: each event is paired by its Id with the
// worker the outbox kept for it; an event the outbox does not know goes to no worker.
std::vector<std::string> ShowBatchResult(esocial::TeSocialComponent& component,
                                         payroll::PayrollSession& session,
                                         const SentBatches& batches, const ReceiptInputs& inputs);

// "Lote aguardando processamento": the batch is asked again later, never a verdict on it.
inline constexpr int batchInProcessing = 101;

// What the consultation of one listed batch gave its receipts.
struct BatchReceipts {
    enum class Outcome {
        NotConsulted,  // the consultation failed; nothing was written
        Processing,    // the service is still processing the batch (101)
        NotAccepted,   // the service answered with another code than 201 and 202
        Incomplete,    // processed, but without a result for every event sent: stays open
        Recorded,      // processed: every receipt it had is recorded
    };
    Outcome outcome = Outcome::NotConsulted;
    int cdResposta = 0;
    int secondsToWait = 0;     // tempoEstimadoConclusao of a batch in processing; 0 when absent
    std::size_t recorded = 0;  // receipts recorded
    std::size_t refused = 0;   // events without a receipt
    std::string missing;       // what an incomplete answer lacked
};

// Consults the listed batch at the index and, per accepted event paired by its Id with the
// record the outbox kept for it, writes the receipt into the log row and keeps a block worker's
// receipt; a record's source row is marked once every event of the record was accepted. All of
// it, and the batch leaving the outbox as "recebido" ("recusado" when no receipt was recorded),
// in one transaction; the row's receipt cell shows the last receipt. A failing write throws,
// writing nothing. A processed answer that lacks the result of some event sent records the
// receipts it has and leaves the batch open.
BatchReceipts FetchBatchReceipts(esocial::TeSocialComponent& component,
                                 payroll::PayrollSession& session, SentBatches& batches,
                                 std::size_t index, const ReceiptInputs& inputs);

// What RecordReceipts did with the listed batches.
struct ReceiptSearch {
    std::size_t consulted = 0;  // batches whose receipts were recorded
    std::size_t unsettled = 0;  // not consulted, not accepted, incomplete or still processing
    bool ended = false;         // a failing write ended the search
    // Everything asked was done.
    bool complete() const { return !ended && unsettled == 0; }
};

// RecordReceipts ("Buscar Recibo de Entrega"): for each listed batch without a receipt, up to
// the first empty row, consults it and records its receipts as FetchBatchReceipts does. A batch
// logged without a protocol is not consulted; one still in processing is left for later. A
// failing write is shown and ends the search, what was written before it stays; otherwise ends
// with "Fim da Busca.". Before each consultation the batches, with that row selected and the
// receipts found so far, go to consulting: where a window repaints.
ReceiptSearch RecordReceipts(esocial::TeSocialComponent& component,
                             payroll::PayrollSession& session, SentBatches& batches,
                             const ReceiptInputs& inputs, builders::UserPrompt& prompt,
                             const std::function<void(const SentBatches&)>& consulting = {});

}  // namespace screens
