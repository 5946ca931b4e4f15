#include <string>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/workers/worker_cpf.h"
#include "builders/workers/worker_query.h"
#include "builders/workers/workers.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr const char* vacationReason = "15";

}  // namespace

void MontarS2230Ferias(BuildContext& context, payroll::PayrollSession& session,
                       esocial::TEventos& eventos) {
    const auto vacation = workerQuery(session, context, context.recordKey,
                                      "SELECT RF_FUN, RF_GO1, RF_GO2 FROM FOLFERIA", "RF_FUN",
                                      "RF_EMP", " AND RF_ESOCIAL_STA = 0")
                              .first();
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
