/*
 * Builds the employer's totalizer for a closed period from the workers' totalizers. It works in
 * two passes: periodBases parses each worker document and adds its amounts into nested maps, then
 * the write functions walk those maps and emit the XML. Amounts are summed as whole cents and
 * become text only when written. The maps are sorted by their keys, so the output order does not
 * depend on the order of the worker documents.
 */
#include "esocial_sim/employer_totalizer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "esocial_sim/amounts.h"
#include "esocial_sim/xml_builder.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

// The elements of basesCp that every layout version has, in their order.
constexpr std::array<std::string_view, 14> basesCpElements{
    "vrBcCp00",     "vrBcCp15",     "vrBcCp20",     "vrBcCp25",   "vrSuspBcCp00",
    "vrSuspBcCp15", "vrSuspBcCp20", "vrSuspBcCp25", "vrDescSest", "vrCalcSest",
    "vrDescSenat",  "vrCalcSenat",  "vrSalFam",     "vrSalMat"};

// Where an S-5001 value type (tpValor) is summed in basesCp.
struct ValueTypeTarget {
    std::string_view valueType;
    std::string_view element;
};
// Two value types can share one element: amounts of 100000 cents under "11" and 50000 under "15",
// in the same category, give 150000 in vrBcCp00.
constexpr ValueTypeTarget basesCpTargets[] = {
    {"11", "vrBcCp00"},     {"15", "vrBcCp00"},     {"12", "vrBcCp15"},     {"16", "vrBcCp15"},
    {"13", "vrBcCp20"},     {"17", "vrBcCp20"},     {"14", "vrBcCp25"},     {"18", "vrBcCp25"},
    {"91", "vrSuspBcCp00"}, {"95", "vrSuspBcCp00"}, {"92", "vrSuspBcCp15"}, {"96", "vrSuspBcCp15"},
    {"93", "vrSuspBcCp20"}, {"97", "vrSuspBcCp20"}, {"94", "vrSuspBcCp25"}, {"98", "vrSuspBcCp25"},
    {"22", "vrDescSest"},   {"23", "vrDescSenat"},  {"31", "vrSalFam"},     {"32", "vrSalMat"}};
// Withheld from the workers: infoCPSeg.
constexpr std::string_view withheldValueType = "21";

// Compared by type and then number, both as text; this order is also the order of the ideEstab
// elements in the document.
struct EstablishmentKey {
    std::string type, number;
    auto operator<=>(const EstablishmentKey&) const = default;
};

// Cents per basesCp element, per category, per lotação, per establishment.
using CategoryBases = std::map<std::string_view, std::int64_t>;
using LotacaoBases = std::map<std::string, std::map<std::string, CategoryBases>>;

// The bases are kept apart by establishment, but the amount withheld is a single total for the
// employer and period.
struct PeriodBases {
    std::map<EstablishmentKey, LotacaoBases> establishments;
    std::int64_t withheld = 0;
};

// Returns an empty view for a type without a target, which the caller takes as a sign to leave the
// amount out. The view points to a literal in the table, so it may be stored as a map key after
// the document is freed.
std::string_view targetOf(std::string_view valueType) {
    const auto* found =
        std::find_if(std::begin(basesCpTargets), std::end(basesCpTargets),
                     [&](const ValueTypeTarget& target) { return target.valueType == valueType; });
    return found == std::end(basesCpTargets) ? std::string_view{} : found->element;
}

// Adds one worker's document to the running sums, so it is called once per document on the same
// bases. Places that appear for several workers are merged by establishment, lotação and category.
void addWorkerTotalizer(PeriodBases& bases, const xmlNode* root) {
    for (const xmlNode* place : childElements(descendantElement(root, "infoCp"), "ideEstabLot")) {
        // The subscript creates the entry even if no amount follows. An ideEstabLot without bases
        // is therefore enough for existenceIndicator to answer "1" and for the establishment to be
        // written.
        LotacaoBases& lotacoes =
            bases.establishments[{textAt(place, {"tpInsc"}), textAt(place, {"nrInsc"})}];
        auto& categories = lotacoes[textAt(place, {"codLotacao"})];
        for (const xmlNode* category : childElements(place, "infoCategIncid")) {
            CategoryBases& values = categories[textAt(category, {"codCateg"})];
            for (const xmlNode* base : childElements(category, "infoBaseCS")) {
                const std::string valueType = textAt(base, {"tpValor"});
                const std::int64_t cents = centsOf(textAt(base, {"valor"}));
                // Tested before the table, which has no entry for this type; otherwise the
                // withheld amount would be dropped.
                if (valueType == withheldValueType) {
                    bases.withheld += cents;
                } else if (const std::string_view target = targetOf(valueType); !target.empty()) {
                    values[target] += cents;
                }
            }
        }
    }
}

PeriodBases periodBases(const std::vector<std::string>& workerTotalizers) {
    PeriodBases bases;
    for (const std::string& document : workerTotalizers) {
        // A worker document that does not parse adds nothing to the sums, yet it still counts as
        // movement in existenceIndicator, which looks at the size of the input list.
        if (const auto parsed = parseDocument(document)) {
            addWorkerTotalizer(bases, xmlDocGetRootElement(parsed.get()));
        }
    }
    return bases;
}

// 1 bases and contributions, 2 movement without them, 3 no movement in the period.
std::string_view existenceIndicator(const EmployerTotalizerInput& input, const PeriodBases& bases) {
    // No worker totalizers at all gives "3"; one or more that name no establishment give "2".
    if (input.workerTotalizers.empty()) return "3";
    return bases.establishments.empty() ? "2" : "1";
}

// Employers whose contribution is not on the payroll (classTrib 01, 70, 80) have their bases
// totalled under incidence 9.
std::string_view incidenceOf(std::string_view classTrib, std::string_view establishmentType) {
    // For classTrib "01" the establishment type matters: type "1" gives "9", while type "4" gives
    // "1". For "70" and "80" it is "9" whatever the type.
    const bool apart =
        classTrib == "70" || classTrib == "80" || (classTrib == "01" && establishmentType != "4");
    return apart ? "9" : "1";
}

void writeContributor(XmlBuilder& xml, const EmployerTotalizerInput& input) {
    xml.open("infoContrib").leaf("classTrib", input.classTrib);
    // infoPJ is written only for employers with registration type "1"; for others infoContrib
    // holds classTrib alone.
    if (input.closing->employerType == "1") {
        xml.open("infoPJ");
        // An unknown indCoop is left out altogether instead of being written as an empty element.
        if (!input.indCoop.empty()) xml.leaf("indCoop", input.indCoop);
        xml.leaf("indConstr", input.indConstr).close();
    }
    xml.close();
}

// Writes one ideLotacao with a basesRemun for each category. The establishment type is passed down
// because incidenceOf needs it.
void writeLotacao(XmlBuilder& xml, const EmployerTotalizerInput& input,
                  std::string_view establishmentType, const std::string& code,
                  const std::map<std::string, CategoryBases>& categories) {
    // A lotação the employer never declared still gets the codes of an ordinary company, so that
    // the totalizer stays valid.
    const auto declared = input.lotacoes.find(code);
    const LotacaoCodes codes =
        declared != input.lotacoes.end() ? declared->second : LotacaoCodes{"515", "0115"};
    xml.open("ideLotacao")
        .leaf("codLotacao", code)
        .leaf("fpas", codes.fpas)
        .leaf("codTercs", codes.codTercs);
    for (const auto& [category, values] : categories) {
        xml.open("basesRemun")
            .leaf("indIncid", incidenceOf(input.classTrib, establishmentType))
            .leaf("codCateg", category)
            .open("basesCp");
        // Walks the fixed list and not the map, so all 14 elements appear, in the list's order,
        // with zero where nothing was summed. vrCalcSest and vrCalcSenat have no value type in
        // basesCpTargets and so are always zero.
        for (std::string_view element : basesCpElements) {
            const auto value = values.find(element);
            xml.leaf(element, amountText(value == values.end() ? 0 : value->second));
        }
        xml.close().close();
    }
    xml.close();
}

void writeEstablishments(XmlBuilder& xml, const EmployerTotalizerInput& input,
                         const PeriodBases& bases) {
    for (const auto& [establishment, lotacoes] : bases.establishments) {
        xml.open("ideEstab")
            .leaf("tpInsc", establishment.type)
            .leaf("nrInsc", establishment.number);
        for (const auto& [code, categories] : lotacoes) {
            writeLotacao(xml, input, establishment.type, code, categories);
        }
        xml.close();
    }
}

}  // namespace

// Needs input.closing and its version to be set, as both are dereferenced without a test.
std::string employerTotalizerDocument(const EmployerTotalizerInput& input) {
    const EventFacts& closing = *input.closing;
    const PeriodBases bases = periodBases(input.workerTotalizers);
    const std::string space = "http://www.esocial.gov.br/schema/evt/evtCS/" +
                              std::string(esocial::versionTag(*closing.version));
    XmlBuilder xml;
    xml.open("eSocial", {{"xmlns", space}})
        .open("evtCS", {{"Id", input.totalizerId}})
        .open("ideEvento")
        .leaf("indApuracao", closing.indApuracao)
        .leaf("perApur", closing.period)
        .close()
        .open("ideEmpregador")
        .leaf("tpInsc", closing.employerType)
        .leaf("nrInsc", closing.employerNumber)
        .close()
        .open("infoCS")
        .leaf("nrRecArqBase", input.receipt)
        .leaf("indExistInfo", existenceIndicator(input, bases));
    // The same condition as indicator "1", so the indicator and this group appear together.
    if (!bases.establishments.empty()) {
        // The service does not compute the contribution: it takes what was withheld as due.
        xml.open("infoCPSeg")
            .leaf("vrDescCP", amountText(bases.withheld))
            .leaf("vrCpSeg", amountText(bases.withheld))
            .close();
    }
    writeContributor(xml, input);
    writeEstablishments(xml, input, bases);
    // Closes infoCS, evtCS and eSocial; the write functions above close everything they open, and
    // this count relies on it.
    return xml.close().close().close().take();
}

}  // namespace esocial_sim
