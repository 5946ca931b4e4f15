#include <optional>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/health/record_date.h"
#include "builders/workers/worker_cpf.h"
#include "builders/workers/worker_query.h"
#include "builders/workers/workers.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr const char* vacationReason = "15";

// The pending list shows a vacation as "[dd/mm/yyyy a dd/mm/yyyy] [yyyy] NOME": its first and
// last day, then its year. The first day tells the listed vacation from the worker's others.
// Any other text, an empty one among them, names no vacation: the earliest pending one is built.
std::optional<esocial::Date> listedFirstDay(std::string_view rowText) {
    const bool listed = rowText.size() >= 25 && rowText.front() == '[' &&
                        rowText.substr(11, 3) == " a " && rowText[24] == ']';
    if (!listed) return std::nullopt;
    return gridDate(rowText.substr(1));
}

}  // namespace

void MontarS2230Ferias(BuildContext& context, payroll::PayrollSession& session,
                       esocial::TEventos& eventos) {
    const std::optional<esocial::Date> firstDay = listedFirstDay(context.recordText);
    // Of one worker's pending vacations, the one the row lists; the company breaks the tie of a
    // code shared by consolidated companies.
    payroll::Query query = workerQuery(
        session, context, context.recordKey, "SELECT RF_EMP, RF_FUN, RF_GO1, RF_GO2 FROM FOLFERIA",
        "RF_FUN", "RF_EMP",
        firstDay ? " AND RF_ESOCIAL_STA = 0 AND RF_GO1 = :first" : " AND RF_ESOCIAL_STA = 0",
        "RF_GO1, RF_EMP");
    if (firstDay) query.bind(queryDate(*firstDay));
    const auto vacation = query.first();
    if (!vacation) throw BuildRefused("Nenhum evento localizado.");

    const std::string& workerCode = vacation->text("RF_FUN");
    const std::string cpf = lookUpWorkerCpf(session, vacation->text("RF_EMP"), workerCode);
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
