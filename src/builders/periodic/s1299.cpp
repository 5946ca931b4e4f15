#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/periodic/closing_period.h"
#include "builders/periodic/periodic.h"
#include "builders/periodic/responsible_person.h"

namespace builders {

void MontarS1299(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const PeriodInputs& period = context.period;
    // Only the 2.x layouts name the person responsible.
    const bool namesResponsible = !esocial::isSLayout(context.version);
    const auto contact =
        namesResponsible ? companyContact(session, context) : std::optional<payroll::Record>();

    auto& event = eventos.Periodicos.S1299.Add();
    fillHeader(event, context);
    fillPeriod(event.ideEvento, period);
    if (namesResponsible) fillResponsiblePerson(event, contact);
    // Layouts without one of these fields (evtPgtos before S-1.1, evtAqProd after 2.x) leave it
    // out when writing.
    esocial::ValueGroup& closing = event.body().group("infoFech");
    closing.set("evtRemun", flagText(true))
        .set("evtPgtos", flagText(!isAnnualKind(period)))
        .set("evtAqProd", flagText(false))
        .set("evtComProd", flagText(false))
        .set("evtContratAvNP", flagText(false));
    if (period.payrollRelief) closing.set("evtInfoComplPer", flagText(*period.payrollRelief));
}

}  // namespace builders
