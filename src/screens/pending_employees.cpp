/*
 * Finds active workers whose admission has no logged receipt and lays them out as text lines or as
 * a table. searchPendingEmployees reads the workers and then the admitted codes with one statement
 * each and takes the difference in memory, so no query runs per worker. Its callbacks let a panel
 * follow the loop and stop it between two workers; a stopped search returns what it had found so
 * far.
 */
#include "screens/pending_employees.h"

#include <algorithm>
#include <set>

#include "builders/conversions.h"
#include "payroll/records.h"
#include "screens/protocol_log.h"

namespace screens {

namespace {

constexpr std::size_t nameWidth = 40;

// The workers whose admission the company logged with a receipt.
std::set<std::string, std::less<>> admittedWorkers(payroll::PayrollSession& session,
                                                   const std::string& companyCode) {
    payroll::Query log(session, std::string("SELECT PR_COD, PR_RECIBO FROM FOLESOCIAL_PROTOCOL "
                                            "WHERE PR_EMP = :company AND PR_REG = :event AND ") +
                                    std::string(notTrialRow));
    log.bind(companyCode).bind(std::string("S-2200"));
    std::set<std::string, std::less<>> admitted;
    for (const payroll::Record& row : log.records()) {
        // One row with a receipt is enough, however many the worker has; a blank receipt does not
        // count.
        if (!builders::trimmed(row.text("PR_RECIBO")).empty()) {
            // Stored trimmed because the search trims FP_COD too; padding on one side alone would
            // make an admitted worker look pending.
            admitted.insert(builders::trimmed(row.text("PR_COD")));
        }
    }
    return admitted;
}

std::vector<payroll::Record> activeWorkers(payroll::PayrollSession& session,
                                           const std::string& companyCode,
                                           const std::string& consolidationFlag) {
    const bool byCompany = consolidationFlag == "N";
    // C_AT is tested for NULL separately because NULL <> 1 is not true in SQL, and those workers
    // would drop out.
    payroll::Query workers(session, std::string("SELECT FP_COD, FP_NOM, F_DE FROM FOLFUNCI"
                                                " INNER JOIN FOLFUNCA ON F_CO = FP_FUN"
                                                " INNER JOIN FOLCONDI ON C_CO = FP_CON"
                                                " WHERE FP_CAT IN (:employee, :apprentice)"
                                                " AND (C_AT IS NULL OR C_AT <> :excluding)") +
                                        (byCompany ? " AND FP_EMP = :company" : "") +
                                        " ORDER BY FP_EMP, FP_NOM, FP_COD");
    workers.bind(std::string("101")).bind(std::string("103")).bind(1);
    if (byCompany) workers.bind(companyCode);
    return workers.records();
}

}  // namespace

std::string pendingEmployeeLine(const PendingEmployee& employee) {
    std::string name = builders::firstCharacters(employee.name, nameWidth);
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "José" has 5 bytes but 4
    // characters and gets 36 blanks. The unsigned subtraction below relies on the name having been
    // cut to at most 40.
    const auto characters = static_cast<std::size_t>(
        std::count_if(name.begin(), name.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    name.append(nameWidth - characters, ' ');
    return employee.code + "  " + name + "  " + employee.role;
}

TextTable pendingEmployeesTable(const std::vector<PendingEmployee>& employees) {
    TextTable table{{"CÓD", "NOME", "FUNÇÃO"}, {}};
    for (const PendingEmployee& employee : employees) {
        table.rows.push_back({builders::trimmed(employee.code), builders::trimmed(employee.name),
                              builders::trimmed(employee.role)});
    }
    return table;
}

std::vector<PendingEmployee> searchPendingEmployees(payroll::PayrollSession& session,
                                                    const std::string& companyCode,
                                                    const std::string& consolidationFlag,
                                                    const PendingEmployeesProgress& progress) {
    const std::vector<payroll::Record> workers =
        activeWorkers(session, companyCode, consolidationFlag);
    const auto admitted = admittedWorkers(session, companyCode);
    if (progress.started) progress.started(workers.size());
    std::vector<PendingEmployee> pending;
    for (const payroll::Record& worker : workers) {
        // Asked before advanced, so a closed panel gets no further progress calls.
        if (progress.goOn && !progress.goOn()) break;
        if (progress.advanced) progress.advanced();
        if (admitted.contains(builders::trimmed(worker.text("FP_COD")))) continue;
        pending.push_back({worker.text("FP_COD"), worker.text("FP_NOM"), worker.text("F_DE")});
        // The reference points into the vector and may dangle after the next push_back; a callback
        // must copy what it keeps.
        if (progress.found) progress.found(pending.back());
    }
    return pending;
}

}  // namespace screens
