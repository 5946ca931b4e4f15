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
    std::string singleWorker;   // unico_1200: limits the workers of a block read back
    // The send bar's start box shows "SOMENTE o Funcionário...": a worker's receipt of a block
    // sent again replaces the one recorded.
    bool singleWorkerResend = false;
};

// The source row a receipt marks as sent (flag 1): the row of the table whose key column holds
// the record's key, limited to the company, to a fixed condition and to the date the log row
// keeps in PR_COD_I ("dd/mm/yyyy") where the event says so.
struct ReceiptMarking {
    std::string_view event;  // as the log names it
    std::string_view table;
    std::string_view flagColumn;
    std::string_view keyColumn;
    std::string_view companyColumn;  // empty: rows of every company
    std::string_view condition;      // empty, or a condition on constants
    std::string_view dateColumn;     // empty: every row of the key
};

inline constexpr std::array receiptMarkings{
    ReceiptMarking{"S-1010", "FOLEVENT", "E_ESOCIAL_STA", "E_COD", "", "", ""},
    ReceiptMarking{"S-1030", "FOLFUNCA", "F_ESOCIAL_STA", "F_CO", "", "", ""},
    ReceiptMarking{"S-1050", "FOLHORAR", "H_ESOCIAL_STA", "H_COD", "", "", ""},
    ReceiptMarking{"S-1060", "FOLAMBIENTE", "A_ESOCIAL_STA", "A_COD", "A_EMP", "", ""},
    ReceiptMarking{"S-1070", "FOLPROCE", "E_STA", "P_NUM", "P_EMP", "", ""},
    ReceiptMarking{"S-2190", "FOLFUNCI", "F_ESOCIAL_STA", "FP_COD", "", "", ""},
    ReceiptMarking{"S-2200", "FOLFUNCI", "F_ESOCIAL_STA", "FP_COD", "", "", ""},
    ReceiptMarking{"S-2205", "FOLALTERA_FUNC", "AF_ESOCIAL_STA", "AF_COD", "", "AF_REG = 'S-2205'",
                   "AF_DAT"},
    // The system's own list would leave a sent contract change, exam or reinstatement
    // pending for good: their receipts mark them like the other worker events.
    ReceiptMarking{"S-2206", "FOLALTERA_CONTRATO", "AC_ESOCIAL_STA", "AC_COD", "",
                   "AC_REG = 'S-2206'", "AC_DAT"},
    ReceiptMarking{"S-2210", "FOLACIDENTE", "A_ESOCIAL_STA", "A_COD", "", "", "A_DAT"},
    ReceiptMarking{"S-2221", "FOLTOXICOLOGICO", "T_ESOCIAL_STA", "T_COD", "", "", "T_DCOLET"},
    // Every leave or vacation row of the worker, whatever its date.
    ReceiptMarking{"S-2230", "FOLTROCA", "T_ESOCIAL_STA", "T_COD", "", "", ""},
    ReceiptMarking{"S-2230-Férias", "FOLFERIA", "RF_ESOCIAL_STA", "RF_FUN", "", "", ""},
    ReceiptMarking{"S-2250", "FOLAVISOPREVIO", "AV_STA", "AV_COD", "", "", ""},
    ReceiptMarking{"S-2298", "FOLREINTEGRACAO", "R_ESOCIAL_STA", "R_COD", "", "", ""},
    ReceiptMarking{"S-2299", "FOLRESCI", "RE_ESOCIAL_STA", "RE_FUN", "", "", ""},
    ReceiptMarking{"S-2500", "FOLPROCE", "E_STA", "E_NUM", "", "", ""},
    ReceiptMarking{"S-2501", "FOLPROCE", "E_STA2", "E_NUM", "", "", ""},
};

// The marking of an event, or null when its receipt marks no row.
const ReceiptMarking* receiptMarking(std::string_view event);

// The worker codes of a logged S-1200 or S-1210 block, in the order their events were sent:
// the first non-empty list of the payroll rows of the competence (the 13th-salary rows for
// an annual block), the partners and the self-employed, within the block's first and last
// code. singleWorker limits the monthly payroll rows to that worker when not blank.
std::vector<std::string> blockWorkers(payroll::PayrollSession& session,
                                      const SentBatches::Row& batch, const ReceiptInputs& inputs,
                                      const std::string& singleWorker);

// ShowBatchResult: consults the selected row's batch and returns the lines of the answer
// (none when the row has no protocol or the consultation fails). For a block it records each
// worker's receipt in FOLESOCIAL_PROTOCOL_DET, once.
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
        Recorded,      // processed: every receipt it had is recorded
    };
    Outcome outcome = Outcome::NotConsulted;
    int cdResposta = 0;
    int secondsToWait = 0;     // tempoEstimadoConclusao of a batch in processing; 0 when absent
    std::size_t recorded = 0;  // receipts recorded
};

// Consults the listed batch at the index and, per accepted event, writes the receipt into the
// log row, marks the source row and keeps a block worker's receipt, each event in a
// transaction of its own; the row's receipt cell shows the last receipt. A processed batch
// leaves the outbox as "recebido" ("recusado" when none of its events was accepted). A failing
// write throws, what was written before it stays.
BatchReceipts FetchBatchReceipts(esocial::TeSocialComponent& component,
                                 payroll::PayrollSession& session, SentBatches& batches,
                                 std::size_t index, const ReceiptInputs& inputs);

// RecordReceipts ("Buscar Recibo de Entrega"): for each listed batch without a receipt, up to
// the first empty row, consults it and, per accepted event, writes the receipt into the log
// row, marks the source row and keeps a block worker's receipt, each event in a transaction of
// its own. A batch logged without a protocol is not consulted; one still in processing is
// left for later. A failing write is shown and ends the search, what was written before it
// stays; otherwise ends with "Fim da Busca.". Before each consultation the batches, with that
// row selected and the receipts found so far, go to consulting: where a window repaints.
void RecordReceipts(esocial::TeSocialComponent& component, payroll::PayrollSession& session,
                    SentBatches& batches, const ReceiptInputs& inputs,
                    builders::UserPrompt& prompt,
                    const std::function<void(const SentBatches&)>& consulting = {});

}  // namespace screens
