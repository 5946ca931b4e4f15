/*
 * Finds the lawsuit row that the S-2500 and S-2501 builders send, and holds the helpers they
 * share. A builder checks the layout first, then fetches the row with the columns it names, and
 * hands that row to the other helpers.
 */
#include "builders/lawsuits/lawsuit_row.h"

#include "builders/builder.h"
#include "builders/conversions.h"

namespace builders {

// The comparison is strict, so veS01_00_00 itself has no lawsuit events.
bool layoutHasLawsuitEvents(esocial::TVersaoeSocial version) {
    return esocial::ordinal(version) > esocial::ordinal(esocial::TVersaoeSocial::veS01_00_00);
}

payroll::Record pendingLawsuit(const BuildContext& context, payroll::PayrollSession& session,
                               LawsuitEvent event, std::string_view columns) {
    const std::string flag = event == LawsuitEvent::S2500 ? "E_STA" : "E_STA2";
    const bool byClaimant = !trimmed(context.recordText).empty();
    payroll::Query query(session, "SELECT " + std::string(columns) +
                                      " FROM FOLPROCE JOIN FOLFUNCI ON FP_EMP = P_EMP AND "
                                      "FP_COD = P_CODIGO WHERE P_EMP = :company AND "
                                      "E_NUM = :lawsuit AND P_TIPO = 1 AND " +
                                      flag + " = 0" +
                                      (byClaimant ? " AND P_CODIGO = :claimant" : "") +
                                      " ORDER BY P_CODIGO");
    // Values are bound in the order of the placeholders. The claimant comes last and under the
    // same condition that added its placeholder, so the two counts agree.
    query.bind(context.companyCode).bind(context.recordKey);
    if (byClaimant) query.bind(context.recordText);
    const auto lawsuit = query.first();
    if (!lawsuit) throw BuildRefused("Nenhuma Processo encontrado.");
    return *lawsuit;
}

std::string lawsuitRecord(const payroll::Record& lawsuit) {
    return "Processo trabalhista " + lawsuit.text("E_NUM");
}

esocial::Decimal amount(const payroll::Record& lawsuit, std::string_view column) {
    return decimalOf(lawsuit, column, 2);
}

}  // namespace builders
