#include <algorithm>
#include <array>
#include <cstdint>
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

// Kinship of a dependant (D_PAR; only 0 to 4 are read) to tpDep: child, spouse, other.
constexpr std::array<Code<std::string_view>, 5> dependantTypes{
    {{0, "01"}, {1, "03"}, {2, "09"}, {3, "09"}, {4, "09"}}};

// Repercussion of the lawsuit (E_REPER) to repercProc of the S-1.1 layout.
constexpr std::array<Code<std::int64_t>, 2> repercussions{{{0, 1}, {1, 2}}};

// The eSocial code of a whole-number column (empty is 0); a value the table lacks refuses the
// lawsuit, naming the record and the field.
template <typename EsocialCode, std::size_t Size>
EsocialCode coded(const std::array<Code<EsocialCode>, Size>& table, std::string_view value,
                  std::string_view record, std::string_view field) {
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

// The first layout of the event, S-1.1, alone lists the dependants, sends the repercussion as
// the payroll keeps it and requires the base group; only there are those values read and checked.
bool isFirstLawsuitLayout(esocial::TVersaoeSocial version) {
    return version == esocial::TVersaoeSocial::veS01_01_00;
}

void addDependants(esocial::ValueGroup& ideTrab, const payroll::Record& lawsuit,
                   payroll::PayrollSession& session) {
    const auto dependants =
        payroll::Query(session,
                       "SELECT D_SEQ, D_PAR, D_CPF FROM FOLDEPEN WHERE D_EMP = :company AND "
                       "D_COD = :worker AND D_PAR <= 4 AND D_CPF IS NOT NULL AND "
                       "(D_DSF = 'S' OR D_DIR = 'S') ORDER BY D_EMP, D_COD, D_PAR, D_SEQ")
            .bind(lawsuit.text("FP_EMP"))
            .bind(lawsuit.text("FP_COD"))
            .records();
    for (const payroll::Record& dependant : dependants) {
        // Some payroll databases keep a missing CPF as blank text rather than NULL.
        if (trimmed(dependant.text("D_CPF")).empty()) continue;
        const std::string record =
            "Dependente " + dependant.text("D_SEQ") + " do funcionário " + lawsuit.text("FP_COD");
        ideTrab.add("dependente")
            .set("cpfDep", cpfDigits(dependant.text("D_CPF"), record, "CPF (D_CPF)"))
            .set("tpDep", std::string(coded(dependantTypes, dependant.text("D_PAR"), record,
                                            "parentesco (D_PAR)")));
    }
}

// The termination of the worker, when the payroll motive has an eSocial motive.
void fillTermination(esocial::ValueGroup& infoVinc, const payroll::Record& lawsuit,
                     payroll::PayrollSession& session) {
    const auto motive =
        payroll::Query(session, "SELECT D_COD, D_ESOCIAL FROM FOLMDEMI WHERE D_COD = :motive")
            .bind(lawsuit.text("FP_MDE"))
            .first();
    if (!motive) return;
    infoVinc.group("infoDeslig")
        .set("dtDeslig", dateOfColumn(lawsuit.text("FP_DDE")))
        .set("mtvDeslig", motive->text("D_ESOCIAL"))
        .set("pensAlim", std::int64_t{0});
}

void fillContract(esocial::ValueGroup& infoContr, const payroll::Record& lawsuit,
                  payroll::PayrollSession& session) {
    const esocial::Date admission = dateOfColumn(lawsuit.text("FP_D11"));
    infoContr.set("tpContr", std::int64_t{1})
        .set("indContr", "S")
        .set("dtAdmOrig", admission)
        .set("indReint", "N")
        .set("indCateg", "N")
        .set("indNatAtiv", "N")
        .set("indMotDeslig", "N")
        .set("matricula", lawsuit.text("FP_COD"));

    esocial::ValueGroup& infoCompl = infoContr.group("infoCompl");
    infoCompl.set("codCBO", lawsuit.text("FP_CBO")).set("natAtividade", std::int64_t{1});
    infoCompl.add("remuneracao")
        .set("dtRemun", admission)
        .set("vrSalFx", amount(lawsuit, "FP_SAT"))
        .set("undSalFixo", salaryUnit(lawsuit));
    esocial::ValueGroup& infoVinc = infoCompl.group("infoVinc");
    infoVinc.set("tpRegTrab", std::int64_t{1})
        .set("tpRegPrev", std::int64_t{1})
        .set("dtAdm", admission)
        .set("duracao/tpContr", std::int64_t{1});
    fillTermination(infoVinc, lawsuit, session);
}

// The amounts the lawsuit recognised, for the employer's own establishment.
void fillAmounts(esocial::ValueGroup& ideEstab, const payroll::Record& lawsuit,
                 const BuildContext& context) {
    ideEstab.set("tpInsc", std::int64_t{1}).set("nrInsc", context.employerNumber);
    esocial::ValueGroup& infoVlr = ideEstab.group("infoVlr");
    const std::string lastMonth = lawsuit.text("E_VAL2");
    infoVlr.set("compIni", lawsuit.text("E_VAL"))
        .set("compFim", lastMonth)
        .set("vrRemun", amount(lawsuit, "E_VLR_REM"))
        .set("vrAPI", amount(lawsuit, "E_VLR_API"))
        .set("vr13API", amount(lawsuit, "E_VLR_13API"))
        .set("vrInden", amount(lawsuit, "E_VLR_IND"))
        .set("vrBaseIndenFGTS", amount(lawsuit, "E_VLR_BFGTS"))
        .set("pagDiretoResc", yesNo(lawsuit.text("E_PAG_FGTS")))
        .set("indReperc", std::int64_t{1});
    if (isFirstLawsuitLayout(context.version)) {
        infoVlr.set("repercProc",
                    coded(repercussions, lawsuit.text("E_REPER"), lawsuitRecord(lawsuit),
                          "repercussão do processo (E_REPER)"));
    }
    esocial::ValueGroup& period = infoVlr.add("idePeriodo").set("perRef", lastMonth);
    // No base values are sent; the later layouts then take no base group at all.
    if (isFirstLawsuitLayout(context.version)) {
        period.set("baseCalculo/infoAgNocivo/grauExp", std::int64_t{1});
    }
    infoVlr.add("abono").set("anoBase", firstCharacters(lastMonth, 4));
}

}  // namespace

void MontarS2500(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    if (!layoutHasLawsuitEvents(context.version)) return;
    const payroll::Record lawsuit = pendingLawsuit(
        context, session, LawsuitEvent::S2500,
        "E_NUM, E_DAT, E_UF, E_MUN, E_IDV, E_VAL, E_VAL2, E_REPER, E_VLR_REM, E_VLR_API, "
        "E_VLR_13API, E_VLR_IND, E_VLR_BFGTS, E_PAG_FGTS, FP_EMP, FP_COD, FP_CIC, FP_NOM, "
        "FP_D13, FP_D11, FP_CBO, FP_SAT, FP_C11, FP_MDE, FP_DDE");

    esocial::ValueGroup body;
    body.group("infoProcesso")
        .set("origem", std::int64_t{1})
        .set("nrProcTrab", lawsuit.text("E_NUM"))
        .group("dadosCompl/infoProcJud")
        .set("dtSent", dateOfColumn(lawsuit.text("E_DAT")))
        .set("ufVara", lawsuit.text("E_UF"))
        .set("codMunic", zeroPrefixedInteger(trimmed(lawsuit.text("E_MUN"))))
        .set("idVara", zeroPrefixedInteger(trimmed(lawsuit.text("E_IDV"))));

    esocial::ValueGroup& ideTrab = body.group("ideTrab");
    ideTrab.set("cpfTrab", workerCpf(lawsuit.text("FP_CIC"), lawsuit.text("FP_COD")))
        .set("nmTrab", lawsuit.text("FP_NOM"))
        .set("dtNascto", dateOfColumn(lawsuit.text("FP_D13")));
    if (isFirstLawsuitLayout(context.version)) addDependants(ideTrab, lawsuit, session);
    esocial::ValueGroup& infoContr = ideTrab.add("infoContr");
    fillContract(infoContr, lawsuit, session);
    fillAmounts(infoContr.group("ideEstab"), lawsuit, context);

    auto& event = eventos.NaoPeriodicos.S2500.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
