/*
 * Builds the conference grid that sets each worker's contribution base beside the protocol and
 * receipt kept for the S-1200 of the period. s1200Conference first reads the receipts of the
 * company into a map keyed by worker code, then walks the payroll rows and looks each worker up in
 * it, so the two queries are joined in memory. The headings come from emptyConference, which also
 * serves as the grid before any search. Amounts stay whole numbers of ten-thousandths until they
 * are formatted, so the total is exact.
 */
#include "screens/s1200_conference.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "builders/conversions.h"
#include "payroll/records.h"
#include "screens/amount_text.h"
#include "screens/protocol_log.h"

namespace screens {

namespace {

// Bases and total are added in ten-thousandths, exactly; the grid shows them to the cent.
constexpr int amountPlaces = 4;

struct WorkerReceipt {
    std::string protocol;
    std::string receipt;
};

// The S-1200 protocol and receipt of each worker of the period, read at once.
std::map<std::string, WorkerReceipt> workerReceipts(payroll::PayrollSession& session,
                                                    const std::string& companyCode,
                                                    const std::string& periodCode) {
    // The key is the trimmed worker code, and the lookup trims F_COD the same way; trimming only
    // one side would lose matches on padded columns. emplace keeps the first row read when a
    // worker has several.
    std::map<std::string, WorkerReceipt> receipts;
    payroll::Query query(session,
                         "SELECT PD_FUN, PD_PROTOCOL, PD_RECIBO FROM FOLESOCIAL_PROTOCOL_DET "
                         "WHERE PD_EMP = :company AND PD_REG = :event AND PD_COD = :code");
    query.bind(companyCode).bind(std::string("S-1200")).bind(periodCode);
    for (const payroll::Record& row : query.records()) {
        receipts.emplace(builders::trimmed(row.text("PD_FUN")),
                         WorkerReceipt{row.text("PD_PROTOCOL"), row.text("PD_RECIBO")});
    }
    return receipts;
}

}  // namespace

TextTable emptyConference() {
    return {{"REGISTRO", "BASE", "INSS", "PROTOCOLO", "RECIBO", "STA"}, {}};
}

std::optional<TextTable> s1200Conference(payroll::PayrollSession& session,
                                         const ConferenceInputs& inputs) {
    const std::string& competence = inputs.competence;
    // A competence without a single digit counts as empty, which covers an edit mask left blank
    // such as "  /    ".
    if (std::none_of(competence.begin(), competence.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const bool annual = inputs.kind.starts_with('A');
    // The worker filter is dropped for an annual conference even when the box is filled.
    const bool oneWorker = !annual && !builders::trimmed(inputs.onlyWorker).empty();
    const bool byCompany = inputs.consolidationFlag != "S";
    // The optional conditions add their placeholders in the order year, month, worker, company.
    // The binds below carry no names, so they must follow that order under the same two flags.
    payroll::Query payroll(session, std::string("SELECT F_EMP, F_COD, F_BIN, F_BIA, F_BFG FROM ") +
                                        (annual ? "FOLDECIM" : "FOLMOVIM") +
                                        " WHERE F_ANO = :year AND F_MES = :month" +
                                        (oneWorker ? " AND F_COD = :worker" : "") +
                                        (byCompany ? " AND F_EMP = :company" : "") +
                                        " ORDER BY F_EMP, F_COD");
    // From "03/2024" the year is the four characters from the 4th, "2024", and the month the two
    // from the 1st, "03". The 13th salary is looked up as month "13" whatever month was typed.
    payroll.bind(builders::characterRange(competence, 4, 4))
        .bind(annual ? std::string("13") : builders::characterRange(competence, 1, 2));
    if (oneWorker) payroll.bind(builders::trimmed(inputs.onlyWorker));
    if (byCompany) payroll.bind(inputs.companyCode);

    const auto receipts =
        workerReceipts(session, inputs.companyCode, periodLogCode(competence, annual));
    TextTable grid = emptyConference();
    std::int64_t total = 0;
    for (const payroll::Record& row : payroll.records()) {
        const esocial::Decimal inss = builders::decimalOf(row, "F_BIN", amountPlaces);
        const esocial::Decimal fgts = builders::decimalOf(row, "F_BFG", amountPlaces);
        // A worker is left out only when both bases are zero or negative.
        if (inss.units() <= 0 && fgts.units() <= 0) continue;
        // F_BIA counts only beside a positive F_BIN: 1000.00 and 200.50 give 10000000 + 2005000 =
        // 12005000 units, shown as 1,200.50, and F_BFG is ignored.
        const std::int64_t base =
            inss.units() > 0
                ? inss.units() + builders::decimalOf(row, "F_BIA", amountPlaces).units()
                : fgts.units();
        total += base;
        const auto sent = receipts.find(builders::trimmed(row.text("F_COD")));
        // Declared outside the conditional so that the reference below has an object to refer to
        // for a worker without a receipt.
        const WorkerReceipt none;
        const WorkerReceipt& receipt = sent == receipts.end() ? none : sent->second;
        grid.rows.push_back({row.text("F_COD"), groupedAmount(esocial::Decimal(base, amountPlaces)),
                             "", receipt.protocol, receipt.receipt, ""});
    }
    // Added even when no worker had a base, so a search that ran can be told from one that
    // returned nothing.
    grid.rows.push_back(
        {"TOTAL", groupedAmount(esocial::Decimal(total, amountPlaces)), "", "", "", ""});
    return grid;
}

}  // namespace screens
