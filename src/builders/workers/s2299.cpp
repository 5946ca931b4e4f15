#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "builders/conversions.h"
#include "builders/header_groups.h"
#include "builders/worker_codes.h"
#include "builders/workers/severance_items.h"
#include "builders/workers/workers.h"
#include "payroll/records.h"

namespace builders {

namespace {

// The severance pay goes as one payment demonstration of the employer's own lotação.
constexpr const char* paymentDemonstration = "001";
constexpr const char* lotacao = "001";
constexpr std::int64_t cnpjInscription = 1;
// indApurIR: the income tax of the severance pay is worked out as in the monthly payroll, as
// S-1200 declares it.
constexpr std::int64_t incomeTaxFromPayroll = 0;
// A surcharge factor of 100 is the rubric's plain value and goes unsent.
constexpr std::int64_t plainFactorUnits = 1000000;  // 100 with four places
// The notice is of 30 days and 3 more per full year of service, up to 90 days in all.
constexpr int baseNoticeDays = 30;
constexpr int noticeDaysPerYear = 3;
constexpr int longestNotice = 90;
// pensAlim tells the FGTS to withhold alimony from the worker's account. The payroll keeps no
// such order: the alimony it keeps (RE_DV06) is withheld from the severance pay and goes as a
// deduction rubric, so declaring it here would withhold it twice.
constexpr std::int64_t noFgtsAlimony = 0;
// grauExp of a worker exposed to no harmful agent.
constexpr std::int64_t notExposed = 1;

esocial::Date daysAfter(const esocial::Date& date, int days) {
    using namespace std::chrono;
    const year_month_day later{sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                                        day{static_cast<unsigned>(date.day)}} +
                               std::chrono::days{days}};
    return {static_cast<int>(later.year()), static_cast<int>(static_cast<unsigned>(later.month())),
            static_cast<int>(static_cast<unsigned>(later.day()))};
}

bool isPositive(const std::string& cell) { return severanceNumber(cell).units() > 0; }

// Full years from the admission to the termination.
int fullYearsOfService(const esocial::Date& admission, const esocial::Date& dismissal) {
    int years = dismissal.year - admission.year;
    if (dismissal.month < admission.month ||
        (dismissal.month == admission.month && dismissal.day < admission.day)) {
        --years;
    }
    return std::max(years, 0);
}

int noticeDays(const payroll::Record& termination, const esocial::Date& dismissal) {
    if (trimmed(termination.text("FP_D11")).empty()) {
        refuseMissingValue(workerRecordName(termination.text("RE_FUN")),
                           "data de admissão (FP_D11)");
    }
    const int years = fullYearsOfService(dateOf(termination, "FP_D11"), dismissal);
    return std::min(baseNoticeDays + noticeDaysPerYear * years, longestNotice);
}

// grauExp of the worker's job (F_ESPECIAL 1 to 4; 0 or empty: not exposed). Every worker of the
// general social-security regime declares it.
std::int64_t exposureGrade(const payroll::Record& termination) {
    const std::string grade = trimmed(termination.text("F_ESPECIAL"));
    constexpr std::string_view field = "grau de exposição a agentes nocivos (F_ESPECIAL)";
    const std::string record = "Função " + termination.text("FP_FUN");
    std::int64_t value = 0;
    try {
        value = zeroPrefixedInteger(grade);
    } catch (const std::invalid_argument&) {
        refuseUncodedValue(record, field, grade);
    }
    if (value == 0) return notExposed;
    if (value < 1 || value > 4) refuseUncodedValue(record, field, grade);
    return value;
}

esocial::ValueGroup dismissalInfo(const payroll::Record& termination) {
    const esocial::Date dismissal = dateOf(termination, "RE_AFA");
    const bool noticePaid = isPositive(termination.text("RE_PV02"));

    esocial::ValueGroup info;
    info.set("mtvDeslig", termination.text("D_ESOCIAL"))
        .set("dtDeslig", dismissal)
        .set("dtAvPrv", dateOf(termination, "RE_APR"))
        .set("indPagtoAPI", noticePaid ? "S" : "N");
    if (noticePaid) {
        info.set("dtProjFimAPI", daysAfter(dismissal, noticeDays(termination, dismissal)));
    }
    info.set("pensAlim", noFgtsAlimony);
    // Layout 2.4.1 asks whether the worker has a loan guaranteed by the FGTS; the payroll keeps
    // none.
    info.set("consigFGTS/idConsig", "N");
    return info;
}

// A rubric of the grid with its quantity, factor, unit value and value.
void addPaidRubric(esocial::ValueGroup& estabLot, const SeveranceItemsGrid::Row& item) {
    const std::string code = trimmed(item[itemCode]);
    const esocial::Decimal quantity = decimalOfColumn(item[itemQuantity], 2);
    const esocial::Decimal value = decimalOfColumn(item[itemValue], 2);
    const esocial::Decimal factor = severanceNumber(item[itemFactor]);

    esocial::ValueGroup& rubric = estabLot.add("detVerbas");
    rubric.set("codRubr", code).set("ideTabRubr", code).set("qtdRubr", quantity);
    if (factor.units() > 0 && factor.units() != plainFactorUnits) rubric.set("fatorRubr", factor);
    if (quantity.units() > 0 && value.units() > 0) {
        // Hundredths of the value per unit, rounded half up.
        const std::int64_t unitCents =
            (value.units() * 200 + quantity.units()) / (2 * quantity.units());
        rubric.set("vrUnit", esocial::Decimal(unitCents, 2));
    }
    rubric.set("vrRubr", value).set("indApurIR", incomeTaxFromPayroll);
}

// The severance pay: every item of the grid with a code and a value, unless its rubric is not
// sent in S-2299 (a negative factor).
esocial::ValueGroup severancePay(const SeveranceItemsGrid& grid, const BuildContext& context,
                                 std::int64_t exposureGrade) {
    esocial::ValueGroup pay;
    esocial::ValueGroup& demonstration = pay.add("dmDev");
    demonstration.set("ideDmDev", paymentDemonstration);
    esocial::ValueGroup& estabLot = demonstration.add("infoPerApur/ideEstabLot");
    estabLot.set("tpInsc", cnpjInscription)
        .set("nrInsc", context.employerNumber)
        .set("codLotacao", lotacao);
    for (std::size_t row = 1; row < grid.rows.size(); ++row) {
        const SeveranceItemsGrid::Row& item = grid.rows[row];
        if (trimmed(item[itemCode]).empty() || !isPositive(item[itemValue])) continue;
        if (severanceNumber(item[itemFactor]).units() < 0) continue;
        addPaidRubric(estabLot, item);
    }
    estabLot.set("infoAgNocivo/grauExp", exposureGrade);
    return pay;
}

}  // namespace

void MontarS2299(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto termination =
        terminationQuery(session, context,
                         "SELECT RE_EMP, RE_FUN, RE_AFA, RE_PV02, FP_CIC, FP_PIS, FP_D11, FP_FUN, "
                         "D_ESOCIAL, F_ESPECIAL, RE_APR FROM FOLRESCI "
                         "INNER JOIN FOLFUNCI ON FP_COD = RE_FUN AND FP_EMP = RE_EMP "
                         "INNER JOIN FOLMDEMI ON D_COD = RE_DES "
                         "INNER JOIN FOLFUNCA ON F_CO = FP_FUN")
            .first();
    if (!termination) throw BuildRefused("Nenhum Deslicamento localizado.");

    const std::string& workerCode = termination->text("RE_FUN");
    const std::string cpf = workerCpf(termination->text("FP_CIC"), workerCode);
    esocial::ValueGroup info = dismissalInfo(*termination);
    CarregarVerbasRescisao(context, session);
    if (context.severanceItems.tag == 1) {
        info.group("verbasResc") =
            severancePay(context.severanceItems, context, exposureGrade(*termination));
    }

    auto& event = eventos.NaoPeriodicos.S2299.Add();
    fillHeader(event, context);
    event.body()
        .group("ideVinculo")
        .set("cpfTrab", cpf)
        .set("nisTrab", termination->text("FP_PIS"))
        .set("matricula", workerCode);
    event.body().group("infoDeslig") = std::move(info);
}

}  // namespace builders
