#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/lawsuits/lawsuit_row.h"
#include "builders/lawsuits/lawsuits.h"
#include "builders/worker_codes.h"
#include "payroll/records.h"

namespace builders {

namespace {

// A payroll value and the eSocial code it is sent as.
template <typename EsocialCode>
struct Code {
    std::int64_t payroll;
    EsocialCode esocial;
};

// Repercussion of the lawsuit (E_REPER) to repercProc of the S-1.1 layout.
constexpr std::array<Code<std::int64_t>, 2> repercussions{{{0, 1}, {1, 2}}};

// The worker categories (FP_CAT) whose bases carry the exposure to harmful agents: employees,
// public agents, dock workers (1XX, 2XX, 3XX) and the insured of 731, 734 and 738.
constexpr std::array<std::string_view, 3> exposedCategoryGroups{"1", "2", "3"};
constexpr std::array<std::string_view, 3> exposedCategories{"731", "734", "738"};
// grauExp of a worker the payroll keeps no exposure for: not exposed.
constexpr std::int64_t notExposed = 1;

// The eSocial code of a whole-number column; an empty column or a value the table lacks refuses
// the lawsuit, naming the record and the field.
template <typename EsocialCode, std::size_t Size>
EsocialCode coded(const std::array<Code<EsocialCode>, Size>& table, std::string_view value,
                  std::string_view record, std::string_view field) {
    if (trimmed(value).empty()) refuseMissingValue(record, field);
    try {
        const std::int64_t number = zeroPrefixedInteger(trimmed(value));
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const auto& code) { return code.payroll == number; });
        if (found != table.end()) return found->esocial;
    } catch (const std::invalid_argument&) {
        // Not a number, so no code either.
    }
    refuseUncodedValue(record, field, value);
}

// A whole-number code the lawsuit requires (municipality, court).
std::int64_t requiredNumber(const payroll::Record& lawsuit, std::string_view column,
                            std::string_view field) {
    const std::string value = trimmed(lawsuit.text(column));
    if (value.empty()) refuseMissingValue(lawsuitRecord(lawsuit), field);
    try {
        return wholeNumber(value);
    } catch (const std::invalid_argument&) {
        refuseUncodedValue(lawsuitRecord(lawsuit), field, lawsuit.text(column));
    }
}

// The first layout of the event, S-1.1, alone sends the amounts the lawsuit recognised and the
// repercussion as the payroll keeps it; the later ones send the bases of each period.
bool isFirstLawsuitLayout(esocial::TVersaoeSocial version) {
    return version == esocial::TVersaoeSocial::veS01_01_00;
}

bool isExposedCategory(std::string_view category) {
    const std::string code = trimmed(category);
    return std::find(exposedCategories.begin(), exposedCategories.end(), code) !=
               exposedCategories.end() ||
           (code.size() == 3 &&
            std::find(exposedCategoryGroups.begin(), exposedCategoryGroups.end(),
                      code.substr(0, 1)) != exposedCategoryGroups.end());
}

esocial::Decimal sum(std::initializer_list<esocial::Decimal> amounts) {
    std::int64_t units = 0;
    for (const esocial::Decimal& amount : amounts) units += amount.units();
    return {units, 2};
}

// The contract of the lawsuit is the worker's own, registered by the employer (S-2200): the
// layouts take neither its details (infoCompl) nor its dependants for it, only its key.
void fillContract(esocial::ValueGroup& infoContr, const payroll::Record& lawsuit,
                  esocial::TVersaoeSocial version) {
    infoContr.set("tpContr", std::int64_t{1}).set("indContr", "S");
    // The first layout takes the original admission only of a contract whose admission changed.
    if (!isFirstLawsuitLayout(version))
        infoContr.set("dtAdmOrig", dateOf(lawsuit, "FP_D11"));
    infoContr.set("indReint", "N")
        .set("indCateg", "N")
        .set("indNatAtiv", "N")
        .set("indMotDeslig", "N")
        .set("matricula", lawsuit.text("FP_COD"));
}

// The bases of the period the lawsuit ends in: social security as the payroll computed it
// (E_PAG_BINSS, E_PAG_BDECI), FGTS on what the lawsuit recognised as pay, indemnified notice and
// its share of the 13th salary.
void fillPeriodBases(esocial::ValueGroup& period, const payroll::Record& lawsuit,
                     esocial::TVersaoeSocial version) {
    esocial::ValueGroup& bases = period.group("baseCalculo");
    bases.set("vrBcCpMensal", amount(lawsuit, "E_PAG_BINSS"))
        .set("vrBcCp13", amount(lawsuit, "E_PAG_BDECI"));
    if (isExposedCategory(lawsuit.text("FP_CAT"))) bases.set("infoAgNocivo/grauExp", notExposed);
    const esocial::Decimal pay = amount(lawsuit, "E_VLR_REM");
    const esocial::Decimal notice = amount(lawsuit, "E_VLR_API");
    const esocial::Decimal noticeThirteenth = amount(lawsuit, "E_VLR_13API");
    if (isFirstLawsuitLayout(version)) {
        bases.set("vrBcFgts", sum({pay, notice})).set("vrBcFgts13", noticeThirteenth);
        return;
    }
    period.set("infoFGTS/vrBcFGTSProcTrab", sum({pay, notice, noticeThirteenth}));
}

// The amounts of the lawsuit, for the employer's own establishment. The payroll keeps no
// decision on the unemployment or salary-bonus indemnities, so neither is sent.
void fillAmounts(esocial::ValueGroup& ideEstab, const payroll::Record& lawsuit,
                 const BuildContext& context) {
    ideEstab.set("tpInsc", std::int64_t{1}).set("nrInsc", context.employerNumber);
    esocial::ValueGroup& infoVlr = ideEstab.group("infoVlr");
    const std::string lastMonth = lawsuit.text("E_VAL2");
    infoVlr.set("compIni", lawsuit.text("E_VAL")).set("compFim", lastMonth);
    if (isFirstLawsuitLayout(context.version)) {
        infoVlr
            .set("repercProc", coded(repercussions, lawsuit.text("E_REPER"), lawsuitRecord(lawsuit),
                                     "repercussão do processo (E_REPER)"))
            .set("vrRemun", amount(lawsuit, "E_VLR_REM"))
            .set("vrAPI", amount(lawsuit, "E_VLR_API"))
            .set("vr13API", amount(lawsuit, "E_VLR_13API"))
            .set("vrInden", amount(lawsuit, "E_VLR_IND"));
        // The FGTS fine's base goes only when the lawsuit settled the fine, and with it whether
        // the fine was paid to the worker directly.
        if (!trimmed(lawsuit.text("E_VLR_BFGTS")).empty()) {
            infoVlr.set("vrBaseIndenFGTS", amount(lawsuit, "E_VLR_BFGTS"))
                .set("pagDiretoResc", yesNo(lawsuit.text("E_PAG_FGTS")));
        }
    } else {
        infoVlr.set("indReperc", std::int64_t{1});
    }
    fillPeriodBases(infoVlr.add("idePeriodo").set("perRef", lastMonth), lawsuit, context.version);
}

}  // namespace

void MontarS2500(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    if (!layoutHasLawsuitEvents(context.version)) return;
    const payroll::Record lawsuit = pendingLawsuit(
        context, session, LawsuitEvent::S2500,
        "E_NUM, E_DAT, E_UF, E_MUN, E_IDV, E_VAL, E_VAL2, E_REPER, E_VLR_REM, E_VLR_API, "
        "E_VLR_13API, E_VLR_IND, E_VLR_BFGTS, E_PAG_FGTS, E_PAG_BINSS, E_PAG_BDECI, FP_EMP, "
        "FP_COD, FP_CIC, FP_NOM, FP_D13, FP_D11, FP_CAT");

    const std::string record = lawsuitRecord(lawsuit);
    const std::string sentence = trimmed(lawsuit.text("E_DAT"));
    if (sentence.empty()) refuseMissingValue(record, "data da sentença (E_DAT)");
    const std::string state = trimmed(lawsuit.text("E_UF"));
    if (state.empty()) refuseMissingValue(record, "UF da vara (E_UF)");

    esocial::ValueGroup body;
    body.group("infoProcesso")
        .set("origem", std::int64_t{1})
        .set("nrProcTrab", lawsuit.text("E_NUM"))
        .group("dadosCompl/infoProcJud")
        .set("dtSent", dateOfColumn(sentence))
        .set("ufVara", state)
        .set("codMunic", requiredNumber(lawsuit, "E_MUN", "município da vara (E_MUN)"))
        .set("idVara", requiredNumber(lawsuit, "E_IDV", "identificação da vara (E_IDV)"));

    esocial::ValueGroup& ideTrab = body.group("ideTrab");
    ideTrab.set("cpfTrab", workerCpf(lawsuit.text("FP_CIC"), lawsuit.text("FP_COD")))
        .set("nmTrab", lawsuit.text("FP_NOM"))
        .set("dtNascto", dateOf(lawsuit, "FP_D13"));
    esocial::ValueGroup& infoContr = ideTrab.add("infoContr");
    fillContract(infoContr, lawsuit, context.version);
    fillAmounts(infoContr.group("ideEstab"), lawsuit, context);

    auto& event = eventos.NaoPeriodicos.S2500.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
