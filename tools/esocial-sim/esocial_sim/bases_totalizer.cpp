/*
 * Sums the rubrics of one remuneration event into contribution bases and writes them as an
 * evtBasesTrab document. basesTotalizerDocument writes the identification blocks from the event's
 * facts; basesOf then walks the event and lets addRubrics add cents into nested maps, which
 * writeBases turns into XML. Because the maps are ordered, equal keys merge and the output follows
 * the keys, not the order of the source document. The facts and their version must be set before
 * the call, since both are dereferenced.
 */
#include "esocial_sim/bases_totalizer.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "esocial_sim/amounts.h"
#include "esocial_sim/xml_builder.h"
#include "esocial_sim/xml_reading.h"

namespace esocial_sim {

namespace {

using esocial::TVersaoeSocial;

// The defaulted comparison goes member by member in declaration order, so reordering these members
// would also reorder the ideEstabLot elements in the output.
struct EstablishmentKey {
    std::string type, number, lotacao;
    auto operator<=>(const EstablishmentKey&) const = default;
};

// The registration may be empty; such a key sorts first within its establishment.
struct CategoryKey {
    std::string registration, category;
    auto operator<=>(const CategoryKey&) const = default;
};

// Cents per value type (tpValor), per category, per establishment.
using Bases = std::map<EstablishmentKey, std::map<CategoryKey, std::map<int, std::int64_t>>>;

// The tpValor of an incidence, or 0 when the rubric does not count. The 13th salary has the same
// value types as the month (ind13 tells them apart): 12 and 22 are the special-retirement base
// and the SEST.
int valueTypeOf(std::string_view incidence) {
    if (incidence == "11" || incidence == "12") return 11;
    if (incidence == "31" || incidence == "32") return 21;
    return 0;
}

// A rubric that does not count is skipped before the maps are touched, so a category with nothing
// but such rubrics gets no entry and no empty infoCategIncid.
void addRubrics(Bases& bases, const EstablishmentKey& establishment, const CategoryKey& category,
                const xmlNode* remuneration, const BasesTotalizerInput& input) {
    for (const xmlNode* item : childElements(remuneration, "itensRemun")) {
        const auto incidence =
            input.incidence(textAt(item, {"codRubr"}), textAt(item, {"ideTabRubr"}));
        // The rubric is looked up by code and table together. An unknown one falls back to "11"
        // and so lands in value type 11.
        const int valueType = valueTypeOf(incidence.value_or("11"));
        if (valueType == 0) continue;
        // Missing entries start at zero. Two items of "1000.00" and "250.5" under the same keys
        // leave 100000 + 25050 = 125050 cents.
        bases[establishment][category][valueType] += centsOf(textAt(item, {"vrRubr"}));
    }
}

// Each part of a key comes from a different level: the category from dmDev, the establishment from
// ideEstabLot and the registration from remunPerApur. Payments that agree on all of them are added
// together.
Bases basesOf(const BasesTotalizerInput& input) {
    Bases bases;
    const xmlNode* event = firstChildElement(input.remuneration);
    for (const xmlNode* payment : childElements(event, "dmDev")) {
        const std::string category = textAt(payment, {"codCateg"});
        for (const xmlNode* place :
             childElements(childElement(payment, "infoPerApur"), "ideEstabLot")) {
            const EstablishmentKey establishment{textAt(place, {"tpInsc"}),
                                                 textAt(place, {"nrInsc"}),
                                                 textAt(place, {"codLotacao"})};
            for (const xmlNode* remuneration : childElements(place, "remunPerApur")) {
                addRubrics(bases, establishment, {textAt(remuneration, {"matricula"}), category},
                           remuneration, input);
            }
        }
    }
    return bases;
}

// Without bases the whole infoCp is left out, and the document then ends after the worker's
// identification.
void writeBases(XmlBuilder& xml, const Bases& bases, const BasesTotalizerInput& input,
                bool thirteenth) {
    if (bases.empty()) return;
    xml.open("infoCp");
    // classTrib is written only from this layout version on; documents in earlier versions go
    // without it.
    if (*input.facts->version >= TVersaoeSocial::veS01_01_00) {
        xml.leaf("classTrib", input.classTrib);
    }
    for (const auto& [establishment, categories] : bases) {
        xml.open("ideEstabLot")
            .leaf("tpInsc", establishment.type)
            .leaf("nrInsc", establishment.number)
            .leaf("codLotacao", establishment.lotacao);
        for (const auto& [category, values] : categories) {
            xml.open("infoCategIncid");
            if (!category.registration.empty()) xml.leaf("matricula", category.registration);
            xml.leaf("codCateg", category.category);
            for (const auto& [valueType, total] : values) {
                xml.open("infoBaseCS")
                    .leaf("ind13", thirteenth ? "1" : "0")
                    .leaf("tpValor", std::to_string(valueType))
                    .leaf("valor", amountText(total))
                    .close();
            }
            xml.close();
        }
        xml.close();
    }
    xml.close();
}

}  // namespace

std::string basesTotalizerDocument(const BasesTotalizerInput& input) {
    const EventFacts& facts = *input.facts;
    // One flag serves the whole document, because indApuracao belongs to the event and not to a
    // payment.
    const bool thirteenth = facts.indApuracao == "2";
    const std::string space = "http://www.esocial.gov.br/schema/evt/evtBasesTrab/" +
                              std::string(esocial::versionTag(*facts.version));
    XmlBuilder xml;
    xml.open("eSocial", {{"xmlns", space}})
        .open("evtBasesTrab", {{"Id", input.totalizerId}})
        .open("ideEvento")
        .leaf("nrRecArqBase", input.receipt)
        .leaf("indApuracao", facts.indApuracao)
        .leaf("perApur", facts.period)
        .close()
        .open("ideEmpregador")
        .leaf("tpInsc", facts.employerType)
        .leaf("nrInsc", facts.employerNumber)
        .close()
        .open("ideTrabalhador")
        .leaf("cpfTrab", facts.workerCpf)
        .close();
    writeBases(xml, basesOf(input), input, thirteenth);
    return xml.close().close().take();
}

std::string totalizerId(const EventFacts& facts, std::string_view compactMoment, long sequence) {
    std::string number = facts.employerNumber;
    // Pads on the right and would also cut a longer number: "12345678" becomes "12345678000000".
    number.resize(14, '0');
    char digits[8];
    // The remainder keeps the sequence at five digits, so 100007 gives "00007". The identifier has
    // its 36 characters, 2 + 1 + 14 + 14 + 5, when the type has one digit and compactMoment has
    // 14.
    std::snprintf(digits, sizeof digits, "%05ld", sequence % 100000);
    return "ID" + (facts.employerType.empty() ? std::string("1") : facts.employerType) + number +
           std::string(compactMoment) + digits;
}

}  // namespace esocial_sim
