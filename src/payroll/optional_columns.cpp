/*
 * Probes the database with statements that select no rows, and turns the outcome into an entry for
 * a SELECT list.
 */
#include "payroll/optional_columns.h"

#include "payroll/records.h"

namespace payroll {

bool statementRuns(PayrollSession& session, const std::string& sql) {
    try {
        Query(session, sql).first();
        return true;
    } catch (const std::exception&) {
        // Every standard exception counts as "does not run", whatever caused it, so callers get no
        // reason.
        return false;
    }
}

std::string optionalColumn(PayrollSession& session, std::string_view table,
                           std::string_view column) {
    const std::string name(column);
    const std::string sql = "SELECT " + name + " FROM " + std::string(table) + " WHERE 0 = 1";
    const bool present = session.remembered(sql, [&] { return statementRuns(session, sql); });
    return present ? name : "NULL AS " + name;
}

}  // namespace payroll
