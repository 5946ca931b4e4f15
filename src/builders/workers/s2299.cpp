#include <chrono>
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
constexpr std::int64_t incomeTaxFromPayroll = 1;  // indApurIR
// A surcharge factor of 100 is the rubric's plain value and goes unsent.
constexpr std::int64_t plainFactorUnits = 1000000;  // 100 with four places
// Notice paid in cash projects the end of the bond this many days after the termination.
constexpr int projectedNoticeDays = 30;
constexpr std::int64_t alimonyInValue = 2;  // pensAlim: alimony withheld as an amount
constexpr std::int64_t noAlimony = 0;

esocial::Date daysAfter(const esocial::Date& date, int days) {
    using namespace std::chrono;
    const year_month_day later{sys_days{year{date.year} / month{static_cast<unsigned>(date.month)} /
                                        day{static_cast<unsigned>(date.day)}} +
                               std::chrono::days{days}};
    return {static_cast<int>(later.year()), static_cast<int>(static_cast<unsigned>(later.month())),
            static_cast<int>(static_cast<unsigned>(later.day()))};
}

bool isPositive(const std::string& cell) { return severanceNumber(cell).units() > 0; }

// Special-retirement exposure grades (F_ESPECIAL 1 to 4); other values send no exposure group.
bool isExposureGrade(std::int64_t grade) { return grade >= 1 && grade <= 4; }

esocial::ValueGroup dismissalInfo(const payroll::Record& termination) {
    const esocial::Date dismissal = dateOfColumn(termination.text("RE_AFA"));
    const bool noticePaid = isPositive(termination.text("RE_PV02"));
    const bool alimony = isPositive(termination.text("RE_DV06"));

    esocial::ValueGroup info;
    info.set("mtvDeslig", termination.text("D_ESOCIAL"))
        .set("dtDeslig", dismissal)
        .set("dtAvPrv", dateOfColumn(termination.text("RE_APR")))
        .set("indPagtoAPI", noticePaid ? "S" : "N");
    if (noticePaid) info.set("dtProjFimAPI", daysAfter(dismissal, projectedNoticeDays));
    info.set("pensAlim", alimony ? alimonyInValue : noAlimony);
    if (alimony) info.set("vrAlim", decimalOfColumn(termination.text("RE_DV06"), 2));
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
    if (isExposureGrade(exposureGrade)) estabLot.set("infoAgNocivo/grauExp", exposureGrade);
    return pay;
}

}  // namespace

void MontarS2299(BuildContext& context, payroll::PayrollSession& session,
                 esocial::TEventos& eventos) {
    const auto termination =
        terminationQuery(session, context,
                         "SELECT RE_EMP, RE_FUN, RE_AFA, RE_PV02, RE_DV06, FP_CIC, FP_PIS, "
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
        info.group("verbasResc") = severancePay(
            context.severanceItems, context, zeroPrefixedInteger(termination->text("F_ESPECIAL")));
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
