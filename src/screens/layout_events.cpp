/*
 * Checks an event choice against the configured layout by looking up its code in the event table.
 */
#include "screens/layout_events.h"

#include "esocial/model/event_kinds.h"
#include "esocial/model/versions.h"

namespace screens {

bool layoutHasEvent(const esocial::TeSocialComponent& component, std::string_view event) {
    // Cuts "S-2230-Férias" to "S-2230", the form the table holds; a shorter name is compared
    // whole.
    const std::string_view code = event.substr(0, 6);
    for (const esocial::EventKindInfo& info : esocial::eventTable()) {
        if (info.code == code) return component.LayoutPublishes(info.kind);
    }
    return true;
}

std::string notInLayoutHint(const esocial::TeSocialComponent& component) {
    return "O leiaute configurado (" +
           std::string(esocial::versionName(component.Configuracoes.Geral.VersaoDF)) +
           ") não tem este evento.";
}

}  // namespace screens
