/*
 * Builds the S-2298 event, which reports a worker's reinstatement, from a FOLREINTEGRACAO row
 * joined to its FOLFUNCI worker. MontarS2298 converts the kind, the CPF and the date before it
 * adds the event to eventos, so a refusal in those steps leaves no half-filled event behind.
 * reinstatementKind turns the payroll's numbering into the layout's code, and that code then
 * decides whether the court process is sent.
 */
#include <array>
#include <stdexcept>
#include <string>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_query.h"
#include "builders/workers/workers.h"
#include "payroll/records.h"

namespace builders {

namespace {

// Reinstatement kinds by R_TIP 1 to 6: the last is "other", code 9 of the layout.
constexpr std::array<std::int64_t, 6> reinstatementKinds{1, 2, 3, 4, 5, 9};
// Only a reinstatement by court order names its process.
constexpr std::int64_t byCourtOrder = 1;

std::int64_t reinstatementKind(std::string_view column, std::string_view workerCode) {
    const std::string record = workerRecordName(workerCode);
    constexpr std::string_view field = "tipo de reintegração (R_TIP)";
    std::int64_t value = 0;
    try {
        value = zeroPrefixedInteger(column);
    } catch (const std::invalid_argument&) {
        refuseUncodedValue(record, field, column);
    }
    // The upper bound comes from the table itself: R_TIP 6 is the last one accepted and becomes 9,
    // while 0 or 7 is refused before it can index outside the array.
    if (value < 1 || value > std::int64_t{reinstatementKinds.size()}) {
        refuseUncodedValue(record, field, column);
    }
    return reinstatementKinds[static_cast<std::size_t>(value - 1)];
}

}  // namespace

void MontarS2298(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto reinstatement =
        workerQuery(session, context, context.recordKey,
                    "SELECT R_COD, R_REI, R_TIP, R_PRO, R_REM, FP_CIC, FP_PIS FROM FOLREINTEGRACAO "
                    "INNER JOIN FOLFUNCI ON FP_COD = R_COD AND FP_EMP = R_EMP",
                    "R_COD", "R_EMP")
            .first();
    if (!reinstatement) throw BuildRefused("Nenhum evento localizado.");

    const std::string& workerCode = reinstatement->text("R_COD");
    const std::int64_t kind = reinstatementKind(reinstatement->text("R_TIP"), workerCode);
    const std::string cpf = workerCpf(reinstatement->text("FP_CIC"), workerCode);
    const esocial::Date effective = dateOf(*reinstatement, "R_REI");

    auto& event = eventos.NaoPeriodicos.S2298.Add();
    fillHeader(event, context);
    event.body()
        .group("ideVinculo")
        .set("cpfTrab", cpf)
        .set("nisTrab", reinstatement->text("FP_PIS"))
        .set("matricula", workerCode);
    esocial::ValueGroup& info = event.body().group("infoReintegr");
    info.set("tpReint", kind);
    if (kind == byCourtOrder) info.set("nrProcJud", reinstatement->text("R_PRO"));
    // The row's single date, R_REI, serves both as the day of return and as the day the
    // reinstatement takes effect.
    info.set("dtEfetRetorno", effective)
        .set("dtEfeito", effective)
        .set("indPagtoJuizo", yesNo(reinstatement->text("R_REM")));
}

}  // namespace builders
