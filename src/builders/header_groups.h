#pragma once

#include <string_view>

#include "builders/build_context.h"
#include "esocial/events/event_classes.h"

namespace builders {

// The header groups every built event carries: sequence 0 (a random one is drawn for the Id),
// the employer's own application "1" with version "1.0", and the employer identified by CNPJ
// with the number as entered in the settings (the writer cuts it to the root where it must).
void fillIdeEvento(esocial::TIdeEvento& ideEvento);
// Non-periodic and lawsuit events add a first submission; no builder rectifies.
void fillIdeEvento(esocial::TIdeEvento2& ideEvento);
void fillIdeEmpregador(esocial::TIdeEmpregador& ideEmpregador, const BuildContext& context);

template <typename IdeEvento>
void fillHeader(esocial::TEventoCom<IdeEvento>& event, const BuildContext& context) {
    event.Sequencial = 0;
    fillIdeEvento(event.ideEvento);
    fillIdeEmpregador(event.ideEmpregador, context);
}

// Table events (S-1000 to S-1070) also take their operation from GetTipoOperacao.
void fillTableHeader(esocial::TEventoTabela& event, const BuildContext& context);

// The data of a table event, written in the group of its operation. An exclusion carries only
// the identification group (idePeriodo, ideRubrica, ...) that names what it excludes.
void setOperationData(esocial::TEventoTabela& event, esocial::ValueGroup data,
                      std::string_view identification);

}  // namespace builders
