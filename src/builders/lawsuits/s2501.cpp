#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/lawsuits/lawsuit_row.h"
#include "builders/lawsuits/lawsuits.h"
#include "builders/worker_codes.h"
#include "esocial/model/field_value.h"
#include "payroll/records.h"

namespace builders {

namespace {

// The revenue code of accumulated income (RRA), whose 13th-salary income is not told apart.
constexpr std::int64_t accumulatedIncome = 188951;

// A tax paid under a revenue code: sent only when the code is filled and the value is above
// zero. A code that is not a number refuses the lawsuit. Returns the item, or null.
esocial::ValueGroup* addRevenueItem(esocial::ValueGroup& parent, std::string_view item,
                                    const payroll::Record& lawsuit, std::string_view codeColumn,
                                    std::string_view valueColumn) {
    const std::string code = trimmed(lawsuit.text(codeColumn));
    const esocial::Decimal value = amount(lawsuit, valueColumn);
    if (code.empty() || value.units() <= 0) return nullptr;
    const auto number = esocial::parseInteger(code);
    if (!number) {
        refuseUncodedValue(lawsuitRecord(lawsuit),
                           "código de receita (" + std::string(codeColumn) + ")",
                           lawsuit.text(codeColumn));
    }
    return &parent.add(item).set("tpCR", *number).set("vrCR", value);
}

}  // namespace

void MontarS2501(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    if (!layoutHasLawsuitEvents(context.version)) return;
    const payroll::Record lawsuit = pendingLawsuit(
        context, session, LawsuitEvent::S2501,
        "E_NUM, E_VAL2, E_PAG_PER, E_PAG_BINSS, E_PAG_BDECI, E_PAG_IR, E_PAG_IR13, "
        "E_PAG_IN_CREC, E_PAG_IN_VREC, E_PAG_IR_CREC, E_PAG_IR_VREC, FP_COD, FP_CIC");

    esocial::ValueGroup body;
    body.group("ideProc")
        .set("nrProcTrab", lawsuit.text("E_NUM"))
        .set("perApurPgto", lawsuit.text("E_PAG_PER"));
    esocial::ValueGroup& ideTrab = body.add("ideTrab");
    ideTrab.set("cpfTrab", workerCpf(lawsuit.text("FP_CIC"), lawsuit.text("FP_COD")));
    esocial::ValueGroup& calcTrib = ideTrab.add("calcTrib");
    calcTrib.set("perRef", lawsuit.text("E_VAL2"))
        .set("vrBcCpMensal", amount(lawsuit, "E_PAG_BINSS"))
        .set("vrBcCp13", amount(lawsuit, "E_PAG_BDECI"));
    addRevenueItem(calcTrib, "infoCRContrib", lawsuit, "E_PAG_IN_CREC", "E_PAG_IN_VREC");
    esocial::ValueGroup* incomeTax =
        addRevenueItem(ideTrab, "infoCRIRRF", lawsuit, "E_PAG_IR_CREC", "E_PAG_IR_VREC");
    // The income-tax bases go with the period in the S-1.1 layout, and with the income tax
    // withheld (infoCRIRRF/infoIR) in the later ones, which have no place for them without it.
    if (context.version == esocial::TVersaoeSocial::veS01_01_00) {
        calcTrib.set("vrRendIRRF", amount(lawsuit, "E_PAG_IR"))
            .set("vrRendIRRF13", amount(lawsuit, "E_PAG_IR13"));
    } else if (incomeTax) {
        esocial::ValueGroup& income = incomeTax->group("infoIR");
        income.set("vrRendTrib", amount(lawsuit, "E_PAG_IR"));
        const auto* code = std::get_if<std::int64_t>(&incomeTax->value("tpCR"));
        if (code == nullptr || *code != accumulatedIncome)
            income.set("vrRendTrib13", amount(lawsuit, "E_PAG_IR13"));
    }

    auto& event = eventos.NaoPeriodicos.S2501.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
