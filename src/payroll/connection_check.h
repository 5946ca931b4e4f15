#pragma once

namespace payroll {

class PayrollSession;

// Whether the session's connection to the database is gone: the server ended it or the network
// dropped it. Asks the server where the provider can.
bool connectionLost(PayrollSession& session);

// Connects again when the connection is gone, so that the next action after a lost connection
// works; throws the database error when it cannot.
void reconnectWhenLost(PayrollSession& session);

}  // namespace payroll
