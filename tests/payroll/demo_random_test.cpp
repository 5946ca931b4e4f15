/*
 * Pins the random draws and the date arithmetic that the demo payroll is built on. The draws are
 * compared with fixed numbers and checked for range, and the dates are checked across month ends,
 * year ends and leap days.
 */
#include "payroll/demo/demo_random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "payroll/demo/demo_dates.h"

namespace {

// Starts a new generator on each call, so the result depends on the seed and the count alone.
std::vector<int> firstDraws(std::uint32_t seed, int count) {
    payroll::DemoRandom random(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.between(1, 100));
    return draws;
}

// std::mt19937's output is fixed by the standard and the draws are our own arithmetic, so these
// numbers hold with every standard library; if they change, every demo database changes.
TEST(DemoRandom, DrawsTheSameNumbersEverywhere) {
    EXPECT_EQ(firstDraws(1, 8), (std::vector<int>{46, 40, 25, 69, 64, 14, 92, 42}));
    EXPECT_EQ(firstDraws(2024, 8), (std::vector<int>{13, 51, 85, 61, 24, 81, 51, 72}));
}

TEST(DemoRandom, CoversTheWholeRangeAndNothingElse) {
    payroll::DemoRandom random(7);
    std::set<int> seen;
    // With six possible values, 5000 draws make a missing one practically impossible, and the
    // fixed seed gives the same outcome on every run.
    for (int i = 0; i < 5000; ++i) seen.insert(random.between(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2, 3}));
}

TEST(DemoRandom, DatesStayWithinTheirBoundsBothIncluded) {
    payroll::DemoRandom random(3);
    const std::tm first = payroll::makeDate(2024, 2, 27);
    const std::tm last = payroll::makeDate(2024, 3, 1);
    std::set<int> offsets;
    for (int i = 0; i < 500; ++i)
        offsets.insert(payroll::daysBetween(first, random.dateBetween(first, last)));
    // 2024 is a leap year, so from 27 February to 1 March there are the 27th, 28th, 29th and 1st:
    // offsets 0 to 3, both ends included.
    EXPECT_EQ(offsets, (std::set<int>{0, 1, 2, 3}));
}

struct DateCase {
    const char* name;
    std::tm from;
    int days;
    std::tm expected;
};

class DemoDateArithmetic : public testing::TestWithParam<DateCase> {};

TEST_P(DemoDateArithmetic, AddsDaysAcrossMonthsYearsAndLeapDays) {
    const auto& [name, from, days, expected] = GetParam();
    const std::tm result = payroll::addDays(from, days);
    // std::tm has no equality operator, so year, month and day are compared one by one.
    EXPECT_EQ(payroll::yearOf(result), payroll::yearOf(expected));
    EXPECT_EQ(result.tm_mon, expected.tm_mon);
    EXPECT_EQ(result.tm_mday, expected.tm_mday);
    // daysBetween must undo addDays, negative steps included.
    EXPECT_EQ(payroll::daysBetween(from, result), days);
}

// The Decades case can be worked out by hand: 27 years of 365 days are 9855, plus 7 leap days from
// 2000 to 2024, minus the 4 days by which 5 January starts late, gives 9858.
INSTANTIATE_TEST_SUITE_P(
    DemoDates, DemoDateArithmetic,
    testing::Values(
        DateCase{"LeapDay", payroll::makeDate(2024, 2, 28), 1, payroll::makeDate(2024, 2, 29)},
        DateCase{"NoLeapDay", payroll::makeDate(2023, 2, 28), 1, payroll::makeDate(2023, 3, 1)},
        DateCase{"NewYear", payroll::makeDate(2024, 12, 31), 1, payroll::makeDate(2025, 1, 1)},
        DateCase{"Backwards", payroll::makeDate(2024, 3, 1), -1, payroll::makeDate(2024, 2, 29)},
        DateCase{"WholeLeapYear", payroll::makeDate(2024, 1, 1), 366,
                 payroll::makeDate(2025, 1, 1)},
        DateCase{"Decades", payroll::makeDate(1998, 1, 5), 9858, payroll::makeDate(2025, 1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
