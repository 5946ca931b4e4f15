/*
 * Works out the social-security contribution, the income tax and the 13th salary in whole cents,
 * with rates in hundredths of a percent, so that no floating point enters. applyRate does the
 * rounding for both taxes and for demoPercentOf. demoThirteenthSalary chains them: the income tax
 * is taken on what the contribution leaves of the gross.
 */
#include "payroll/demo/demo_pay_calculation.h"

#include <algorithm>
#include <array>

#include "payroll/demo/demo_dates.h"

namespace payroll {

namespace {

struct Bracket {
    std::int64_t upTo;    // cents
    std::int64_t rate;    // hundredths of a percent
    std::int64_t deduct;  // cents
};

constexpr std::array inssBrackets{Bracket{141200, 750, 0}, Bracket{266668, 900, 0},
                                  Bracket{400003, 1200, 0},
                                  Bracket{demoContributionCeiling, 1400, 0}};

constexpr std::array irrfBrackets{Bracket{225920, 0, 0}, Bracket{282665, 750, 16944},
                                  Bracket{375105, 1500, 38144}, Bracket{466468, 2250, 66277},
                                  Bracket{INT64_MAX, 2750, 89600}};

constexpr std::int64_t deductionPerDependant = 18959;

std::int64_t applyRate(std::int64_t amount, std::int64_t hundredthsOfPercent) {
    // Adding 5000 before the division rounds a non-negative amount half up: 33332 at 1200 is
    // 3999.84, which gives 4000.
    return (amount * hundredthsOfPercent + 5000) / 10000;
}

}  // namespace

std::int64_t demoPercentOf(std::int64_t amount, std::int64_t percent) {
    return applyRate(amount, percent * 100);
}

std::int64_t demoInssContribution(std::int64_t base) {
    std::int64_t contribution = 0;
    std::int64_t lower = 0;
    for (const auto& bracket : inssBrackets) {
        if (base <= lower) break;
        // Each slice is rounded by itself. A base of 300000 gives 10590 + 11292 + 4000 = 25882;
        // above the last limit nothing more is added.
        contribution += applyRate(std::min(base, bracket.upTo) - lower, bracket.rate);
        lower = bracket.upTo;
    }
    return contribution;
}

std::int64_t demoIrrfWithheld(std::int64_t taxableBase, int dependants) {
    const std::int64_t base = taxableBase - deductionPerDependant * dependants;
    // The last bracket reaches INT64_MAX, so the search always finds one. 300000 with one
    // dependant leaves 281041, taxed at 750: 21078 - 16944 = 4134.
    const auto bracket = std::find_if(irrfBrackets.begin(), irrfBrackets.end(),
                                      [&](const auto& b) { return base <= b.upTo; });
    return std::max<std::int64_t>(0, applyRate(base, bracket->rate) - bracket->deduct);
}

std::optional<DemoThirteenth> demoThirteenthSalary(const DemoWorker& worker) {
    if (!worker.isEmployee() || worker.isDismissed()) return std::nullopt;
    const std::tm yearStart = makeDate(demoPayrollYear, 1, 1);
    // A month counts when at least 15 of its days were worked.
    int months = 12;
    if (!isBefore(worker.admission, yearStart)) {
        // tm_mon counts from 0: admission on 10 March gives 12 - 2 = 10 months, on 16 March 9, and
        // on 16 December 0, so no 13th.
        months = 12 - worker.admission.tm_mon - (worker.admission.tm_mday > 15 ? 1 : 0);
    }
    if (months <= 0) return std::nullopt;

    DemoThirteenth thirteenth;
    thirteenth.months = months;
    thirteenth.gross = worker.monthlyPay * months / 12;
    if (isBefore(worker.admission, makeDate(demoPayrollYear, 11, 1))) {
        thirteenth.firstInstallment = thirteenth.gross / 2;
    }
    thirteenth.inss = demoInssContribution(thirteenth.gross);
    thirteenth.irrf =
        demoIrrfWithheld(thirteenth.gross - thirteenth.inss, worker.incomeTaxDependants());
    return thirteenth;
}

}  // namespace payroll
