/*
 * Builds one S-1030 event for a single job, read from the payroll by its code. The refusals for
 * the layout and for an unknown job come before the event is added, so a refused build adds none.
 * The header then sets the operation, which decides both whether a new validity is written and
 * what setOperationData keeps.
 */
#include <string>

#include "builders/conversions.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/header_groups.h"
#include "esocial/model/versions.h"
#include "payroll/records.h"

namespace builders {

void MontarS1030(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    // The S-1.x layouts dropped the job table: the job goes in the worker's own contract.
    if (esocial::isSLayout(context.version)) {
        throw BuildRefused("O evento S-1030 não existe no leiaute " +
                           std::string(esocial::versionName(context.version)) +
                           ": os cargos são informados no próprio vínculo.");
    }
    const auto job =
        payroll::Query(session, "SELECT F_CO, F_DE, F_CB FROM FOLFUNCA WHERE F_CO = :code")
            .bind(context.recordKey)
            .first();
    if (!job) throw BuildRefused("Nenhuma Função localizada.");

    auto& event = eventos.Tabelas.S1030.Add();
    fillTableHeader(event, context);
    esocial::ValueGroup operation;
    operation.group("ideCargo")
        .set("codCargo", job->text("F_CO"))
        .set("iniValid", std::string(employerValidityStart));
    operation.group("dadosCargo")
        .set("nmCargo", trimmed(job->text("F_DE")))
        .set("codCBO", job->text("F_CB"));
    // fillTableHeader has already set ModoLancamento. An alteration repeats the same start month
    // and ends in 2099-12; other operations get no novaValidade.
    if (event.ModoLancamento == esocial::TModoLancamento::mlAlteracao) {
        operation.group("novaValidade")
            .set("iniValid", std::string(employerValidityStart))
            .set("fimValid", "2099-12");
    }
    setOperationData(event, std::move(operation), "ideCargo");
}

}  // namespace builders
