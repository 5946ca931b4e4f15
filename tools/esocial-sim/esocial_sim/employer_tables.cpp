/*
 * Derives lookup values for the totalizers by replaying an employer's accepted events of one kind.
 * Nothing is cached: each call reads the events from the store and parses them again. Because they
 * come in order of reception and each result is overwritten as the replay goes on, the last event
 * to supply a value decides.
 */
#include "esocial_sim/employer_tables.h"

#include <functional>

#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

// Calls read with the eSocial element of each of the employer's accepted events of a kind, in
// order of reception.
void forEachEvent(StateStore& store, int environment, const std::string& employerRoot,
                  std::string_view kindCode, const std::function<void(const xmlNode*)>& read) {
    // The parsed tree is freed after each call of read, so read must copy the text it needs and
    // keep no node pointer. Documents that do not parse are skipped.
    for (const AcceptedEvent& event : store.eventsOfEmployer(environment, employerRoot)) {
        if (event.kindCode != kindCode) continue;
        if (const auto parsed = parseDocument(event.document)) {
            read(xmlDocGetRootElement(parsed.get()));
        }
    }
}

}  // namespace

std::string latestValue(StateStore& store, int environment, const std::string& employerRoot,
                        std::string_view kindCode, std::string_view element) {
    std::string value;
    forEachEvent(store, environment, employerRoot, kindCode, [&](const xmlNode* root) {
        // Assigned for every event, even when the element is missing, so an older value does not
        // survive a newer event without it.
        value = textAt(descendantElement(root, element), {});
    });
    return value;
}

std::map<std::string, std::string> rubricIncidences(StateStore& store, int environment,
                                                    const std::string& employerRoot) {
    std::map<std::string, std::string> incidences;
    forEachEvent(store, environment, employerRoot, "S-1010", [&](const xmlNode* root) {
        const xmlNode* rubric = descendantElement(root, "ideRubrica");
        const std::string incidence = textAt(descendantElement(root, "codIncCP"), {});
        // An event without codIncCP changes nothing here, and the rubric keeps the incidence of an
        // earlier event.
        if (rubric != nullptr && !incidence.empty()) {
            incidences[textAt(rubric, {"codRubr"}) + ";" + textAt(rubric, {"ideTabRubr"})] =
                incidence;
        }
    });
    return incidences;
}

std::map<std::string, LotacaoCodes> lotacaoCodes(StateStore& store, int environment,
                                                 const std::string& employerRoot) {
    std::map<std::string, LotacaoCodes> codes;
    forEachEvent(store, environment, employerRoot, "S-1020", [&](const xmlNode* root) {
        const xmlNode* lotacao = descendantElement(root, "ideLotacao");
        const xmlNode* taxes = descendantElement(root, "fpasLotacao");
        if (lotacao != nullptr && taxes != nullptr) {
            // Both codes are replaced together, so a pair never mixes values from two events.
            codes[textAt(lotacao, {"codLotacao"})] = {textAt(taxes, {"fpas"}),
                                                      textAt(taxes, {"codTercs"})};
        }
    });
    return codes;
}

}  // namespace esocial_sim
