/*
 * Adds one S-1295 event with its header, period and responsible person, and refuses every S-1.x
 * layout.
 */
#include <string>

#include "builders/header_groups.h"
#include "builders/periodic/closing_period.h"
#include "builders/periodic/periodic.h"
#include "builders/periodic/responsible_person.h"

namespace builders {

void MontarS1295(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    // The S-1.x layouts dropped the totalisation in contingency.
    if (esocial::isSLayout(context.version)) {
        throw BuildRefused("O evento S-1295 não existe no leiaute " +
                           std::string(esocial::versionName(context.version)) + ".");
    }
    // The contact is read before the event is added, so a query that throws leaves no partial
    // event in the list.
    const auto contact = companyContact(session, context);

    auto& event = eventos.Periodicos.S1295.Add();
    fillHeader(event, context);
    fillPeriod(event.ideEvento, context.period);
    fillResponsiblePerson(event, contact);
}

}  // namespace builders
