#pragma once

#include "builders/builder.h"

namespace builders {

// The employer-table events: S-1000 of the current company, S-1020 per company and parameter
// row, S-1010 of a rubric, S-1030 of a job, S-1070 per pending row of a process.
void MontarS1000(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1010(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1020(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1030(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS1070(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
