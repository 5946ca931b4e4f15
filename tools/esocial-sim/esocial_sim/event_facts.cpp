/*
 * Reads an event's XML once into a flat EventFacts, so that the checks, the rules and the store
 * can work with strings instead of the tree. Values build on each other: the version comes from
 * the namespace, the kind needs the version, and the table and business keys need the kind and the
 * fields read before them. Missing elements do not stop the reading; the checks decide later what
 * is refused.
 */
#include "esocial_sim/event_facts.h"

#include "esocial/esocial_exception.h"
#include "esocial/xml/xml_tree.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

// The tag is whatever follows the last slash, so a namespace ending in "/abc" gives "abc". An
// unknown tag makes versionFromTag throw, which becomes an empty version here and a 403 in
// EventChecker::checkEvent.
std::optional<esocial::TVersaoeSocial> versionOfNamespace(std::string_view uri) {
    const auto slash = uri.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    try {
        return esocial::versionFromTag(uri.substr(slash + 1));
    } catch (const esocial::EeSocialException&) {
        return std::nullopt;
    }
}

// The leaves of the identification group of a table event (ideRubrica, idePeriodo, ...),
// joined by ";".
std::string tableKeyOf(const xmlNode* event) {
    // An S-1010 whose ideRubrica holds codRubr 1000, ideTabRubr T1 and iniValid 2024-01 gives
    // "1000;T1;2024-01", with fimValid as a fourth field when present. rubricsInTable splits the
    // key again by position, so the separator and field order must stay in step with it.
    for (std::string_view operation : {"inclusao", "alteracao", "exclusao"}) {
        const xmlNode* group = firstChildElement(descendantElement(event, operation));
        if (group == nullptr) continue;
        std::string key;
        for (const xmlNode* leaf = firstChildElement(group); leaf != nullptr; leaf = leaf->next) {
            // leaf->next also visits text and comment nodes, hence the type test. Elements with
            // children of their own are left out of the key.
            if (leaf->type != XML_ELEMENT_NODE || firstChildElement(leaf) != nullptr) continue;
            if (!key.empty()) key += ';';
            key += textAt(leaf, {});
        }
        return key;
    }
    return {};
}

std::string firstText(const xmlNode* event, std::initializer_list<std::string_view> names) {
    // The order of names decides, not the order in the document, and the first element found ends
    // the search even if its text is empty.
    for (std::string_view name : names) {
        if (const xmlNode* found = descendantElement(event, name)) return textAt(found, {});
    }
    return {};
}

std::string businessKeyOf(const xmlNode* event, const EventFacts& facts) {
    switch (batchGroupOf(facts.kind)) {
        case 1:
            // Relies on tableKey, workerCpf, period and indApuracao being filled in already. A
            // periodic event without a worker keeps its leading separator, as in ";2024-05;1", and
            // periodOpen builds that same form to find closings.
            return facts.tableKey;
        case 3:
            return facts.workerCpf + ';' + facts.period + ';' + facts.indApuracao;
        default:
            break;
    }
    // A group without a matricula falls through to the next. If none has one the key stays empty,
    // and bondsOf then searches by CPF.
    for (std::string_view group : {"ideVinculo", "vinculo", "infoTSVInicio"}) {
        if (std::string registration = textAt(event, {group, "matricula"}); !registration.empty()) {
            return registration;
        }
    }
    return {};
}

}  // namespace

std::string_view EventFacts::kindCode() const { return esocial::eventInfo(kind).code; }

std::string employerRoot(std::string_view inscriptionType, std::string_view number) {
    // An inscription of type 1 such as 12345678000195 becomes 12345678. A number that is already a
    // root stays as it is, because substr stops at the end of the text.
    return std::string(inscriptionType == "1" ? number.substr(0, 8) : number);
}

EventFacts readEventFacts(const xmlNode* root) {
    EventFacts facts;
    const xmlNode* event = firstChildElement(root);
    // Without an event element the defaults are returned; their empty id makes checkEvent refuse
    // the document.
    if (event == nullptr) return facts;
    facts.id = std::string(esocial::attributeValue(event, "Id"));
    facts.rootElement = std::string(localName(event));
    facts.version = versionOfNamespace(namespaceUri(root));
    if (facts.version) facts.kind = esocial::kindOfRootElement(facts.rootElement, *facts.version);

    const std::string environment = textAt(event, {"ideEvento", "tpAmb"});
    // Only "1" selects environment 1; a missing or different value counts as 2.
    facts.environment = environment == "1" ? 1 : 2;
    facts.employerType = textAt(event, {"ideEmpregador", "tpInsc"});
    facts.employerNumber = textAt(event, {"ideEmpregador", "nrInsc"});
    facts.employerRoot = employerRoot(facts.employerType, facts.employerNumber);
    facts.workerCpf = firstText(event, {"cpfTrab", "cpfBenef"});
    facts.period = textAt(event, {"ideEvento", "perApur"});
    facts.indApuracao = textAt(event, {"ideEvento", "indApuracao"});
    // The receipt is kept only for indRetif 2, so a non-empty correctedReceipt is how the rules
    // recognise a rectification.
    if (textAt(event, {"ideEvento", "indRetif"}) == "2") {
        facts.correctedReceipt = textAt(event, {"ideEvento", "nrRecibo"});
    }
    facts.excludedKind = textAt(event, {"infoExclusao", "tpEvento"});
    facts.excludedReceipt = textAt(event, {"infoExclusao", "nrRecEvt"});
    // tableKey has to be set before businessKeyOf runs, since that function returns it for group
    // 1.
    if (facts.isKnownEvent() && batchGroupOf(facts.kind) == 1) facts.tableKey = tableKeyOf(event);
    if (facts.isKnownEvent()) facts.businessKey = businessKeyOf(event, facts);
    return facts;
}

int batchGroupOf(esocial::TTipoEvento kind) {
    switch (esocial::eventInfo(kind).group) {
        case esocial::EventGroup::Iniciais:
        case esocial::EventGroup::Tabelas:
            return 1;
        case esocial::EventGroup::NaoPeriodicos:
            return 2;
        case esocial::EventGroup::Periodicos:
            return 3;
    }
    // Reached only by a group value outside the four cases; 0 equals none of the batch groups 1 to
    // 3.
    return 0;
}

}  // namespace esocial_sim
