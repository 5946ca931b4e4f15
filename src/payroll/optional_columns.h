#pragma once

#include <string>
#include <string_view>

#include "payroll/payroll_session.h"

namespace payroll {

// Whether a statement runs on the session's database (a table or a column it names exists).
bool statementRuns(PayrollSession& session, const std::string& sql);

// A column that later payroll versions added to a table, for a SELECT list: its name where the
// table has it, otherwise NULL under its name, so that the record reads it as empty.
std::string optionalColumn(PayrollSession& session, std::string_view table,
                           std::string_view column);

}  // namespace payroll
