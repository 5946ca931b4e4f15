#pragma once

#include <string>
#include <string_view>

#include "builders/build_context.h"
#include "payroll/records.h"

namespace builders {

// The rows of a worker table for the current record: `select` (up to the table) followed by
// "WHERE <codeColumn> = :code", limited to the current company through `companyColumn` unless
// the companies are consolidated, then `conditions` (" AND ..."), whose values the caller binds,
// and "ORDER BY `orderBy`" when given. A worker code can exist in two companies: a `select`
// that joins the worker (FOLFUNCI) joins on the code and on the company column alike.
payroll::Query workerQuery(payroll::PayrollSession& session, const BuildContext& context,
                           const std::string& workerCode, std::string_view select,
                           std::string_view codeColumn, std::string_view companyColumn,
                           std::string_view conditions = "", std::string_view orderBy = "");

}  // namespace builders
