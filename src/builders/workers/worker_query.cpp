/*
 * Assembles the SELECT for one worker's rows from the caller's pieces and binds the values it adds
 * itself.
 */
#include "builders/workers/worker_query.h"

namespace builders {

payroll::Query workerQuery(payroll::PayrollSession& session, const BuildContext& context,
                           const std::string& workerCode, std::string_view select,
                           std::string_view codeColumn, std::string_view companyColumn,
                           std::string_view conditions, std::string_view orderBy) {
    std::string sql = std::string(select) + " WHERE " + std::string(codeColumn) + " = :code";
    if (!context.consolidated()) sql += " AND " + std::string(companyColumn) + " = :company";
    sql += conditions;
    if (!orderBy.empty()) sql += " ORDER BY " + std::string(orderBy);
    payroll::Query query(session, sql);
    query.bind(workerCode);
    // Bound under the same test that added :company, and after the code, so the caller's own
    // values follow in the order of the SQL text.
    if (!context.consolidated()) query.bind(context.companyCode);
    return query;
}

}  // namespace builders
