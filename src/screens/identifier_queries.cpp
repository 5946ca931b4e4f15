/*
 * Asks the service for event identifiers and turns its answer into display lines. The query's kind
 * selects the component call and decides which query fields are read; the others are ignored. The
 * component keeps the answer, so consultIdentifiers reads it only after the call has succeeded.
 * The event choices come from the document layer's event table, filtered by group.
 */
#include "screens/identifier_queries.h"

#include "esocial/model/event_kinds.h"
#include "screens/answer_lines.h"

namespace screens {

namespace {

bool consult(esocial::TeSocialComponent& component, const IdentifierQuery& query) {
    switch (query.kind) {
        case IdentifierQueryKind::Employer:
            return component.ConsultIdentifiersByEmployer(query.inscription, query.event,
                                                          query.period);
        case IdentifierQueryKind::Table:
            return component.ConsultIdentifiersByTable(query.inscription, query.event,
                                                       query.tableKey, query.start, query.end);
        case IdentifierQueryKind::Worker:
            return component.ConsultIdentifiersByWorker(query.inscription, query.cpf, query.start,
                                                        query.end);
    }
    // Reached only by a value outside the three kinds, which then counts as a query that did not
    // succeed.
    return false;
}

// Four lines are fixed, the moment of the last event adds one when it is set, and each returned
// event adds three: two events with a moment give 11 lines.
std::vector<std::string> identifierSummary(const esocial::TRetConsultaIdentEvt& answer) {
    const esocial::TRetIdentEvtsCollection& found = answer.retornoIdentificadoresEvts;
    std::vector<std::string> lines{
        "", "Código Retorno: " + std::to_string(answer.status.cdResposta),
        "Mensagem: " + answer.status.descResposta,
        "Eventos na Consulta: " + std::to_string(found.qtdeTotEvtsConsulta)};
    if (found.dhUltimoEvtRetornado.isSet()) {
        lines.push_back("Último Evento Retornado: " + shownMoment(found.dhUltimoEvtRetornado));
    }
    for (const esocial::TRetIdentEvtsCollectionItem& item : found.items) {
        lines.insert(lines.end(), {"", " - ID Evento: " + item.id, " - Nr Recibo: " + item.nrRec});
    }
    return lines;
}

}  // namespace

// A worker query matches neither condition, so its list comes back empty; the others keep the
// table's order.
std::vector<esocial::TTipoEvento> identifierQueryEvents(IdentifierQueryKind kind) {
    std::vector<esocial::TTipoEvento> events;
    for (const esocial::EventKindInfo& info : esocial::eventTable()) {
        const bool periodic = info.group == esocial::EventGroup::Periodicos;
        const bool table = info.group == esocial::EventGroup::Iniciais ||
                           info.group == esocial::EventGroup::Tabelas;
        if ((kind == IdentifierQueryKind::Employer && periodic) ||
            (kind == IdentifierQueryKind::Table && table)) {
            events.push_back(info.kind);
        }
    }
    return events;
}

std::optional<ServiceQueryResult> consultIdentifiers(esocial::TeSocialComponent& component,
                                                     const IdentifierQuery& query) {
    if (!consult(component, query)) return std::nullopt;
    const esocial::TConsultaIdentEventos& service = component.WebServices().ConsultaIdentEventos;
    return ServiceQueryResult{service.TextoRetorno,
                              identifierSummary(service.RetConsultaIdentEvt()), false, "Dados"};
}

}  // namespace screens
