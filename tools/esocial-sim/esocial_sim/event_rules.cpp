/*
 * Checks an event against what the employer has sent before, through a table of rule functions
 * that share one signature. Each rule first decides whether it concerns the event, then queries
 * the store and returns either nothing or the Broken that describes the refusal.
 * applyBusinessRules runs the table in order and turns the first Broken into the event's Status,
 * so at most one broken rule is reported. The rules only read the store; recordForRules makes the
 * one change, which later exclusion and rectification checks look up. Dates and months are
 * compared as text, which works because they are written year first with fixed widths.
 */
#include "esocial_sim/event_rules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

using esocial::TTipoEvento;

// What a rule sees: the event, what was read of it, and what the service accepted before.
struct RuleInput {
    // RuleInput only borrows: the facts, the parsed tree behind event and the store must all
    // outlive the run of the rules.
    const EventFacts& facts;
    const xmlNode* event;  // evtRemun, evtAdmissao, ...
    StateStore& store;
};

// The refusal of a rule: the event's answer code, the occurrence's code, the layout's name of
// the rule and what the clerk reads.
struct Broken {
    int eventCode;
    int occurrenceCode;
    std::string rule;
    std::string text;
    std::string location;
};

using Verdict = std::optional<Broken>;
using Rule = Verdict (*)(const RuleInput&);

// Answer codes of an event: content error, and a precedence the sender did not follow.
constexpr int contentError = 401;
// applyBusinessRules also picks the description by comparing with this value; any other event code
// gets the content error text.
constexpr int precedenceError = 407;

const std::vector<std::string_view> bondKinds{"S-2200", "S-2300"};

bool isPeriodic(const EventFacts& facts) { return batchGroupOf(facts.kind) == 3; }
// Opening and closing a period are periodic events themselves, so the rules on duplicates and
// closed periods have to leave them out or a closed period could not be reopened.
bool isClosing(const EventFacts& facts) {
    return facts.kind == TTipoEvento::teS1298 || facts.kind == TTipoEvento::teS1299;
}
bool isAnyOf(const EventFacts& facts, std::initializer_list<TTipoEvento> kinds) {
    return std::find(kinds.begin(), kinds.end(), facts.kind) != kinds.end();
}

// The month a period stands for in the validity of tables: an annual period ("2024", the 13th
// salary) is its December.
std::string monthOfPeriod(const std::string& period) {
    return period.size() == 4 ? period + "-12" : period;
}

// A validity of a table: months "yyyy-mm", the end empty while open.
struct Validity {
    std::string start;
    std::string end;
    bool covers(const std::string& month) const {
        // Both ends count: 2024-01 to 2024-03 covers 2024-01 and 2024-03 but not 2024-04. An empty
        // end has to be tested on its own, because as text it sorts before every month.
        return start <= month && (end.empty() || month <= end);
    }
};

// The validities of an identification group (idePeriodo, ideRubrica, ...) and, in an
// alteration, of its novaValidade.
std::vector<Validity> validitiesOf(const xmlNode* event) {
    std::vector<Validity> validities;
    // An exclusion yields no validities, so employerInformed has no range to compare for it and an
    // excluding S-1000 adds none.
    if (descendantElement(event, "exclusao") != nullptr) return validities;
    for (std::string_view operation : {"inclusao", "alteracao"}) {
        const xmlNode* group = firstChildElement(descendantElement(event, operation));
        if (group == nullptr) continue;
        validities.push_back({textAt(group, {"iniValid"}), textAt(group, {"fimValid"})});
        // An alteration can thus contribute two ranges, the one that identifies the record and its
        // new one, and employerInformed requires both to lie inside the S-1000's.
        if (const xmlNode* next = descendantElement(event, "novaValidade")) {
            validities.push_back({textAt(next, {"iniValid"}), textAt(next, {"fimValid"})});
        }
    }
    return validities;
}

// The months the employer's accepted S-1000 cover, joined where they follow each other.
std::vector<Validity> employerValidities(const RuleInput& input) {
    std::vector<Validity> validities;
    for (const AcceptedEvent& event : input.store.liveEventsOfKinds(
             input.facts.environment, input.facts.employerRoot, {"S-1000"})) {
        // A stored document that cannot be parsed is passed over and contributes no validity.
        if (const auto parsed = parseDocument(event.document)) {
            const auto found = validitiesOf(firstChildElement(xmlDocGetRootElement(parsed.get())));
            validities.insert(validities.end(), found.begin(), found.end());
        }
    }
    std::sort(validities.begin(), validities.end(),
              [](const Validity& a, const Validity& b) { return a.start < b.start; });
    return validities;
}

bool coveredBy(const std::vector<Validity>& validities, const Validity& wanted) {
    // One validity must contain both ends of the wanted range. An open wanted range needs an open
    // validity: 2024-01 without end does not fit in 2020-01 to 2025-12, although its start does.
    return std::any_of(validities.begin(), validities.end(), [&](const Validity& validity) {
        return validity.covers(wanted.start) &&
               (validity.end.empty() || (!wanted.end.empty() && wanted.end <= validity.end));
    });
}

std::string kindText(const EventFacts& facts) { return std::string(facts.kindCode()); }

// REGRA_EXISTE_INFO_EMPREGADOR: every event needs the employer's S-1000 valid for its period;
// a table event's validity lies inside the S-1000's.
Verdict employerInformed(const RuleInput& input) {
    // The S-1000 is what this rule looks for in the store, so the employer's first one could never
    // be accepted without this exit.
    if (input.facts.kind == TTipoEvento::teS1000) return std::nullopt;
    const auto validities = employerValidities(input);
    if (validities.empty()) {
        return Broken{precedenceError, 1001, "REGRA_EXISTE_INFO_EMPREGADOR",
                      "O empregador não possui evento S-1000 (informações do empregador) "
                      "recebido.",
                      "ideEmpregador"};
    }
    // Tables are compared by their own validity, periodic events by perApur. Non-periodic events
    // match neither branch and pass once some S-1000 validity exists.
    if (batchGroupOf(input.facts.kind) == 1) {
        for (const Validity& validity : validitiesOf(input.event)) {
            if (!coveredBy(validities, validity)) {
                return Broken{contentError, 1002, "REGRA_EXISTE_INFO_EMPREGADOR",
                              "A validade " + validity.start + " a " +
                                  (validity.end.empty() ? "(sem fim)" : validity.end) +
                                  " não está contida na validade das informações do empregador "
                                  "(S-1000).",
                              "iniValid"};
            }
        }
    } else if (isPeriodic(input.facts) && !input.facts.period.empty()) {
        const std::string month = monthOfPeriod(input.facts.period);
        // The month is used as a range of one month, so perApur "2024" is looked up as 2024-12 to
        // 2024-12.
        if (!coveredBy(validities, {month, month})) {
            return Broken{precedenceError, 1001, "REGRA_EXISTE_INFO_EMPREGADOR",
                          "Não há informações do empregador (S-1000) válidas para o período " +
                              input.facts.period + ".",
                          "ideEvento/perApur"};
        }
    }
    return std::nullopt;
}

// codRubr of S-1200: the rubric (codRubr + ideTabRubr) exists in an S-1010 valid in perApur.
Verdict rubricsInTable(const RuleInput& input) {
    if (input.facts.kind != TTipoEvento::teS1200) return std::nullopt;
    // Maps "codRubr;ideTabRubr" to the validities of that rubric. One rubric may have several keys
    // in the store, one for each start of validity, and they are gathered under the same entry.
    std::map<std::string, std::vector<Validity>> table;
    for (const std::string& key :
         input.store.liveTableKeys(input.facts.environment, input.facts.employerRoot, "S-1010")) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t end = key.find(';', start);
            // For the last field end is npos, and substr cuts the oversized count to what is left
            // of the key.
            fields.push_back(key.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // Code, table and start of validity are the least a key needs. "1000;T1;2024-01" is stored
        // with an empty end and so counts as open, while a fourth field becomes the end.
        if (fields.size() < 3) continue;
        table[fields[0] + ';' + fields[1]].push_back(
            {fields[2], fields.size() > 3 ? fields[3] : std::string()});
    }
    const std::string month = monthOfPeriod(input.facts.period);
    for (const xmlNode* item : descendantElements(input.event, "itensRemun")) {
        const std::string code = textAt(item, {"codRubr"});
        const std::string tableId = textAt(item, {"ideTabRubr"});
        const auto found = table.find(code + ';' + tableId);
        // A rubric can be in the table and still fail: with validity 2023-01 to 2023-12 it is
        // refused for perApur 2024-01. The first failing item ends the rule.
        const bool valid =
            found != table.end() && std::any_of(found->second.begin(), found->second.end(),
                                                [&](const Validity& v) { return v.covers(month); });
        if (!valid) {
            return Broken{contentError, 1010, "REGRA_TABRUBR_EXISTE",
                          "A rubrica " + code + " (tabela " + tableId +
                              ") não existe na tabela de rubricas (S-1010) válida em " +
                              input.facts.period + ".",
                          "itensRemun/codRubr"};
        }
    }
    return std::nullopt;
}

// The bond an event names: by its matricula, else by the worker's CPF.
std::vector<AcceptedEvent> bondsOf(const RuleInput& input) {
    // Periodic events are kept out of the matricula search because their business key is made of
    // CPF, period and indApuracao and would match no bond.
    if (!input.facts.businessKey.empty() && !isPeriodic(input.facts)) {
        auto bonds = input.store.liveEventsByKey(input.facts.environment, input.facts.employerRoot,
                                                 bondKinds, input.facts.businessKey);
        // The search by key does not take a CPF, so bonds with the right matricula but another
        // worker are dropped here. The event then counts as having no bond.
        std::erase_if(bonds, [&](const AcceptedEvent& bond) {
            return bond.workerCpf != input.facts.workerCpf;
        });
        return bonds;
    }
    return input.store.liveEventsOfWorker(input.facts.environment, input.facts.employerRoot,
                                          bondKinds, input.facts.workerCpf);
}

// REGRA_VINCULO_ATIVO_NA_DTEVENTO / REGRA_EXISTE_TRABALHADOR: the events of a worker follow
// the bond's S-2200 (or S-2300 for workers without a bond).
Verdict bondReceived(const RuleInput& input) {
    // Only the kinds listed here need an earlier bond; every other kind passes without a query.
    if (!isAnyOf(input.facts, {TTipoEvento::teS2205, TTipoEvento::teS2206, TTipoEvento::teS2210,
                               TTipoEvento::teS2220, TTipoEvento::teS2221, TTipoEvento::teS2230,
                               TTipoEvento::teS2240, TTipoEvento::teS2298, TTipoEvento::teS2299,
                               TTipoEvento::teS2306, TTipoEvento::teS2399})) {
        return std::nullopt;
    }
    if (bondsOf(input).empty()) {
        return Broken{
            precedenceError, 1020, "REGRA_VINCULO_ATIVO_NA_DTEVENTO",
            "Não existe vínculo (S-2200 ou S-2300) recebido para o trabalhador " +
                input.facts.workerCpf +
                (input.facts.businessKey.empty() ? std::string()
                                                 : ", matrícula " + input.facts.businessKey) +
                ".",
            "ideVinculo"};
    }
    return std::nullopt;
}

std::string admissionDate(const AcceptedEvent& bond) {
    const auto parsed = parseDocument(bond.document);
    if (!parsed) return {};
    const xmlNode* root = xmlDocGetRootElement(parsed.get());
    // The names are tried in this order and the first element found gives the date.
    for (std::string_view name : {"dtAdm", "dtExercicio", "dtInicio"}) {
        if (const xmlNode* date = descendantElement(root, name)) return textAt(date, {});
    }
    return {};
}

// S-2299: the bond is active (no termination received) and ends no sooner than it began.
Verdict terminationOfActiveBond(const RuleInput& input) {
    // A rectified S-2299 has to leave here, because the search below would find the very
    // termination it corrects and refuse it with 1021.
    if (input.facts.kind != TTipoEvento::teS2299 || !input.facts.correctedReceipt.empty()) {
        return std::nullopt;
    }
    if (!input.store
             .liveEventsByKey(input.facts.environment, input.facts.employerRoot, {"S-2299"},
                              input.facts.businessKey)
             .empty()) {
        return Broken{contentError, 1021, "REGRA_VINCULO_ATIVO_NA_DTEVENTO",
                      "O vínculo de matrícula " + input.facts.businessKey +
                          " já possui desligamento recebido.",
                      "ideVinculo/matricula"};
    }
    const std::string termination = textAt(descendantElement(input.event, "dtDeslig"), {});
    for (const AcceptedEvent& bond : bondsOf(input)) {
        // Dates compare as text: 2024-03-10 is before 2024-03-15 and is refused, while the day of
        // admission itself is allowed. An empty admission date sorts before every other text, so a
        // bond whose date cannot be read refuses nothing.
        if (const std::string admitted = admissionDate(bond); termination < admitted) {
            return Broken{contentError, 1022, "REGRA_VINCULO_ATIVO_NA_DTEVENTO",
                          "A data de desligamento " + termination +
                              " é anterior à data de admissão " + admitted + ".",
                          "infoDeslig/dtDeslig"};
        }
    }
    return std::nullopt;
}

// S-2200: the matricula is the employer's only one of that number, and a CPF is not admitted
// again while its bond in the same category is active.
Verdict admissionOfNewBond(const RuleInput& input) {
    // A rectification names an admission already on record and would collide with its own
    // matricula below, so oneOriginalPerKey judges it instead.
    if (input.facts.kind != TTipoEvento::teS2200 || !input.facts.correctedReceipt.empty()) {
        return std::nullopt;
    }
    // Both bond kinds are searched, so a matricula used in an S-2300 blocks an S-2200 as well.
    if (!input.store
             .liveEventsByKey(input.facts.environment, input.facts.employerRoot, bondKinds,
                              input.facts.businessKey)
             .empty()) {
        return Broken{
            contentError, 1030, "REGRA_VALIDA_MATRICULA",
            "Já existe vínculo com a matrícula " + input.facts.businessKey + " para o empregador.",
            "vinculo/matricula"};
    }
    const std::string category = textAt(descendantElement(input.event, "codCateg"), {});
    for (const AcceptedEvent& bond :
         input.store.liveEventsOfWorker(input.facts.environment, input.facts.employerRoot,
                                        {"S-2200"}, input.facts.workerCpf)) {
        const auto parsed = parseDocument(bond.document);
        const std::string bondCategory =
            parsed ? textAt(descendantElement(xmlDocGetRootElement(parsed.get()), "codCateg"), {})
                   : std::string();
        // The termination is looked up by the matricula of the earlier bond, not of the new event.
        // A worker may thus be admitted again after an S-2299, or be admitted in a different
        // category while the first bond is active.
        const bool terminated =
            !input.store
                 .liveEventsByKey(input.facts.environment, input.facts.employerRoot, {"S-2299"},
                                  bond.businessKey)
                 .empty();
        if (bondCategory == category && !terminated) {
            return Broken{contentError, 1031, "REGRA_VALIDA_TRABALHADOR_BASE_CPF",
                          "O trabalhador " + input.facts.workerCpf +
                              " possui vínculo ativo na categoria " + category + " (matrícula " +
                              bond.businessKey + ").",
                          "trabalhador/cpfTrab"};
        }
    }
    return std::nullopt;
}

// REGRA_EVE_FOPAG_IND_RETIFICACAO / REGRA_CONTROLE_DUPLICIDADE: one original event per business
// key of a periodic event; a rectification replaces an accepted event of the same kind and key.
Verdict oneOriginalPerKey(const RuleInput& input) {
    const EventFacts& facts = input.facts;
    // Rectifications of every kind are judged here and never reach the duplicate test below, which
    // would find the event they replace.
    if (!facts.correctedReceipt.empty()) {
        const auto original = input.store.findByReceipt(facts.environment, facts.correctedReceipt);
        // An original stored without a business key cannot be compared, so it is accepted as
        // matching; the employer, kind and exclusion tests still apply to it.
        const bool sameKey = original && (original->businessKey.empty() ||
                                          original->businessKey == facts.businessKey);
        if (!original || original->employerRoot != facts.employerRoot ||
            original->kindCode != facts.kindCode() || !sameKey ||
            input.store.isExcluded(facts.correctedReceipt)) {
            return Broken{contentError, 105, "REGRA_EXISTE_EVENTO_RETIFICADO",
                          "O evento a ser retificado não foi encontrado: recibo " +
                              facts.correctedReceipt + ".",
                          "ideEvento/nrRecibo"};
        }
        return std::nullopt;
    }
    // S-1298 and S-1299 may repeat for one period as it is closed and reopened, so having an
    // earlier one is no duplicate. Non-periodic and table events have no such limit in this rule.
    if (!isPeriodic(facts) || isClosing(facts)) return std::nullopt;
    const auto earlier = input.store.liveEventsByKey(facts.environment, facts.employerRoot,
                                                     {facts.kindCode()}, facts.businessKey);
    if (!earlier.empty()) {
        return Broken{contentError, 1040, "REGRA_CONTROLE_DUPLICIDADE",
                      "Já existe evento " + kindText(facts) +
                          " original para o mesmo "
                          "trabalhador e período (recibo " +
                          earlier.back().receipt + "); envie uma retificação com esse recibo.",
                      "ideEvento/indRetif"};
    }
    return std::nullopt;
}

// S-1210 under the S-1.x layouts: dtPgto inside perApur (REGRA_VALIDA_DT_PGTO) and, for a
// payment of a remuneration (tpPgto 1), a demonstrative that an S-1200 of the worker declared
// for perRef.
Verdict paymentsOfDeclaredDemonstratives(const RuleInput& input) {
    const EventFacts& facts = input.facts;
    // The kind test must come first: readEventFacts sets a kind only when it found a version, so
    // version has a value by the time it is dereferenced.
    if (facts.kind != TTipoEvento::teS1210 || !esocial::isSLayout(*facts.version)) {
        return std::nullopt;
    }
    const std::string emission = textAt(input.event, {"ideEvento", "procEmi"});
    const bool datesFree = emission == "2" || emission == "4" || emission == "22";
    std::map<std::string, std::set<std::string>> declared;  // by perRef
    for (const xmlNode* payment : descendantElements(input.event, "infoPgto")) {
        const std::string date = textAt(payment, {"dtPgto"});
        // A dtPgto of 2024-05-31 is cut to 2024-05 and compared with perApur. This comes before
        // the tpPgto test so that it applies to payments of every type.
        if (!datesFree && date.substr(0, 7) != facts.period) {
            return Broken{contentError, 1050, "REGRA_VALIDA_DT_PGTO",
                          "A data de pagamento " + date +
                              " não está compreendida no período de apuração " + facts.period + ".",
                          "infoPgto/dtPgto"};
        }
        if (textAt(payment, {"tpPgto"}) != "1") continue;
        const std::string reference = textAt(payment, {"perRef"});
        // Each perRef is read from the store once, however many payments name it. The entry is
        // created before the search, so a period without any S-1200 is remembered as an empty set
        // and not searched again.
        if (!declared.contains(reference)) {
            auto& demonstratives = declared[reference];
            for (const AcceptedEvent& remuneration : input.store.liveEventsOfWorker(
                     facts.environment, facts.employerRoot, {"S-1200"}, facts.workerCpf)) {
                if (remuneration.period != reference) continue;
                if (const auto parsed = parseDocument(remuneration.document)) {
                    for (const xmlNode* demonstrative :
                         descendantElements(xmlDocGetRootElement(parsed.get()), "dmDev")) {
                        demonstratives.insert(textAt(demonstrative, {"ideDmDev"}));
                    }
                }
            }
        }
        // The demonstrative must belong to the same perRef: one declared only for 2024-04 does not
        // satisfy a payment whose perRef is 2024-05.
        if (const std::string id = textAt(payment, {"ideDmDev"});
            !declared[reference].contains(id)) {
            return Broken{precedenceError, 1051, "REGRA_DEMONSTRATIVO",
                          "O demonstrativo " + id +
                              " não foi declarado em S-1200 do "
                              "trabalhador " +
                              facts.workerCpf + " para o período " + reference + ".",
                          "infoPgto/ideDmDev"};
        }
    }
    return std::nullopt;
}

// REGRA_ENVIO_PROC_FECHAMENTO: an S-1299 closes the periodic events of its period until an
// S-1298 reopens it.
Verdict periodOpen(const RuleInput& input) {
    const EventFacts& facts = input.facts;
    if (!isPeriodic(facts) || isClosing(facts) || facts.period.empty()) return std::nullopt;
    // Rebuilds the business key of a closing event, which has no worker: period 2024-05 gives
    // ";2024-05;1". An event without indApuracao is treated as "1", otherwise its key would miss
    // the closing.
    const std::string closingKey =
        ";" + facts.period + ";" + (facts.indApuracao.empty() ? "1" : facts.indApuracao);
    const auto closings = input.store.liveEventsByKey(facts.environment, facts.employerRoot,
                                                      {"S-1298", "S-1299"}, closingKey);
    // The last entry decides, so this needs the store to list the events in the order they were
    // accepted. S-1299, S-1298, S-1299 means closed; without the final one the period is open.
    if (!closings.empty() && closings.back().kindCode == "S-1299") {
        return Broken{contentError, 1060, "REGRA_ENVIO_PROC_FECHAMENTO",
                      "O período de apuração " + facts.period + " está fechado (S-1299, recibo " +
                          closings.back().receipt +
                          "); reabra-o com o S-1298 antes de enviar eventos periódicos.",
                      "ideEvento/perApur"};
    }
    return std::nullopt;
}

// REGRA_EVE_EXCLUSAO_VALIDA_NRRECIBO: S-3000 names an accepted, not yet excluded event of its
// tpEvento, of the same worker and, for periodic events, the same period.
Verdict exclusionOfAcceptedEvent(const RuleInput& input) {
    const EventFacts& facts = input.facts;
    if (facts.kind != TTipoEvento::teS3000) return std::nullopt;
    const auto excluded = input.store.findByReceipt(facts.environment, facts.excludedReceipt);
    const xmlNode* exclusion = descendantElement(input.event, "infoExclusao");
    const std::string period = textAt(exclusion, {"ideFolhaPagto", "perApur"});
    // All conditions share one refusal, so the sender is not told which of them failed. The period
    // is compared for every kind: an event stored without one matches only if the S-3000 gives
    // none either.
    const bool matches = excluded && excluded->employerRoot == facts.employerRoot &&
                         excluded->kindCode == facts.excludedKind &&
                         !input.store.isExcluded(facts.excludedReceipt) &&
                         excluded->workerCpf == textAt(exclusion, {"ideTrabalhador", "cpfTrab"}) &&
                         excluded->period == period;
    if (!matches) {
        return Broken{
            contentError, 105, "REGRA_EVE_EXCLUSAO_VALIDA_NRRECIBO",
            "O evento a ser excluído não foi encontrado: recibo " + facts.excludedReceipt + ".",
            "infoExclusao/nrRecEvt"};
    }
    return std::nullopt;
}

// In the order the service applies them.
constexpr Rule rules[] = {employerInformed,
                          exclusionOfAcceptedEvent,
                          oneOriginalPerKey,
                          periodOpen,
                          admissionOfNewBond,
                          bondReceived,
                          terminationOfActiveBond,
                          rubricsInTable,
                          paymentsOfDeclaredDemonstratives};

}  // namespace

Status applyBusinessRules(const EventFacts& facts, const xmlNode* eventRoot, StateStore& store) {
    // The rules get the event element, not the eSocial root, so their paths start at groups such
    // as ideEvento.
    const RuleInput input{facts, firstChildElement(eventRoot), store};
    for (const Rule rule : rules) {
        if (const Verdict broken = rule(input)) {
            return {
                broken->eventCode,
                broken->eventCode == precedenceError ? "Regra de precedência não atendida."
                                                     : "Conteúdo do evento inválido.",
                {{broken->occurrenceCode, broken->rule + ": " + broken->text, broken->location}}};
        }
    }
    return {201, "Sucesso.", {}};
}

void recordForRules(const EventFacts& facts, const std::string& receipt, StateStore& store) {
    // Belongs after the event has been accepted, since it needs the new receipt. Other kinds leave
    // the store untouched. Once marked, the named event can be neither excluded again nor
    // rectified, as both rules ask isExcluded.
    if (facts.kind == TTipoEvento::teS3000) store.markExcluded(facts.excludedReceipt, receipt);
}

}  // namespace esocial_sim
