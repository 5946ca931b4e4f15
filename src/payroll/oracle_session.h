#pragma once

#include <string>
#include <vector>

namespace payroll {

class PayrollSession;

// The statements that set an Oracle session's language and date format. The language follows
// the workstation: American when its long name of the first month is "January", else Portuguese.
std::vector<std::string> oracleSessionStatements(const std::string& firstMonthLongName);

// The workstation's long name of the first month, in the user's locale.
std::string localFirstMonthLongName();

// Prepares an Oracle session in one transaction. A failure is rolled back and ignored: the
// session then keeps the server's defaults. Returns whether the preparation was committed.
bool prepareOracleSession(PayrollSession& session, const std::string& firstMonthLongName);

}  // namespace payroll
