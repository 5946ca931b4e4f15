#include <array>
#include <string_view>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/worker_records.h"
#include "builders/workers/workers.h"

namespace builders {

namespace {

// Apprentices are identified in the contract change from S-1.2 on.
constexpr int firstOrdinalWithApprentice = 5;

// One company pays its day-paid workers a monthly amount that the contract states per day.
constexpr std::string_view dailyPaidCompany = "ZORNE";
constexpr std::int64_t dailySalaryUnit = 2;
constexpr std::int64_t payrollDailyUnit = 2;  // FP_C11
constexpr std::int64_t daysOfMonth = 30;

constexpr std::array<std::string_view, 5> workingDays{"Seg ", "Ter ", "Qua ", "Qui ", "Sex "};
constexpr std::array<std::string_view, 2> weekendDays{"Sab ", "Dom "};

// An empty time field of the schedule is stored as its bare separator.
bool isBlankTime(std::string_view time) {
    const std::string text = trimmed(time);
    return text.empty() || text == ":";
}

// dscJorn: the times of the worker's schedule, the same for every day the job works.
std::string scheduleText(const payroll::Record& worker) {
    std::string day = "Ent " + worker.text("H_ENT");
    if (!isBlankTime(worker.text("H_IN1"))) day += " / IntI " + worker.text("H_IN1");
    if (!isBlankTime(worker.text("H_IN2"))) day += " / IntF " + worker.text("H_IN2");
    day += " / Sai " + worker.text("H_SAI");

    std::string text;
    const auto addDay = [&](std::string_view name) {
        text += (text.empty() ? "" : "- ") + std::string(name) + day;
    };
    for (const std::string_view name : workingDays) addDay(name);
    if (integerOf(worker, "F_GR") != 0) {
        for (const std::string_view name : weekendDays) addDay(name);
    }
    return text;
}

void fillSalary(esocial::ValueGroup& remuneracao, const payroll::Record& worker,
                const BuildContext& context) {
    const esocial::Decimal salary = decimalOf(worker, "FP_SAT", 2);
    if (context.companySelectorText.find(dailyPaidCompany) != std::string::npos &&
        integerOf(worker, "FP_C11") == payrollDailyUnit) {
        const std::int64_t hundredthsOfCents = salary.units() * 100;
        const std::int64_t half = daysOfMonth / 2;
        remuneracao.set("vrSalFx", esocial::Decimal((hundredthsOfCents + half) / daysOfMonth, 4))
            .set("undSalFixo", dailySalaryUnit);
        return;
    }
    remuneracao.set("vrSalFx", salary).set("undSalFixo", salaryUnit(worker));
}

void fillContract(esocial::ValueGroup& contrato, const payroll::Record& worker,
                  const BuildContext& context) {
    const bool sLayout = esocial::isSLayout(context.version);
    if (sLayout) {
        contrato.set("nmCargo", worker.text("F_DE")).set("CBOCargo", workerCbo(worker));
    } else {
        contrato.set("codCargo", worker.text("FP_FUN"));
    }
    contrato.set("codCateg",
                 zeroPrefixedInteger(requiredWorkerText(worker, "FP_CAT", "categoria (FP_CAT)")));
    fillSalary(contrato.group("remuneracao"), worker, context);
    esocial::ValueGroup& duracao = contrato.group("duracao");
    if (isApprentice(worker)) {
        duracao.set("tpContr", std::int64_t{2})
            .set("dtTerm", dateOf(worker, "FP_D_MENOR1"));
    } else {
        duracao.set("tpContr", std::int64_t{1});
    }
    contrato.group("localTrabalho/localTrabGeral")
        .set("tpInsc", std::int64_t{1})
        .set("nrInsc", context.employerNumber);
    esocial::ValueGroup& horario = contrato.group("horContratual");
    horario.set("qtdHrsSem", esocial::Decimal(integerOf(worker, "FP_C12"), 0))
        .set("tpJornada", std::int64_t{3})
        .set("tmpParc", std::int64_t{0});
    if (sLayout) horario.set("horNoturno", "N").set("dscJorn", scheduleText(worker));
}

}  // namespace

void MontarS2206(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto worker = findWorkerWithSchedule(session, context);
    if (!worker) throw BuildRefused("Nenhuma Alteração localizada...");
    // The parameters and the union are those of the worker's own company, which is the current
    // one unless the companies are consolidated.
    const std::int64_t baseMonth = collectiveAgreementMonth(session, worker->text("FP_EMP"));
    const std::string unionCnpj = categoryUnionCnpj(session, *worker);

    esocial::ValueGroup body;
    body.group("ideVinculo")
        .set("cpfTrab", workerCpf(worker->text("FP_CIC"), worker->text("FP_COD")))
        .set("nisTrab", trimmed(worker->text("FP_PIS")))
        .set("matricula", worker->text("FP_COD"));
    // In MP 936 mode the description starts with the agreement date instead of the change date.
    const esocial::Date changeDate = gridDate(context.recordText);
    esocial::ValueGroup& alteracao = body.group("altContratual");
    alteracao.set("dtAlteracao", changeDate).set("dtEf", changeDate);
    esocial::ValueGroup& vinculo = alteracao.group("vinculo");
    vinculo.set("tpRegPrev", std::int64_t{1});
    // The S-1.x layouts moved the regime and the contract into the bond.
    esocial::ValueGroup& contractParent = esocial::isSLayout(context.version) ? vinculo : alteracao;
    // infoCeletista, required of every employee, as the admission sends it.
    esocial::ValueGroup& celetista = contractParent.group("infoRegimeTrab/infoCeletista");
    celetista.set("tpRegJor", workingTimeRegime(*worker))
        .set("natAtividade", std::int64_t{1})
        .set("dtBase", baseMonth)
        .set("cnpjSindCategProf", unionCnpj);
    if (isApprentice(*worker) && esocial::ordinal(context.version) >= firstOrdinalWithApprentice) {
        fillApprentice(celetista, *worker);
    }
    fillContract(contractParent.group("infoContrato"), *worker, context);

    auto& event = eventos.NaoPeriodicos.S2206.Add();
    fillHeader(event, context);
    event.body() = std::move(body);
}

}  // namespace builders
