#pragma once

#include <map>
#include <string>

#include "payroll/payroll_session.h"

namespace test_support {

// Creates the payroll tables and a handful of rows of two companies, "001" and "002", whose
// pending counts are known: pendingCountsOf001 with consolidation "N" and pendingCountsOfAll
// with consolidation "S", by event.
void createCounterFixture(payroll::PayrollSession& session);

const std::map<std::string, long long>& pendingCountsOf001();
const std::map<std::string, long long>& pendingCountsOfAll();

}  // namespace test_support
