/*
 * Tests the session's connection and opens it again only when the test finds it gone.
 */
#include "payroll/connection_check.h"

#include "payroll/payroll_session.h"

namespace payroll {

bool connectionLost(PayrollSession& session) { return !session.sql().is_connected(); }

void reconnectWhenLost(PayrollSession& session) {
    if (connectionLost(session)) session.sql().reconnect();
}

}  // namespace payroll
