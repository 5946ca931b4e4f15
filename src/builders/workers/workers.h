#pragma once

#include "builders/builder.h"

namespace builders {

// The worker-lifecycle events keyed on the worker code of the current row.

// S-2230 of a leave movement of FOLTROCA (departure or return on the date of the row's text),
// and S-2230 of a pending vacation of FOLFERIA (start and end in one event).
void MontarS2230(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS2230Ferias(BuildContext& context, payroll::PayrollSession& session,
                       esocial::TEventos& eventos);

// S-2298 of a reinstatement of FOLREINTEGRACAO.
void MontarS2298(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
// S-2299 of a termination of FOLRESCI, with its severance items as paid rubrics.
void MontarS2299(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
