#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

#include "payroll/demo/demo_workers.h"

namespace payroll {

// The payroll arithmetic of the demo data, in cents, after the 2024 tables.

constexpr std::int64_t demoMinimumWage = 141200;
constexpr std::int64_t demoContributionCeiling = 778602;
constexpr std::int64_t demoFamilyAllowanceLimit = 181926;  // pay up to which it is due
constexpr std::int64_t demoFamilyAllowancePerChild = 6204;

// Employee's social-security contribution: progressive rates up to the ceiling.
std::int64_t demoInssContribution(std::int64_t base);

// Income tax withheld on a taxable base (after the contribution), less the dependants' deduction.
std::int64_t demoIrrfWithheld(std::int64_t taxableBase, int dependants);

// A share of an amount, rounded to the cent: percentOf(1000, 15) is 150.
std::int64_t demoPercentOf(std::int64_t amount, std::int64_t percent);

struct DemoThirteenth {
    int months = 0;  // twelfths earned
    std::int64_t gross = 0;
    std::int64_t firstInstallment = 0;  // 0: not paid in November
    std::int64_t inss = 0;
    std::int64_t irrf = 0;
    std::int64_t net() const { return gross - firstInstallment - inss - irrf; }
};

// The 13th salary of an employee still employed in December; none for anybody else.
std::optional<DemoThirteenth> demoThirteenthSalary(const DemoWorker& worker);

constexpr int demoThirteenthFirstInstallmentDay = 29;  // of November
constexpr int demoThirteenthPaymentDay = 20;           // of December

}  // namespace payroll
