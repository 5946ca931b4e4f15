#include <string>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/workers/worker_cpf.h"
#include "builders/workers/workers.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr const char* vacationReason = "15";

}  // namespace

void MontarS2230Ferias(BuildContext& context, payroll::PayrollSession& session,
                       esocial::TEventos& eventos) {
    std::string sql = "SELECT RF_FUN, RF_GO1, RF_GO2 FROM FOLFERIA WHERE RF_FUN = :code";
    if (!context.consolidated()) sql += " AND RF_EMP = :company";
    sql += " AND RF_ESOCIAL_STA = 0";
    payroll::Query query(session, sql);
    query.bind(context.recordKey);
    if (!context.consolidated()) query.bind(context.companyCode);
    const auto vacation = query.first();
    if (!vacation) throw BuildRefused("Nenhum evento localizado.");

    const std::string& workerCode = vacation->text("RF_FUN");
    const std::string cpf = lookUpWorkerCpf(session, context, workerCode);
    const esocial::Date first = dateOfColumn(vacation->text("RF_GO1"));
    const esocial::Date last = dateOfColumn(vacation->text("RF_GO2"));

    auto& event = eventos.NaoPeriodicos.S2230.Add();
    fillHeader(event, context);
    event.body().group("ideVinculo").set("cpfTrab", cpf).set("matricula", workerCode);
    esocial::ValueGroup& afastamento = event.body().group("infoAfastamento");
    // The acquisition period the S-1.x layouts ask for carries the vacation's own dates.
    afastamento.group("iniAfastamento")
        .set("dtIniAfast", first)
        .set("codMotAfast", vacationReason)
        .set("perAquis/dtInicio", first)
        .set("perAquis/dtFim", last);
    afastamento.set("fimAfastamento/dtTermAfast", last);
}

}  // namespace builders
