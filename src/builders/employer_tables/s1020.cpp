/*
 * Turns the company's payroll parameters into S-1020 table events: one query joins company and
 * parameters, and each row becomes an event whose header is filled before its operation data is
 * stored.
 */
#include "builders/employer_tables/employer_tables.h"
#include "builders/header_groups.h"
#include "payroll/records.h"

namespace builders {

void MontarS1020(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto rows = payroll::Query(session,
                                     "SELECT E_CO, P_FPAS, P_CTER FROM CTBEMPR2 "
                                     "INNER JOIN FOLPARAM ON P_EMP = E_CO "
                                     "WHERE E_CO = :company ORDER BY E_CO")
                          .bind(context.recordKey)
                          .records();
    // The inner join also gives no rows when the company exists but has no FOLPARAM row, so that
    // case ends here too.
    if (rows.empty()) throw BuildRefused("Nenhuma Filial encontrada.");

    // Every parameter row of the company gives an event of the one lotação "001".
    for (const payroll::Record& row : rows) {
        auto& event = eventos.Tabelas.S1020.Add();
        fillTableHeader(event, context);
        esocial::ValueGroup operation;
        operation.group("ideLotacao").set("codLotacao", "001").set("iniValid", "2019-01");
        esocial::ValueGroup& dados = operation.group("dadosLotacao");
        dados.set("tpLotacao", "01");
        dados.group("fpasLotacao")
            .set("fpas", row.text("P_FPAS"))
            .set("codTercs", row.text("P_CTER"));
        // On an exclusion only ideLotacao is kept, so dadosLotacao is dropped here.
        setOperationData(event, std::move(operation), "ideLotacao");
    }
}

}  // namespace builders
