#include <string>

#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "payroll/records.h"

namespace builders {

void MontarS1005(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    // The establishments are the companies of the payroll with their payroll parameters, as the
    // pending list shows them (E_CO).
    const auto establishment = payroll::Query(session,
                                              "SELECT E_CO, E_CGC FROM CTBEMPR2 "
                                              "INNER JOIN FOLPARAM ON P_EMP = E_CO "
                                              "WHERE E_CO = :company ORDER BY E_CO")
                                   .bind(context.recordKey)
                                   .first();
    if (!establishment) throw BuildRefused("Nenhuma Filial encontrada.");

    const std::string record = "Empresa " + establishment->text("E_CO");
    const std::string_view field = "CNPJ do estabelecimento (E_CGC)";
    if (trimmed(establishment->text("E_CGC")).empty()) refuseMissingValue(record, field);
    cnpjDigits(establishment->text("E_CGC"), record, field);

    // Every layout requires the establishment's main economic activity (cnaePrep), and the 2.x
    // layouts its accident-insurance rate too; the payroll keeps neither, so no establishment
    // event can be built from it.
    (void)eventos;
    throw BuildRefused(record +
                       ": a folha não guarda o CNAE preponderante do estabelecimento, que o "
                       "evento S-1005 exige.");
}

}  // namespace builders
