#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/health/record_date.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_query.h"
#include "builders/workers/workers.h"
#include "esocial/model/field_value.h"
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

// The worker of the vacation's company; none when FOLFUNCI lacks it.
std::optional<payroll::Record> vacationWorker(payroll::PayrollSession& session,
                                              const payroll::Record& vacation) {
    return payroll::Query(
               session,
               "SELECT FP_COD, FP_CIC, FP_D11 FROM FOLFUNCI WHERE FP_EMP = :company AND FP_COD = "
               ":code")
        .bind(vacation.text("RF_EMP"))
        .bind(vacation.text("RF_FUN"))
        .first();
}

// The day of the admission's month and day in a year; 29 February is the 28th in a common year.
esocial::Date anniversary(const esocial::Date& admission, int year) {
    const std::chrono::year_month_day day{
        std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(admission.month)},
        std::chrono::day{static_cast<unsigned>(admission.day)}};
    return {year, admission.month, day.ok() ? admission.day : admission.day - 1};
}

esocial::Date dayBefore(const esocial::Date& date) {
    using namespace std::chrono;
    const year_month_day before{
        sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                 day{static_cast<unsigned>(date.day)}} -
        days{1}};
    return {static_cast<int>(before.year()),
            static_cast<int>(static_cast<unsigned>(before.month())),
            static_cast<int>(static_cast<unsigned>(before.day()))};
}

// perAquis: the year of service the vacation is owed for, the one starting on the anniversary
// of the admission in the vacation's acquisition year (RF_ANO).
struct AcquisitionPeriod {
    esocial::Date first;
    esocial::Date last;
};
AcquisitionPeriod acquisitionPeriod(const payroll::Record& vacation,
                                    const payroll::Record& worker) {
    const std::string record = workerRecordName(vacation.text("RF_FUN"));
    if (trimmed(worker.text("FP_D11")).empty()) {
        refuseMissingValue(record, "data de admissão (FP_D11)");
    }
    constexpr std::string_view yearField = "ano aquisitivo das férias (RF_ANO)";
    const std::string yearText = trimmed(vacation.text("RF_ANO"));
    if (yearText.empty()) refuseMissingValue(record, yearField);
    const auto year = esocial::parseInteger(yearText);
    if (!year || yearText.size() != 4) refuseUncodedValue(record, yearField, yearText);
    const esocial::Date admission = dateOf(worker, "FP_D11");
    const esocial::Date first = anniversary(admission, static_cast<int>(*year));
    if (first < admission) {
        throw BuildRefused(record + ": o " + std::string(yearField) + " " + yearText +
                           " é anterior ao ano da admissão (FP_D11).");
    }
    return {first, dayBefore(anniversary(admission, static_cast<int>(*year) + 1))};
}

}  // namespace

void MontarS2230Ferias(BuildContext& context, payroll::PayrollSession& session,
                       esocial::TEventos& eventos) {
    const std::optional<esocial::Date> firstDay = listedFirstDay(context.recordText);
    // Of one worker's pending vacations, the one the row lists; the company breaks the tie of a
    // code shared by consolidated companies.
    payroll::Query query = workerQuery(
        session, context, context.recordKey,
        "SELECT RF_EMP, RF_FUN, RF_ANO, RF_GO1, RF_GO2 FROM FOLFERIA", "RF_FUN", "RF_EMP",
        firstDay ? " AND RF_ESOCIAL_STA = 0 AND RF_GO1 = :first" : " AND RF_ESOCIAL_STA = 0",
        "RF_GO1, RF_EMP");
    if (firstDay) query.bind(queryDate(*firstDay));
    const auto vacation = query.first();
    if (!vacation) throw BuildRefused("Nenhum evento localizado.");

    const std::string& workerCode = vacation->text("RF_FUN");
    const auto worker = vacationWorker(session, *vacation);
    // A worker missing from FOLFUNCI gives an empty CPF, which the validation reports.
    const std::string cpf = worker ? workerCpf(worker->text("FP_CIC"), workerCode) : std::string();
    const esocial::Date first = dateOf(*vacation, "RF_GO1");
    const esocial::Date last = dateOf(*vacation, "RF_GO2");
    // Only the S-1.x layouts carry the acquisition period; without the worker there is none to
    // work out, and the missing CPF is what the validation reports.
    std::optional<AcquisitionPeriod> acquisition;
    if (worker && esocial::isSLayout(context.version)) {
        acquisition = acquisitionPeriod(*vacation, *worker);
    }

    auto& event = eventos.NaoPeriodicos.S2230.Add();
    fillHeader(event, context);
    event.body().group("ideVinculo").set("cpfTrab", cpf).set("matricula", workerCode);
    esocial::ValueGroup& afastamento = event.body().group("infoAfastamento");
    esocial::ValueGroup& start = afastamento.group("iniAfastamento");
    start.set("dtIniAfast", first).set("codMotAfast", vacationReason);
    if (acquisition) {
        start.set("perAquis/dtInicio", acquisition->first).set("perAquis/dtFim", acquisition->last);
    }
    afastamento.set("fimAfastamento/dtTermAfast", last);
}

}  // namespace builders
