#include "builders/periodic/s1210.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "builders/builder_alerts.h"
#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "payroll/records.h"

namespace builders {

namespace {

constexpr int slotCount = 40;
// Amounts add up in ten-thousandths, as the payroll rounds them.
constexpr int amountPlaces = 4;
constexpr int documentPlaces = 2;
// Rubrics up to this code are earnings, those after it deductions.
constexpr std::int64_t lastEarningCode = 500;

constexpr const char* ordinaryPayment = "1";
constexpr const char* terminationPayment = "2";
constexpr const char* payrollDemonstration = "1";
constexpr const char* terminationDemonstration = "001";
constexpr const char* alimonyDependant = "12";          // tpDep
constexpr const char* alimonyIncomeTaxCode = "056107";  // tpCR
constexpr std::int64_t monthlyIncome = 11;              // tpRend of the month's alimony
constexpr std::int64_t thirteenthIncome = 12;           // tpRend of the 13th salary's alimony
constexpr std::int64_t healthPlanClass = 25;            // E_CLASS1 of a health-plan rubric

// The payroll the block pays, from the period inputs.
struct PaidPayroll {
    std::string year;
    std::string month;  // of the payroll table: the competence's, or "13"
    // The S-1.x layouts take the payments of a month: "yyyy-mm" of the competence, also for the
    // 13th salary's payroll.
    std::string perApur;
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
    payroll.perApur = payroll.year + "-" + month;
    payroll.perRef = payroll.annual ? payroll.year : payroll.perApur;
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
        "SELECT F_EMP, F_COD, F_CDE, FP_CIC, FP_DT1, FP_DT2, FP_F30, FP_F31, FP_DT4, FP_DT7" +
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

// Rubric codes are compared as numbers, so that "0510" and "510" are both deductions; a code
// that is not a number is compared as text.
bool isDeduction(const std::string& code) {
    const bool numeric = std::ranges::all_of(code, [](char c) { return c >= '0' && c <= '9'; });
    if (numeric) return wholeNumber(code) > lastEarningCode;
    return code > std::to_string(lastEarningCode);
}

// The earnings less the deductions of the payroll's slots, without the rubric kept out of it.
std::int64_t slotsNet(const payroll::Record& payroll, const Parameters& parameters) {
    std::int64_t net = 0;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const std::string code = trimmed(payroll.text("F_CV" + std::to_string(slot)));
        const std::int64_t value = amountUnits(payroll.text("F_VA" + std::to_string(slot)));
        if (code.empty() || value <= 0 || code == parameters.excludedRubric) continue;
        net += isDeduction(code) ? -value : value;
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
        dateOfColumn(payroll.text("FP_DT1")) == gridDate(period.firstInstallmentDate);
    return dated ? value : 0;
}

void addPayment(esocial::ValueGroup& beneficiary, const esocial::Date& date, const char* kind,
                const std::string& period, const char* demonstration, std::int64_t net) {
    beneficiary.add("infoPgto")
        .set("dtPgto", date)
        .set("tpPgto", kind)
        .set("perRef", period)
        .set("ideDmDev", demonstration)
        .set("vrLiq", documentAmount(net));
}

// The 13th salary paid on its payment date, when the worker's 13th was paid in that year.
// The 13th salary's own payroll already pays it in its first payment.
void addThirteenthPayment(esocial::ValueGroup& beneficiary, const payroll::Record& payroll,
                          const PaidPayroll& paid, const PeriodInputs& period) {
    if (paid.annual || trimmed(period.thirteenthPaymentDate).empty()) return;
    const esocial::Date paidOn = dateOfColumn(payroll.text("FP_DT4"));
    const std::int64_t net = amountUnits(payroll.text("FP_DT7"));
    const esocial::Date paymentDate = gridDate(period.thirteenthPaymentDate);
    if (!paidOn.isSet() || net <= 0 || paidOn.year != paymentDate.year) return;
    addPayment(beneficiary, paymentDate, ordinaryPayment, paid.year, payrollDemonstration, net);
}

// Each alimony beneficiary paid in the payroll: a dependant and the deduction of the payment.
void addAlimony(esocial::ValueGroup& complement, payroll::PayrollSession& session,
                const payroll::Record& payroll, const PaidPayroll& paid) {
    const std::string& workerCode = payroll.text("F_COD");
    const auto beneficiaries =
        payroll::Query(session,
                       "SELECT P_CPF, P_NAS, P_NOM, MP_VLR FROM FOLMOVPENSAO"
                       " INNER JOIN FOLPENSAO ON P_EMP = MP_EMP AND P_COD = MP_COD"
                       " AND P_SEQ = MP_SEQ"
                       " WHERE MP_EMP = :company AND MP_ANO = :year AND MP_MES = :month"
                       " AND MP_COD = :code ORDER BY MP_SEQ")
            .bind(payroll.text("F_EMP"))
            .bind(paid.year)
            .bind(paid.month)
            .bind(workerCode)
            .records();
    for (const payroll::Record& beneficiary : beneficiaries) {
        const std::string cpf = cpfDigits(beneficiary.text("P_CPF"), workerRecordName(workerCode),
                                          "CPF do beneficiário de pensão (P_CPF)");
        complement.add("infoDep")
            .set("cpfDep", cpf)
            .set("dtNascto", dateOfColumn(beneficiary.text("P_NAS")))
            .set("nome", trimmed(beneficiary.text("P_NOM")))
            .set("tpDep", alimonyDependant);
        complement.add("infoIRCR")
            .set("tpCR", alimonyIncomeTaxCode)
            .add("penAlim")
            .set("tpRend", paid.annual ? thirteenthIncome : monthlyIncome)
            .set("cpfDep", cpf)
            .set("vlrDedPenAlim", documentAmount(amountUnits(beneficiary.text("MP_VLR"))));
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

void buildPayment(const BuildContext& context, payroll::PayrollSession& session,
                  const payroll::Record& payroll, const PaidPayroll& paid,
                  const Parameters& parameters, esocial::TEventos& eventos) {
    const std::string& workerCode = payroll.text("F_COD");
    const std::string cpf = workerCpf(payroll.text("FP_CIC"), workerCode);
    std::int64_t net = slotsNet(payroll, parameters);
    if (paid.firstInstallment) net += firstInstallment(payroll, parameters, context.period);
    const bool termination = !trimmed(payroll.text("F_CDE")).empty();

    auto& event = eventos.Periodicos.S1210.Add();
    event.Origem = trimmed(workerCode);
    fillHeader(event, context);
    event.ideEvento.indApuracao =
        paid.annual ? esocial::TpIndApuracao::iapuAnual : esocial::TpIndApuracao::iapuMensal;
    event.ideEvento.perApur = paid.perApur;
    if (net < 0) {
        // The layout has no negative net: the worker received nothing.
        addBuilderAlert(event, "vrLiq",
                        workerRecordName(workerCode) + ": os descontos superam os proventos em " +
                            documentAmount(-net).toText() + "; valor líquido enviado como 0.00.");
        net = 0;
    }

    esocial::ValueGroup& beneficiary = event.body().group("ideBenef");
    beneficiary.set("cpfBenef", cpf);
    addPayment(beneficiary, gridDate(context.period.paymentDate),
               termination ? terminationPayment : ordinaryPayment, paid.perRef,
               termination ? terminationDemonstration : payrollDemonstration, net);
    addThirteenthPayment(beneficiary, payroll, paid, context.period);
    if (context.version >= esocial::TVersaoeSocial::veS01_02_00) {
        esocial::ValueGroup& complement = beneficiary.group("infoIRComplem");
        addAlimony(complement, session, payroll, paid);
        addHealthPlans(complement, session, payroll, paid);
    }
}

}  // namespace

void MontarS1210(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const PaidPayroll paid = paidPayroll(context.period);
    const Parameters parameters = readParameters(session, context.companyCode);
    const std::string onlyWorker = trimmed(context.block.onlyWorker);
    for (const auto& [code, text] : context.block.rows) {
        const std::string workerCode = trimmed(code);
        if (!onlyWorker.empty() && workerCode != onlyWorker) continue;
        const auto payroll = readWorkerPayroll(session, context, paid, workerCode);
        if (!payroll) throw BuildIncomplete({"Registro " + workerCode + " não Localizado."});
        buildPayment(context, session, *payroll, paid, parameters, eventos);
    }
}

}  // namespace builders
