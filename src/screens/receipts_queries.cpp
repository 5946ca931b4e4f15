/*
 * Holds the reads and writes behind the receipts: the log row's receipt, the flag on the record's
 * source row, the workers' receipts of a block and the closing of the outbox entry.
 * recordBatchReceipts runs them in one transaction, so an exception from any step undoes the
 * others. The source row is found through the receiptMarkings table, and marking, unmarking and
 * reading the flag share one builder of conditions, so the three agree on which rows belong to a
 * record.
 */
#include "screens/receipts_queries.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "builders/conversions.h"
#include "payroll/bulk_insert.h"
#include "payroll/outbox.h"
#include "payroll/payroll_schema.h"
#include "payroll/records.h"
#include "screens/exclusion_release.h"
#include "screens/receipts.h"

namespace screens {

namespace {

using Row = SentBatches::Row;

// Empty text is not a number here, so a true result means std::stoi has at least one digit to
// read.
bool digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Company, event, key, protocol and sequence together pick the log row. The binds follow the order
// of the placeholders, with the new receipt first.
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
    // No matching row means there is nowhere to keep the receipt. Throwing inside the transaction
    // keeps the later steps from marking a record whose receipt was not saved.
    if (updated == 0) throw ProtocolNotLogged(batch[SentBatches::Protocol]);
}

// The statement on the record's source rows: "UPDATE table SET flag = 1" or a SELECT of the
// flag, with the conditions that make them the record's own rows. None when the log row's
// detail does not tell them.
std::optional<payroll::Query> onSourceRows(payroll::PayrollSession& session,
                                           const ReceiptMarking& marking, const std::string& head,
                                           const std::string& code, const std::string& detail,
                                           const ReceiptInputs& inputs) {
    std::optional<std::tm> date;
    if (marking.detail == MarkedDetail::Date) {
        // Without the date the log row was written with, no row is known to be this one.
        date = keptDate(detail);
        if (!date) return std::nullopt;
    }
    // The company condition falls away for a table shared by the companies, or when a group
    // marking meets consolidation flag "S".
    const bool byCompany =
        !marking.companyColumn.empty() && !(marking.wholeGroup && inputs.consolidationFlag == "S");
    // For S-2205 with detail "050324" and flag "N" the result is WHERE AF_COD = :code AND AF_EMP =
    // :company AND AF_REG = 'S-2205' AND AF_DAT = :detail. Table and column names come from the
    // constants of receiptMarkings; the key, company and detail are bound.
    std::string sql = head + " WHERE " + std::string(marking.keyColumn) + " = :code";
    if (byCompany) sql += " AND " + std::string(marking.companyColumn) + " = :company";
    if (!marking.condition.empty()) sql += " AND " + std::string(marking.condition);
    // A Text marking with an empty detail gets no detail condition and reaches any row of the key.
    const bool byDetail = date || (marking.detail == MarkedDetail::Text && !detail.empty());
    if (byDetail) sql += " AND " + std::string(marking.detailColumn) + " = :detail";
    payroll::Query query(session, sql);
    // The binds repeat the tests used to build the text, in the same order; a condition added
    // above needs its bind at the matching place here.
    query.bind(code);
    if (byCompany) query.bind(inputs.companyCode);
    if (date) {
        query.bind(*date);
    } else if (byDetail) {
        query.bind(detail);
    }
    return query;
}

void markSourceRow(payroll::PayrollSession& session, const SentBatches& batches, const Row& batch,
                   const ReceiptInputs& inputs) {
    const ReceiptMarking* marking = receiptMarking(batches.event());
    // Not every event has a source row to mark; for those the receipt alone is recorded.
    if (marking == nullptr) return;
    auto update = onSourceRows(session, *marking,
                               "UPDATE " + std::string(marking->table) + " SET " +
                                   std::string(marking->flagColumn) + " = 1",
                               batch[SentBatches::Key], batch[SentBatches::FirstCode], inputs);
    // How many rows were updated is not checked: unlike the log row, a source row that is not
    // found does not stop the recording.
    if (update) update->execute();
}

// Writes the workers' receipts of a block that are not kept yet in one statement; a receipt
// already kept is replaced when asked to (a single-worker resend), else left.
void writeWorkerReceipts(payroll::PayrollSession& session, const SentBatches& batches,
                         const Row& batch, const std::vector<WorkerReceipt>& receipts,
                         const ReceiptInputs& inputs, bool replace) {
    if (receipts.empty()) return;
    // An insert that fails would end a PostgreSQL transaction: look first.
    std::set<std::string> kept;
    // Collects the workers already recorded for this company, event and key, whichever protocol
    // gave them their receipt.
    for (const auto& [worker, receipt] : keptWorkerReceipts(
             session, inputs.companyCode, batches.event(), batch[SentBatches::Key])) {
        kept.insert(worker);
    }
    payroll::BulkInsert insert(
        session.sql(), payroll::payrollTable("FOLESOCIAL_PROTOCOL_DET"),
        {"PD_EMP", "PD_REG", "PD_COD", "PD_FUN", "PD_PROTOCOL", "PD_RECIBO"});
    for (const WorkerReceipt& worker : receipts) {
        // insert tells in one step whether the worker is new and remembers it, so a worker who
        // appears twice in the list is inserted once.
        if (kept.insert(worker.worker).second) {
            insert.beginRow();
            insert.set("PD_EMP", inputs.companyCode);
            insert.set("PD_REG", batches.event());
            insert.set("PD_COD", batch[SentBatches::Key]);
            insert.set("PD_FUN", worker.worker);
            insert.set("PD_PROTOCOL", batch[SentBatches::Protocol]);
            insert.set("PD_RECIBO", worker.receipt);
            // A kept receipt is changed together with its protocol, so the two go on naming the
            // same send.
            insert.endRow();
        } else if (replace) {
            payroll::Query(session,
                           "UPDATE FOLESOCIAL_PROTOCOL_DET SET PD_RECIBO = :receipt, PD_PROTOCOL = "
                           ":protocol WHERE PD_EMP = :company AND PD_REG = :event AND PD_COD = "
                           ":code AND PD_FUN = :worker")
                .bind(worker.receipt)
                .bind(batch[SentBatches::Protocol])
                .bind(inputs.companyCode)
                .bind(batches.event())
                .bind(batch[SentBatches::Key])
                .bind(worker.worker)
                .execute();
        }
    }
    // Also reached when each worker was kept already and no row was begun.
    insert.finish();
}

}  // namespace

// A type of its own lets RecordReceipts show this message and go on, while other failures end its
// search.
ProtocolNotLogged::ProtocolNotLogged(const std::string& protocol)
    : std::runtime_error("O protocolo " + protocol +
                         " não consta dos envios registrados: o recibo não foi gravado.") {}

// The pointer leads into the constant table, so it stays valid for the whole run and nobody frees
// it.
const ReceiptMarking* receiptMarking(std::string_view event) {
    const auto found =
        std::find_if(receiptMarkings.begin(), receiptMarkings.end(),
                     [&](const ReceiptMarking& marking) { return marking.event == event; });
    return found == receiptMarkings.end() ? nullptr : &*found;
}

std::map<std::string, std::string> keptWorkerReceipts(payroll::PayrollSession& session,
                                                      const std::string& companyCode,
                                                      const std::string& event,
                                                      const std::string& periodCode) {
    std::map<std::string, std::string> receipts;
    for (const payroll::Record& row :
         payroll::Query(session,
                        "SELECT PD_FUN, PD_RECIBO FROM FOLESOCIAL_PROTOCOL_DET WHERE PD_EMP = "
                        ":company AND PD_REG = :event AND PD_COD = :code")
             .bind(companyCode)
             .bind(event)
             .bind(periodCode)
             .records()) {
        // The worker code is trimmed to serve as the key. emplace keeps the first row if two give
        // the same worker.
        receipts.emplace(builders::trimmed(row.text("PD_FUN")), row.text("PD_RECIBO"));
    }
    return receipts;
}

// False covers three cases: the event marks no row, the detail holds no readable date, or none of
// the rows found has the flag at 1.
bool sourceRowMarked(payroll::PayrollSession& session, std::string_view event,
                     const std::string& code, const std::string& detail,
                     const ReceiptInputs& inputs) {
    const ReceiptMarking* marking = receiptMarking(event);
    if (marking == nullptr) return false;
    auto select = onSourceRows(
        session, *marking,
        "SELECT " + std::string(marking->flagColumn) + " AS F FROM " + std::string(marking->table),
        code, detail, inputs);
    if (!select) return false;
    for (const payroll::Record& row : select->records()) {
        // One flagged row is enough, even when the conditions match several.
        if (row.text("F") == "1") return true;
    }
    return false;
}

// Undoes markSourceRow: the same rows, found by the same conditions, get 0 instead of 1. It opens
// no transaction itself.
void unmarkSourceRow(payroll::PayrollSession& session, std::string_view event,
                     const std::string& code, const std::string& detail,
                     const ReceiptInputs& inputs) {
    const ReceiptMarking* marking = receiptMarking(event);
    if (marking == nullptr) return;
    auto update = onSourceRows(session, *marking,
                               "UPDATE " + std::string(marking->table) + " SET " +
                                   std::string(marking->flagColumn) + " = 0",
                               code, detail, inputs);
    if (update) update->execute();
}

// Reads the two forms a log row may hold, "ddmmyy" and "dd/mm/yyyy"; other text, including empty
// text, gives none. The length and digit tests come before the conversions, so std::stoi has only
// digits to read.
std::optional<std::tm> keptDate(const std::string& text) {
    std::tm date{};
    if (text.size() == 6 && digits(text)) {
        date.tm_mday = std::stoi(text.substr(0, 2));
        date.tm_mon = std::stoi(text.substr(2, 2)) - 1;
        const int year = std::stoi(text.substr(4, 2));
        // Two-digit years below 70 belong to the 2000s: "050324" gives tm_year 124, the year 2024,
        // and "050385" gives 85, the year 1985.
        date.tm_year = year < 70 ? year + 100 : year;
    } else if (text.size() == 10 && text[2] == '/' && text[5] == '/' && digits(text.substr(0, 2)) &&
               digits(text.substr(3, 2)) && digits(text.substr(6))) {
        date.tm_mday = std::stoi(text.substr(0, 2));
        date.tm_mon = std::stoi(text.substr(3, 2)) - 1;
        date.tm_year = std::stoi(text.substr(6, 4)) - 1900;
    } else {
        return std::nullopt;
    }
    // tm_mon is already counted from 0, so month "00" arrives as -1 and "13" as 12, and both are
    // refused.
    if (date.tm_mday < 1 || date.tm_mday > 31 || date.tm_mon < 0 || date.tm_mon > 11)
        return std::nullopt;
    return date;
}

void recordBatchReceipts(payroll::PayrollSession& session, const SentBatches& batches,
                         const Row& batch, const std::vector<WorkerReceipt>& receipts,
                         const ReceiptInputs& inputs, std::optional<std::string_view> closing,
                         ReceiptScope scope) {
    payroll::Outbox outbox(session);
    // With ProtocolRowOnly just the log row and the outbox entry are written.
    const bool marksRecord = scope == ReceiptScope::Record;
    session.runWrite([&](soci::session&) {
        // With no receipt the log row is left alone, but the batch can still be closed below, as
        // refused.
        if (!receipts.empty()) {
            // Comes first because it throws when the log row is missing. The row has room for one
            // receipt, so an answer with several events leaves its last one there.
            updateReceipt(session, batches, batch, receipts.back().receipt, inputs);
            // A block has no source row of its own; its receipts are kept per worker instead.
            if (marksRecord && !batches.isBlockEvent()) {
                markSourceRow(session, batches, batch, inputs);
            }
            // An accepted exclusion lets the event it excluded go again.
            if (marksRecord && batches.event() == "S-3000") {
                releaseExcludedEvents(session, batch[SentBatches::Protocol], inputs);
            }
        }
        std::vector<WorkerReceipt> workers;
        for (const WorkerReceipt& receipt : receipts) {
            // An empty worker is the sign of a record's event, which has no place in the workers'
            // table.
            if (marksRecord && !receipt.worker.empty()) workers.push_back(receipt);
        }
        writeWorkerReceipts(session, batches, batch, workers, inputs, inputs.singleWorkerResend);
        // Done inside this transaction, so the batch cannot leave the outbox unless its receipts
        // are kept as well. Without a closing state it stays open for another search.
        if (closing) outbox.closeInTransaction(batch[SentBatches::Protocol], *closing);
    });
}

// Used when an answer is only being shown. It opens its own transaction and passes false for
// replace, so a receipt already kept stays as it is even on a single-worker resend.
void insertWorkerReceipts(payroll::PayrollSession& session, const SentBatches& batches,
                          const Row& batch, const std::vector<WorkerReceipt>& receipts,
                          const ReceiptInputs& inputs) {
    if (receipts.empty()) return;
    session.runWrite([&](soci::session&) {
        writeWorkerReceipts(session, batches, batch, receipts, inputs, false);
    });
}

}  // namespace screens
