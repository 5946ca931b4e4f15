#pragma once

#include "builders/builder.h"

namespace builders {

// The health and safety events of one record each, found again from the worker code and the
// date in the text of the current row.

// S-2210 communication of a work accident (CAT) of FOLACIDENTE; nothing under the 2.x layouts.
void MontarS2210(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
// S-2221 toxicological exam of a professional driver of FOLTOXICOLOGICO.
void MontarS2221(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);
// S-2240 working conditions of the worker of the record key: the harmful agents, protective
// equipment and responsible professionals of the worker's role (FOLFUNCA_FATOR, FOLFUNCA_EPI,
// FOLFUNCA_RESP). The event's Origem is the worker code.
void MontarS2240(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos);

}  // namespace builders
