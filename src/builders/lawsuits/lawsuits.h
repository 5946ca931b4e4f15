#pragma once

#include "builders/builder.h"

namespace builders {

// The labour-lawsuit events of a pending lawsuit, keyed by its number in court: S-2500 with the
// lawsuit, the recognised contract and amounts, S-2501 with the taxes due on what was paid.
void MontarS2500(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
void MontarS2501(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
