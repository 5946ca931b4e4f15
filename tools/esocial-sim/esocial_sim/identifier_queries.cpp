/*
 * Answers the identifier queries in two steps. matchingEvents takes the employer's events from the
 * store and drops those that do not meet the criteria of the query; identifierQueryAnswer turns
 * what is left into one page and a total. Neither step changes an event.
 */
#include "esocial_sim/identifier_queries.h"

#include <algorithm>

#include "esocial_sim/event_facts.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

// Reception moments compare as text to the second ("2025-04-03T18:00:28").
bool withinInterval(const AcceptedEvent& event, const std::string& from, const std::string& to) {
    // The first 19 characters end at the seconds, so a fraction or zone after them is ignored:
    // 18:00:28.500 still falls within an interval that ends at 18:00:28.
    const std::string moment = event.receivedAt.substr(0, 19);
    // Both ends are included, and an empty bound leaves its side open.
    return (from.empty() || moment >= from.substr(0, 19)) &&
           (to.empty() || moment <= to.substr(0, 19));
}

bool matches(Operation query, const xmlNode* criteria, const AcceptedEvent& event) {
    switch (query) {
        case Operation::IdentifiersByEmployer:
            return event.kindCode == textAt(criteria, {"tpEvt"}) &&
                   event.period == textAt(criteria, {"perApur"});
        case Operation::IdentifiersByTable:
            // An empty chEvt is a prefix of every key, so it leaves the kind and the interval to
            // decide.
            return event.kindCode == textAt(criteria, {"tpEvt"}) &&
                   event.tableKey.starts_with(textAt(criteria, {"chEvt"})) &&
                   withinInterval(event, textAt(criteria, {"dtIni"}), textAt(criteria, {"dtFim"}));
        case Operation::IdentifiersByWorker:
            return event.workerCpf == textAt(criteria, {"cpfTrab"}) &&
                   withinInterval(event, textAt(criteria, {"dtIni"}), textAt(criteria, {"dtFim"}));
        default: return false;
    }
}

}  // namespace

std::vector<AcceptedEvent> matchingEvents(Operation query, const xmlNode* payload,
                                          StateStore& store) {
    const xmlNode* request = childElement(payload, "consultaIdentificadoresEvts");
    const std::string employer = employerRoot(textAt(request, {"ideEmpregador", "tpInsc"}),
                                              textAt(request, {"ideEmpregador", "nrInsc"}));
    const xmlNode* criteria = childElement(request, "ideEmpregador");
    // The criteria are the next element after ideEmpregador, whatever its name; the loop steps
    // over white space and comments between the two, which libxml2 keeps as sibling nodes.
    criteria = criteria ? criteria->next : nullptr;
    while (criteria != nullptr && criteria->type != XML_ELEMENT_NODE) criteria = criteria->next;

    std::vector<AcceptedEvent> found = store.eventsOfEmployer(std::nullopt, employer);
    // erase_if keeps the order of the remaining events, so the page starts with the first that the
    // store returned.
    std::erase_if(found, [&](const AcceptedEvent& event) {
        return !matches(query, criteria, event);
    });
    return found;
}

std::string identifierQueryAnswer(const std::vector<AcceptedEvent>& found) {
    std::vector<EventIdentifier> page;
    for (std::size_t at = 0; at < found.size() && at < maxIdentifiersPerAnswer; ++at) {
        page.push_back({found[at].id, found[at].receipt, found[at].receivedAt});
    }
    // The total counts all matches, not the page: 120 found give 50 identifiers and a total of
    // 120.
    return identifiersAnswer({201, "Consulta realizada com sucesso.", {}},
                             static_cast<long long>(found.size()), page);
}

}  // namespace esocial_sim
