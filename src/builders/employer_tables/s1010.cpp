/*
 * Builds the event for one rubric of the payroll, found by the record key in the context. The
 * rubric row supplies the texts, its class and three yes/no columns choose the incidence codes,
 * and a second query on the nature code gives the start of validity. Values are gathered in an
 * operation group first; the event is added and given its header and data after that.
 */
#include <array>
#include <string_view>

#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/header_groups.h"
#include "builders/rubric_kind.h"
#include "payroll/records.h"

namespace builders {

namespace {

// Social-security and income-tax incidence by the payroll class of the rubric (E_CLASS1), when
// the rubric is subject to them; any other class gives "11".
struct ClassIncidence {
    std::int64_t payrollClass;
    std::string_view socialSecurity;
    std::string_view incomeTax;
};
constexpr std::array classIncidences{
    ClassIncidence{4, "31", "46"},  ClassIncidence{5, "32", "47"},  ClassIncidence{9, "11", "48"},
    ClassIncidence{11, "51", "11"}, ClassIncidence{15, "12", "32"}, ClassIncidence{19, "11", "33"},
};
constexpr ClassIncidence otherClasses{0, "11", "11"};

// A class absent from the table, including the 0 read from an empty E_CLASS1, falls back to
// otherClasses, so the caller gets a usable row for any class.
const ClassIncidence& incidenceOf(std::int64_t payrollClass) {
    for (const auto& incidence : classIncidences) {
        if (incidence.payrollClass == payrollClass) return incidence;
    }
    return otherClasses;
}

std::string validityStart(payroll::PayrollSession& session, const std::string& natureCode) {
    // The nature code is looked up as stored, blanks included.
    const auto nature = payroll::Query(session,
                                       "SELECT T3_COD, T3_VAL FROM ESOCIAL_TABELA3 "
                                       "WHERE T3_COD = :nature")
                            .bind(natureCode)
                            .first();
    // Without a nature row the employer's own start is used. Otherwise the nature's month counts
    // unless it is earlier: 2014-01-01 becomes "2014-01" and is raised to "2018-08", while
    // 2020-03-15 gives "2020-03".
    if (!nature || nature->text("T3_COD").empty()) return std::string(employerValidityStart);
    // The service takes no rubric valid before the employer's own information.
    return withinEmployerValidity(yearMonth(dateOf(*nature, "T3_VAL")));
}

}  // namespace

void MontarS1010(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto rubric = payroll::Query(session,
                                       "SELECT E_COD, E_DES, E_ESOCIAL_COD, E_CLASS1, E_INS, "
                                       "E_IRR, E_FGT FROM FOLEVENT WHERE E_COD = :code")
                            .bind(context.recordKey)
                            .first();
    if (!rubric) throw BuildRefused("Nenhum evento localizado.");

    const std::string& code = rubric->text("E_COD");
    const std::int64_t payrollClass = integerOf(*rubric, "E_CLASS1");
    const ClassIncidence& incidence = incidenceOf(payrollClass);

    esocial::ValueGroup operation;
    operation.group("ideRubrica")
        .set("codRubr", code)
        .set("ideTabRubr", code)
        .set("iniValid", validityStart(session, rubric->text("E_ESOCIAL_COD")));
    // Each incidence applies only when its column says yes; otherwise its code is "00". Class 15
    // with all three columns at "S" gives "12", "32" and "12"; class 7, which is not in the table,
    // gives "11" for each.
    operation.group("dadosRubrica")
        .set("dscRubr", rubric->text("E_DES"))
        .set("natRubr", integerOf(*rubric, "E_ESOCIAL_COD"))
        .set("tpRubr",
             std::int64_t{isDeductionRubric(code, "Evento " + trimmed(code), "E_COD") ? 2 : 1})
        .set("codIncCP",
             std::string(isYes(rubric->text("E_INS")) ? incidence.socialSecurity : "00"))
        .set("codIncIRRF", std::string(isYes(rubric->text("E_IRR")) ? incidence.incomeTax : "00"))
        .set("codIncFGTS",
             std::string(isYes(rubric->text("E_FGT")) ? (payrollClass == 15 ? "12" : "11") : "00"))
        // The 2.x layouts require the union incidence; the payroll keeps none, so: none.
        .set("codIncSIND", "00");
    if (GetTipoOperacao(context) == esocial::TModoLancamento::mlAlteracao) {
        operation.set("novaValidade/iniValid", std::string(employerValidityStart));
    }

    // Added only after the column reads above have succeeded, so a value that cannot be converted
    // throws before an empty event enters the container.
    auto& event = eventos.Tabelas.S1010.Add();
    fillTableHeader(event, context);
    setOperationData(event, std::move(operation), "ideRubrica");
}

}  // namespace builders
