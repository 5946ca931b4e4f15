#include "builders/periodic/s1210.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "builders/builder_alerts.h"
#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/periodic/payroll_demonstration.h"
#include "builders/rubric_kind.h"
#include "builders/worker_codes.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr int slotCount = 40;
// Amounts add up in ten-thousandths, as the payroll rounds them.
constexpr int amountPlaces = 4;
constexpr int documentPlaces = 2;
constexpr const char* ordinaryPayment = "1";
constexpr const char* terminationPayment = "2";
constexpr const char* alimonyIncomeTaxCode = "056107";  // tpCR
constexpr std::int64_t monthlyIncome = 11;              // tpRend of the month's alimony
constexpr std::int64_t thirteenthIncome = 12;           // tpRend of the 13th salary's alimony
constexpr std::int64_t healthPlanClass = 25;            // E_CLASS1 of a health-plan rubric

// The payroll the block pays, from the period inputs.
struct PaidPayroll {
    std::string year;
    std::string month;    // of the payroll table: the competence's, or "13"
    std::string perRef;   // the remuneration paid: "yyyy-mm", or "yyyy" for the 13th's payroll
    bool annual = false;  // "Anual (13º)": FOLDECIM
    bool firstInstallment = false;  // "1ª Parc 13º + Mensal"
};

PaidPayroll paidPayroll(const PeriodInputs& period) {
    PaidPayroll payroll;
    payroll.year = period.competence.substr(3, 4);
    const std::string month = period.competence.substr(0, 2);
    payroll.annual = period.kind.starts_with("A");
    payroll.firstInstallment = period.kind.starts_with("1");
    payroll.month = payroll.annual ? "13" : month;
    payroll.perRef = payroll.annual ? payroll.year : payroll.year + "-" + month;
    return payroll;
}

struct Parameters {
    std::string excludedRubric;          // P_EVE38
    std::string firstInstallmentRubric;  // P_EVE88A
};

Parameters readParameters(payroll::PayrollSession& session, const std::string& company) {
    const auto row =
        payroll::Query(session, "SELECT P_EVE38, P_EVE88A FROM FOLPARAM WHERE P_EMP = :company")
            .bind(company)
            .first();
    if (!row) return {};
    return {trimmed(row->text("P_EVE38")), trimmed(row->text("P_EVE88A"))};
}

std::string slotColumns() {
    std::string columns;
    for (int slot = 1; slot <= slotCount; ++slot) {
        columns += ", F_CV" + std::to_string(slot) + ", F_VA" + std::to_string(slot);
    }
    return columns;
}

std::optional<payroll::Record> readWorkerPayroll(payroll::PayrollSession& session,
                                                 const BuildContext& context,
                                                 const PaidPayroll& paid,
                                                 const std::string& workerCode) {
    static const std::string slots = slotColumns();
    // The single worker of the period inputs limits the monthly payrolls only.
    const std::string onlyWorker = paid.annual ? "" : trimmed(context.period.onlyWorker);
    payroll::Query query(
        session,
        "SELECT F_EMP, F_COD, F_CDE, FP_CIC, FP_DDE, FP_DT1, FP_DT2, FP_F30, FP_F31, FP_DT4, "
        "FP_DT7" +
            slots + " FROM " + (paid.annual ? "FOLDECIM" : "FOLMOVIM") +
            " INNER JOIN FOLFUNCI ON FP_COD = F_COD AND FP_EMP = F_EMP"
            " INNER JOIN CTBEMPR2 ON E_CO = F_EMP"
            " INNER JOIN FOLFUNCA ON F_CO = FP_FUN"
            " WHERE F_ANO = :year AND F_MES = :month AND F_COD = :code AND E_ATIVA2 = 'S'" +
            (onlyWorker.empty() ? "" : " AND F_COD = :only") +
            (context.consolidated() ? "" : " AND F_EMP = :company"));
    query.bind(paid.year).bind(paid.month).bind(workerCode);
    if (!onlyWorker.empty()) query.bind(onlyWorker);
    if (!context.consolidated()) query.bind(context.companyCode);
    return query.first();
}

std::int64_t amountUnits(std::string_view column) {
    return decimalOfColumn(column, amountPlaces).units();
}

esocial::Decimal documentAmount(std::int64_t units) {
    return esocial::Decimal(units, amountPlaces).withPlaces(documentPlaces);
}

// The earnings less the deductions of the payroll's slots, without the rubric kept out of it.
std::int64_t slotsNet(const payroll::Record& payroll, const Parameters& parameters) {
    const std::string worker = workerRecordName(trimmed(payroll.text("F_COD")));
    std::int64_t net = 0;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::string column = "F_CV" + std::to_string(slot);
        const std::string code = trimmed(payroll.text(column));
        const std::int64_t value = amountUnits(payroll.text("F_VA" + std::to_string(slot)));
        if (code.empty() || value <= 0 || code == parameters.excludedRubric) continue;
        net += isDeductionRubric(code, worker, column) ? -value : value;
    }
    return net;
}

// The 13th salary's first installment paid with the month, when the worker's installment is
// dated on the installment date of the period inputs.
std::int64_t firstInstallment(const payroll::Record& payroll, const Parameters& parameters,
                              const PeriodInputs& period) {
    const std::int64_t value = amountUnits(payroll.text("FP_DT2")) -
                               amountUnits(payroll.text("FP_F31")) -
                               amountUnits(payroll.text("FP_F30"));
    if (value <= 0 || parameters.firstInstallmentRubric.empty()) return 0;
    if (trimmed(period.firstInstallmentDate).empty()) return 0;
    const bool dated =
        dateOf(payroll, "FP_DT1") == gridDate(period.firstInstallmentDate);
    return dated ? value : 0;
}

// One payment of the worker: its date, kind, the period of the remuneration it pays and the net.
struct Payment {
    esocial::Date date;
    const char* kind = ordinaryPayment;
    std::string perRef;
    std::int64_t net = 0;
};

// The 13th salary paid on its payment date, when the worker's 13th was paid in that year.
// The 13th salary's own payroll already pays it in its first payment.
std::optional<Payment> thirteenthPayment(const payroll::Record& payroll, const PaidPayroll& paid,
                                         const PeriodInputs& period) {
    if (paid.annual || trimmed(period.thirteenthPaymentDate).empty()) return std::nullopt;
    const esocial::Date paidOn = dateOf(payroll, "FP_DT4");
    const std::int64_t net = amountUnits(payroll.text("FP_DT7"));
    const esocial::Date paymentDate = gridDate(period.thirteenthPaymentDate);
    if (!paidOn.isSet() || net <= 0 || paidOn.year != paymentDate.year) return std::nullopt;
    return Payment{paymentDate, ordinaryPayment, paid.year, net};
}

// The termination's payment refers to the severance pay of the month of the termination date.
std::string terminationPeriod(const payroll::Record& payroll) {
    const esocial::Date terminated = dateOf(payroll, "FP_DDE");
    if (!terminated.isSet()) {
        throw BuildRefused(workerRecordName(trimmed(payroll.text("F_COD"))) +
                           ": a folha é de rescisão (F_CDE) mas o funcionário não tem a data de "
                           "desligamento (FP_DDE).");
    }
    return yearMonth(terminated);
}

void addPayment(esocial::ValueGroup& beneficiary, const Payment& payment) {
    beneficiary.add("infoPgto")
        .set("dtPgto", payment.date)
        .set("tpPgto", payment.kind)
        .set("perRef", payment.perRef)
        .set("ideDmDev", payrollDemonstrationId())
        .set("vrLiq", documentAmount(payment.net));
}

// An alimony beneficiary paid in the payroll, with the amounts of its sequences added up.
struct AlimonyBeneficiary {
    std::string cpf;
    esocial::Date birth;
    std::string name;
    std::int64_t units = 0;
};

// The alimony beneficiaries paid in the payroll, in sequence order, one per CPF.
std::vector<AlimonyBeneficiary> alimonyBeneficiaries(payroll::PayrollSession& session,
                                                     const payroll::Record& payroll,
                                                     const PaidPayroll& paid,
                                                     const std::string& workerCpfDigits) {
    const std::string workerCode = trimmed(payroll.text("F_COD"));
    const std::string worker = workerRecordName(workerCode);
    const auto rows =
        payroll::Query(session,
                       "SELECT P_SEQ, P_CPF, P_NAS, P_NOM, MP_VLR FROM FOLMOVPENSAO"
                       " INNER JOIN FOLPENSAO ON P_EMP = MP_EMP AND P_COD = MP_COD"
                       " AND P_SEQ = MP_SEQ"
                       " WHERE MP_EMP = :company AND MP_ANO = :year AND MP_MES = :month"
                       " AND MP_COD = :code ORDER BY MP_SEQ")
            .bind(payroll.text("F_EMP"))
            .bind(paid.year)
            .bind(paid.month)
            .bind(payroll.text("F_COD"))
            .records();
    std::vector<AlimonyBeneficiary> beneficiaries;
    for (const payroll::Record& row : rows) {
        const std::int64_t units = amountUnits(row.text("MP_VLR"));
        // Nothing paid to the beneficiary this month: nothing deducted.
        if (units <= 0) continue;
        // The dependant is known to the service by the CPF alone: without it the payment cannot
        // go, and it cannot be the worker's own.
        if (trimmed(row.text("P_CPF")).empty()) {
            throw BuildRefused(worker + ": o beneficiário de pensão " + trimmed(row.text("P_SEQ")) +
                               " não tem o CPF (P_CPF) que o eSocial exige.");
        }
        const std::string cpf =
            cpfDigits(row.text("P_CPF"), worker, "CPF do beneficiário de pensão (P_CPF)");
        if (cpf == workerCpfDigits) {
            throw BuildRefused(worker +
                               ": o CPF do beneficiário de pensão (P_CPF) é o do próprio "
                               "funcionário.");
        }
        auto same = std::find_if(beneficiaries.begin(), beneficiaries.end(),
                                 [&](const AlimonyBeneficiary& known) { return known.cpf == cpf; });
        if (same == beneficiaries.end()) {
            beneficiaries.push_back(
                {cpf, dateOf(row, "P_NAS"), trimmed(row.text("P_NOM")), units});
        } else {
            same->units += units;
        }
    }
    return beneficiaries;
}

// Each alimony beneficiary paid in the payroll: a dependant known by this event (not the
// worker's income-tax dependant, so without depIRRF, and so without tpDep) and, under the one
// income-tax code of the payroll, the deduction of the payment.
void addAlimony(esocial::ValueGroup& complement,
                const std::vector<AlimonyBeneficiary>& beneficiaries, const PaidPayroll& paid) {
    if (beneficiaries.empty()) return;
    for (const AlimonyBeneficiary& beneficiary : beneficiaries) {
        esocial::ValueGroup& dependant = complement.add("infoDep");
        dependant.set("cpfDep", beneficiary.cpf);
        if (beneficiary.birth.isSet()) dependant.set("dtNascto", beneficiary.birth);
        if (!beneficiary.name.empty()) dependant.set("nome", beneficiary.name);
    }
    esocial::ValueGroup& incomeTax = complement.add("infoIRCR");
    incomeTax.set("tpCR", alimonyIncomeTaxCode);
    for (const AlimonyBeneficiary& beneficiary : beneficiaries) {
        incomeTax.add("penAlim")
            .set("tpRend", paid.annual ? thirteenthIncome : monthlyIncome)
            .set("cpfDep", beneficiary.cpf)
            .set("vlrDedPenAlim", documentAmount(beneficiary.units));
    }
}

// Each health-plan rubric of the payroll with its operator and the amount the holder paid.
void addHealthPlans(esocial::ValueGroup& complement, payroll::PayrollSession& session,
                    const payroll::Record& payroll, const PaidPayroll& paid) {
    const auto plans =
        payroll::Query(session,
                       "SELECT FE_EVE, FE_VLR, E_PS_CNPJ, E_PS_ANS FROM FOLFOLHA_EVENTOS"
                       " INNER JOIN FOLEVENT ON E_COD = FE_EVE"
                       " WHERE FE_EMP = :company AND FE_ANO = :year AND FE_MES = :month"
                       " AND FE_COD = :code AND E_CLASS1 = :class AND FE_VLR > 0"
                       " ORDER BY FE_EVE")
            .bind(payroll.text("F_EMP"))
            .bind(paid.year)
            .bind(paid.month)
            .bind(payroll.text("F_COD"))
            .bind(static_cast<int>(healthPlanClass))
            .records();
    for (const payroll::Record& plan : plans) {
        if (trimmed(plan.text("E_PS_CNPJ")).empty()) continue;
        const std::string rubric = "Evento " + trimmed(plan.text("FE_EVE"));
        esocial::ValueGroup& health = complement.add("planSaude");
        health.set("cnpjOper", cnpjDigits(plan.text("E_PS_CNPJ"), rubric,
                                          "CNPJ da operadora do plano de saúde (E_PS_CNPJ)"));
        const std::string ans = trimmed(plan.text("E_PS_ANS"));
        if (!ans.empty()) health.set("regANS", ans);
        health.set("vlrSaudeTit", documentAmount(amountUnits(plan.text("FE_VLR"))));
    }
}

// The worker's payments of the payroll, one event per month they were paid in (the layout keeps
// each payment inside its event's perApur): the payroll's net on the payment date and the 13th
// salary on its own date, with the income-tax information of the payroll beside the payroll's
// net. Everything that can refuse the worker is read before an event is added.
void buildPayments(const BuildContext& context, payroll::PayrollSession& session,
                   const payroll::Record& payroll, const PaidPayroll& paid,
                   const Parameters& parameters, esocial::TEventos& eventos) {
    const std::string workerCode = trimmed(payroll.text("F_COD"));
    const std::string cpf = workerCpf(payroll.text("FP_CIC"), workerCode);
    std::int64_t net = slotsNet(payroll, parameters);
    if (paid.firstInstallment) net += firstInstallment(payroll, parameters, context.period);
    const bool termination = !trimmed(payroll.text("F_CDE")).empty();

    std::optional<esocial::ValueGroup> complement;
    if (context.version >= esocial::TVersaoeSocial::veS01_02_00) {
        complement.emplace();
        addAlimony(*complement, alimonyBeneficiaries(session, payroll, paid, cpf), paid);
        addHealthPlans(*complement, session, payroll, paid);
    }

    std::vector<Payment> payments{
        {gridDate(context.period.paymentDate), termination ? terminationPayment : ordinaryPayment,
         termination ? terminationPeriod(payroll) : paid.perRef, std::max<std::int64_t>(net, 0)}};
    if (auto thirteenth = thirteenthPayment(payroll, paid, context.period)) {
        payments.push_back(std::move(*thirteenth));
    }

    std::map<std::string, esocial::TEvtPgtos*> eventOfMonth;
    for (const Payment& payment : payments) {
        const std::string perApur = yearMonth(payment.date);
        esocial::TEvtPgtos*& event = eventOfMonth[perApur];
        if (event == nullptr) {
            event = &eventos.Periodicos.S1210.Add();
            event->Origem = workerCode;
            fillHeader(*event, context);
            event->ideEvento.indApuracao = esocial::TpIndApuracao::iapuMensal;
            event->ideEvento.perApur = perApur;
            event->body().group("ideBenef").set("cpfBenef", cpf);
        }
        addPayment(event->body().group("ideBenef"), payment);
    }
    esocial::TEvtPgtos& payrollEvent = *eventOfMonth.at(yearMonth(payments.front().date));
    if (net < 0) {
        // The layout has no negative net: the worker received nothing.
        addBuilderAlert(payrollEvent, "vrLiq",
                        workerRecordName(workerCode) + ": os descontos superam os proventos em " +
                            documentAmount(-net).toText() + "; valor líquido enviado como 0.00.");
    }
    if (complement) payrollEvent.body().group("ideBenef/infoIRComplem") = std::move(*complement);
}

}  // namespace

void MontarS1210(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const PaidPayroll paid = paidPayroll(context.period);
    const Parameters parameters = readParameters(session, context.companyCode);
    const std::string onlyWorker = trimmed(context.block.onlyWorker);
    std::vector<std::string> notices;
    for (const auto& [code, text] : context.block.rows) {
        const std::string workerCode = trimmed(code);
        if (!onlyWorker.empty() && workerCode != onlyWorker) continue;
        const auto payroll = readWorkerPayroll(session, context, paid, workerCode);
        if (!payroll) {
            // A worker missing from the payroll stops the block.
            notices.push_back("Registro " + workerCode + " não Localizado.");
            break;
        }
        try {
            buildPayments(context, session, *payroll, paid, parameters, eventos);
        } catch (const BuildRefused& refusal) {
            // A worker whose payments cannot go as the payroll holds them is left out alone.
            notices.push_back(refusal.what());
        }
    }
    if (!notices.empty()) throw BuildIncomplete(std::move(notices));
}

}  // namespace builders
