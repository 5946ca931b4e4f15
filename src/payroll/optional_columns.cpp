#include "payroll/optional_columns.h"

#include "payroll/records.h"

namespace payroll {

bool statementRuns(PayrollSession& session, const std::string& sql) {
    try {
        Query(session, sql).first();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string optionalColumn(PayrollSession& session, std::string_view table,
                           std::string_view column) {
    const std::string name(column);
    const bool present =
        statementRuns(session, "SELECT " + name + " FROM " + std::string(table) + " WHERE 0 = 1");
    return present ? name : "NULL AS " + name;
}

}  // namespace payroll
