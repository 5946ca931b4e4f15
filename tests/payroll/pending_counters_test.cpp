/*
 * Checks the counts of pending events against figures from the counter fixture, and the rule that
 * decides whether a count is limited to one company. The first suite runs on real databases, while
 * the second asks filtersByCompany() directly and needs none. Both take their rules from the
 * status flag table of the payroll code.
 */
#include "payroll/pending_counters.h"

#include <gtest/gtest.h>

#include "support/counter_fixture.h"
#include "support/test_database.h"

using test_support::Backend;

namespace {

class PendingCountersTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

TEST_P(PendingCountersTest, CountEveryFlaggedEventUnderBothConsolidations) {
    test_support::TestDatabase database(GetParam());
    auto session = database.connect();
    test_support::createCounterFixture(session);

    for (const auto& rule : payroll::statusFlagRules()) {
        const std::string event(rule.event);
        // at() throws for an event without a figure, so a rule added to statusFlagRules() needs an
        // expected count in both maps of the fixture.
        EXPECT_EQ(payroll::countPending(session, rule, "001", "N"),
                  test_support::pendingCountsOf001().at(event))
            << event << " limited to company 001";
        EXPECT_EQ(payroll::countPending(session, rule, "001", "S"),
                  test_support::pendingCountsOfAll().at(event))
            << event << " of every company";
    }
}

TEST_P(PendingCountersTest, ACompanyCodeIsABoundValueNotSqlText) {
    test_support::TestDatabase database(GetParam());
    auto session = database.connect();
    test_support::createCounterFixture(session);
    const auto& workers = payroll::statusFlagRule("S-2200");
    // Pasted into the SQL, this text could make the condition true for every row. Bound as a value
    // it is just a code that no company has, hence 0.
    EXPECT_EQ(payroll::countPending(session, workers, "' OR '1'='1", "N"), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, PendingCountersTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

struct FilterCase {
    const char* event;
    const char* consolidation;
    bool byCompany;
};

class CompanyFilterRule : public testing::TestWithParam<FilterCase> {};

TEST_P(CompanyFilterRule, FollowsTheEventAndTheConsolidationFlag) {
    const auto& [event, consolidation, byCompany] = GetParam();
    EXPECT_EQ(payroll::filtersByCompany(payroll::statusFlagRule(event), consolidation), byCompany);
}

// S-1010, S-1030 and S-1050 are not filtered even under "N", and S-1060 and S-1070 are filtered
// even under "S". S-2200 follows the flag, and "X" on S-2299 shows that a value other than "N"
// lifts the filter there.
INSTANTIATE_TEST_SUITE_P(
    PendingCounters, CompanyFilterRule,
    testing::Values(FilterCase{"S-1010", "N", false}, FilterCase{"S-1030", "N", false},
                    FilterCase{"S-1050", "N", false}, FilterCase{"S-1060", "S", true},
                    FilterCase{"S-1070", "S", true}, FilterCase{"S-2200", "N", true},
                    FilterCase{"S-2200", "S", false}, FilterCase{"S-2299", "X", false},
                    FilterCase{"S-2500", "N", true}));

}  // namespace
