#pragma once

#include "builders/builder.h"

namespace builders {

// The worker-lifecycle events, keyed on the worker code of the current row.

// S-2200 admission of a worker, S-2205 change of the registration data and S-2206 change of the
// contract, both dated by the description of the grid row.
void MontarS2200(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS2205(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS2206(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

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
