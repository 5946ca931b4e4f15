#include "screens/receipts_queries.h"

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>

#include "builders/conversions.h"
#include "payroll/records.h"
#include "screens/block_plan.h"
#include "screens/receipts.h"

namespace screens {

namespace {

using Row = SentBatches::Row;

// A date "dd/mm/yyyy" as the statements bind it; nothing for another text.
std::optional<std::tm> shownDateValue(const std::string& text) {
    constexpr std::string_view shape = "99/99/9999";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '9' ? !digit : text[i] != shape[i]) return std::nullopt;
    }
    std::tm date{};
    date.tm_mday = std::stoi(text.substr(0, 2));
    date.tm_mon = std::stoi(text.substr(3, 2)) - 1;
    date.tm_year = std::stoi(text.substr(6, 4)) - 1900;
    if (date.tm_mday < 1 || date.tm_mon < 0 || date.tm_mon > 11) return std::nullopt;
    return date;
}

bool consolidated(const ReceiptInputs& inputs) { return inputs.consolidationFlag == "S"; }

// The payroll rows of the block's competence, paid or on accident leave, as the remuneration
// list took them: those of the block's code range, or with wholeCompetence all of them.
std::vector<std::string> payrollWorkers(payroll::PayrollSession& session, const Row& batch,
                                        const ReceiptInputs& inputs,
                                        const std::string& singleWorker,
                                        bool wholeCompetence = false) {
    const bool annual = batch[SentBatches::Mark] == "A";
    const bool oneWorker = !annual && !builders::trimmed(singleWorker).empty();
    payroll::Query query(
        session, std::string("SELECT F_COD FROM ") + (annual ? "FOLDECIM" : "FOLMOVIM") +
                     " INNER JOIN FOLFUNCI ON FP_COD = F_COD"
                     " INNER JOIN CTBEMPR2 ON E_CO = F_EMP"
                     " INNER JOIN FOLCONDI ON C_CO = F_CON"
                     " WHERE F_ANO = :year AND F_MES = :month"
                     " AND E_ATIVA2 = 'S' AND F_DDE IS NULL"
                     " AND (F_TPR > 0 OR C_ACIDENTE = 'S')" +
                     (wholeCompetence ? "" : " AND F_COD >= :first AND F_COD <= :last") +
                     (oneWorker ? " AND F_COD = :worker" : "") +
                     (consolidated(inputs) ? "" : " AND F_EMP = :company") + " ORDER BY F_COD");
    const std::string& competence = batch[SentBatches::Key];
    query.bind(competence.substr(0, 4)).bind(annual ? std::string("13") : competence.substr(4, 2));
    if (!wholeCompetence) {
        query.bind(batch[SentBatches::FirstCode]).bind(batch[SentBatches::LastCode]);
    }
    if (oneWorker) query.bind(builders::trimmed(singleWorker));
    if (!consolidated(inputs)) query.bind(inputs.companyCode);
    std::vector<std::string> workers;
    for (const payroll::Record& row : query.records()) workers.push_back(row.text("F_COD"));
    return workers;
}

// The partners (FOLPROLA, "P_") or the self-employed (FOLAUTONOMO, "A_") of the competence.
std::vector<std::string> otherWorkers(payroll::PayrollSession& session, const Row& batch,
                                      const ReceiptInputs& inputs, const std::string& table,
                                      const std::string& prefix) {
    payroll::Query query(
        session, "SELECT " + prefix + "COD FROM " + table + " INNER JOIN FOLFUNCI ON FP_COD = " +
                     prefix + "COD" + " INNER JOIN CTBEMPR2 ON E_CO = " + prefix + "EMP" +
                     " WHERE E_ATIVA2 = 'S' AND " + prefix + "ANO = :year AND " + prefix +
                     "MES = :month AND " + prefix + "COD >= :first AND " + prefix + "COD <= :last" +
                     (consolidated(inputs) ? "" : " AND " + prefix + "EMP = :company") +
                     " ORDER BY " + prefix + "COD");
    const std::string& competence = batch[SentBatches::Key];
    query.bind(competence.substr(0, 4))
        .bind(competence.substr(4, 2))
        .bind(batch[SentBatches::FirstCode])
        .bind(batch[SentBatches::LastCode]);
    if (!consolidated(inputs)) query.bind(inputs.companyCode);
    std::vector<std::string> workers;
    for (const payroll::Record& row : query.records()) workers.push_back(row.text(prefix + "COD"));
    return workers;
}

void updateReceipt(payroll::PayrollSession& session, const SentBatches& batches, const Row& batch,
                   const std::string& receipt, const ReceiptInputs& inputs) {
    const long long updated =
        payroll::Query(session,
                       "UPDATE FOLESOCIAL_PROTOCOL SET PR_RECIBO = :receipt WHERE PR_EMP = "
                       ":company AND PR_REG = :event AND PR_COD = :code AND PR_PROTOCOL = "
                       ":protocol AND PR_SEQ = :sequence")
            .bind(receipt)
            .bind(inputs.companyCode)
            .bind(batches.event())
            .bind(batch[SentBatches::Key])
            .bind(batch[SentBatches::Protocol])
            .bind(batch[SentBatches::Sequence])
            .execute();
    if (updated == 0) throw ProtocolNotLogged(batch[SentBatches::Protocol]);
}

void markSourceRow(payroll::PayrollSession& session, const SentBatches& batches, const Row& batch,
                   const ReceiptInputs& inputs) {
    const ReceiptMarking* marking = receiptMarking(batches.event());
    if (marking == nullptr) return;
    std::optional<std::tm> date;
    if (!marking->dateColumn.empty()) {
        // Without the date the log row was written with, no row is known to be this one.
        date = shownDateValue(batch[SentBatches::FirstCode]);
        if (!date) return;
    }
    std::string sql = "UPDATE " + std::string(marking->table) + " SET " +
                      std::string(marking->flagColumn) + " = 1 WHERE " +
                      std::string(marking->keyColumn) + " = :code";
    if (!marking->companyColumn.empty())
        sql += " AND " + std::string(marking->companyColumn) + " = :company";
    if (!marking->condition.empty()) sql += " AND " + std::string(marking->condition);
    if (date) sql += " AND " + std::string(marking->dateColumn) + " = :day";
    payroll::Query update(session, sql);
    update.bind(batch[SentBatches::Key]);
    if (!marking->companyColumn.empty()) update.bind(inputs.companyCode);
    if (date) update.bind(*date);
    update.execute();
}

// Writes the worker's receipt unless it is there; replaces it when asked to.
void writeWorkerReceipt(payroll::PayrollSession& session, const SentBatches& batches,
                        const Row& batch, const WorkerReceipt& worker, const ReceiptInputs& inputs,
                        bool replace) {
    const auto bound = [&](payroll::Query query) {
        query.bind(inputs.companyCode)
            .bind(batches.event())
            .bind(batch[SentBatches::Key])
            .bind(worker.worker);
        return query;
    };
    // An insert that fails would end a PostgreSQL transaction: look first.
    const bool present =
        bound(payroll::Query(session,
                             "SELECT PD_FUN FROM FOLESOCIAL_PROTOCOL_DET WHERE PD_EMP = :company "
                             "AND PD_REG = :event AND PD_COD = :code AND PD_FUN = :worker"))
            .first()
            .has_value();
    if (!present) {
        bound(payroll::Query(session,
                             "INSERT INTO FOLESOCIAL_PROTOCOL_DET (PD_EMP, PD_REG, PD_COD, PD_FUN, "
                             "PD_PROTOCOL, PD_RECIBO) VALUES (:company, :event, :code, :worker, "
                             ":protocol, :receipt)"))
            .bind(batch[SentBatches::Protocol])
            .bind(worker.receipt)
            .execute();
    } else if (replace) {
        payroll::Query(session,
                       "UPDATE FOLESOCIAL_PROTOCOL_DET SET PD_RECIBO = :receipt, PD_PROTOCOL = "
                       ":protocol WHERE PD_EMP = :company AND PD_REG = :event AND PD_COD = :code "
                       "AND PD_FUN = :worker")
            .bind(worker.receipt)
            .bind(batch[SentBatches::Protocol])
            .bind(inputs.companyCode)
            .bind(batches.event())
            .bind(batch[SentBatches::Key])
            .bind(worker.worker)
            .execute();
    }
}

}  // namespace

ProtocolNotLogged::ProtocolNotLogged(const std::string& protocol)
    : std::runtime_error("O protocolo " + protocol +
                         " não consta dos envios registrados: o recibo não foi gravado.") {}

const ReceiptMarking* receiptMarking(std::string_view event) {
    const auto found =
        std::find_if(receiptMarkings.begin(), receiptMarkings.end(),
                     [&](const ReceiptMarking& marking) { return marking.event == event; });
    return found == receiptMarkings.end() ? nullptr : &*found;
}

// Whether the block is the one the list adds after the payroll's blocks for the partners and the
// self-employed: its number (the first characters of the row's text, " 2) 000006 a 000009") is
// beyond the payroll's blocks. Their codes may lie inside a payroll block's range, so the range
// alone cannot tell.
bool partnersBlock(payroll::PayrollSession& session, const Row& batch,
                   const ReceiptInputs& inputs) {
    const std::string number = builders::trimmed(batch[SentBatches::Text].substr(0, 2));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::size_t payrollRows = payrollWorkers(session, batch, inputs, "", true).size();
    const std::size_t payrollBlocks =
        (payrollRows + BlockPlan::blockSize - 1) / BlockPlan::blockSize;
    return static_cast<std::size_t>(std::stoi(number)) > payrollBlocks;
}

std::vector<std::string> blockWorkers(payroll::PayrollSession& session, const Row& batch,
                                      const ReceiptInputs& inputs,
                                      const std::string& singleWorker) {
    if (!partnersBlock(session, batch, inputs)) {
        if (auto workers = payrollWorkers(session, batch, inputs, singleWorker); !workers.empty())
            return workers;
    }
    // The block after the payroll's holds the partners and then the self-employed, as the list
    // adds them; a code in both tables is one row of the list, so it counts once.
    std::vector<std::string> others = otherWorkers(session, batch, inputs, "FOLPROLA", "P_");
    for (std::string& selfEmployed : otherWorkers(session, batch, inputs, "FOLAUTONOMO", "A_")) {
        if (std::find(others.begin(), others.end(), selfEmployed) == others.end()) {
            others.push_back(std::move(selfEmployed));
        }
    }
    return others;
}

void recordEventReceipt(payroll::PayrollSession& session, const SentBatches& batches,
                        const Row& batch, const std::string& receipt, const std::string& worker,
                        const ReceiptInputs& inputs) {
    session.runWrite([&](soci::session&) {
        updateReceipt(session, batches, batch, receipt, inputs);
        markSourceRow(session, batches, batch, inputs);
        if (!worker.empty()) {
            writeWorkerReceipt(session, batches, batch, {worker, receipt}, inputs,
                               inputs.singleWorkerResend);
        }
    });
}

void insertWorkerReceipts(payroll::PayrollSession& session, const SentBatches& batches,
                          const Row& batch, const std::vector<WorkerReceipt>& receipts,
                          const ReceiptInputs& inputs) {
    if (receipts.empty()) return;
    session.runWrite([&](soci::session&) {
        for (const WorkerReceipt& receipt : receipts) {
            writeWorkerReceipt(session, batches, batch, receipt, inputs, false);
        }
    });
}

}  // namespace screens
