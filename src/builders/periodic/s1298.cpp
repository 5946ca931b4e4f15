/*
 * Adds one S-1298 event made of just the header and the period; it reads nothing from the payroll
 * itself.
 */
#include "builders/header_groups.h"
#include "builders/periodic/closing_period.h"
#include "builders/periodic/periodic.h"

namespace builders {

void MontarS1298(BuildContext& context, payroll::PayrollSession& /*session*/,
                 esocial::TEventos& eventos) {
    auto& event = eventos.Periodicos.S1298.Add();
    fillHeader(event, context);
    fillPeriod(event.ideEvento, context.period);
}

}  // namespace builders
