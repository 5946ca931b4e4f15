#pragma once

#include <string>
#include <utility>
#include <vector>

#include "payroll/payroll_session.h"

namespace test_support {

// One row of a payroll table for a fixture: column name and value as text, converted by the
// column's type ("12" for integers, "2014-01-31" for dates, "1.50" for decimals). Columns not
// given, and empty values of columns other than text, are NULL.
using PayrollRow = std::vector<std::pair<std::string, std::string>>;

// Creates the payroll tables in the session's database, in the dialect of its provider.
void createPayrollTables(payroll::PayrollSession& session);

// Inserts the row into the table, in a transaction of its own.
void insertRow(payroll::PayrollSession& session, const std::string& table, const PayrollRow& row);

// Pending rubrics "001", "002", ... named "RUBRICA 001", ..., with the eSocial nature they need.
void insertPendingRubrics(payroll::PayrollSession& session, int count);

}  // namespace test_support
