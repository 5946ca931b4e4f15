#pragma once

#include <string>

#include "payroll/status_flags.h"

namespace payroll {

class PayrollSession;

// The statement that counts an event's pending rows; with `byCompany` it takes the company
// code as its one bound parameter.
std::string pendingCountStatement(const StatusFlagRule& rule, bool byCompany);

// Whether the counters and lists of a rule are limited to the current company under the given
// consolidation flag ("N" limits; any other value covers every company).
bool filtersByCompany(const StatusFlagRule& rule, const std::string& consolidationFlag);

// The number of rows pending for an event.
long long countPending(PayrollSession& session, const StatusFlagRule& rule,
                       const std::string& companyCode, const std::string& consolidationFlag);

}  // namespace payroll
