#pragma once

#include "builders/builder.h"

namespace builders {

// The worker events: S-2200 admission of a worker, S-2205 change of the registration data and
// S-2206 change of the contract, both dated by the description of the grid row.
void MontarS2200(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS2205(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS2206(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
