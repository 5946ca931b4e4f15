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

// The NLS_LANG the Oracle client is started with: the workstation's language and territory, if it
// names them, with the AL32UTF8 character set, so the client hands the database's text over in
// UTF-8 whatever the database holds.
std::string oracleClientLanguage(const std::string& workstationValue);

// Sets NLS_LANG for the Oracle client of this process, before its first connection.
void useUtf8OracleClient();

// Prepares an Oracle session in one transaction. A failure is rolled back and ignored: the
// session then keeps the server's defaults. Returns whether the preparation was committed.
bool prepareOracleSession(PayrollSession& session, const std::string& firstMonthLongName);

}  // namespace payroll
