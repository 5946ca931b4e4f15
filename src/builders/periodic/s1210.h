#pragma once

#include "builders/builder.h"

namespace builders {

// S-1210 of each worker of the current block: the net value of the worker's payroll of the
// competence paid on the payment date, the 13th salary paid in the year of its payment date, and
// from layout S-1.2 on the alimony and the health plan deducted in that payroll. The payments go
// by the month they were paid in, one event per month, each event carrying the worker's code. A
// worker missing from the payroll stops the block, a worker whose payments cannot go as the
// payroll holds them is left out alone (BuildIncomplete); the events built stay.
void MontarS1210(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
