/*
 * Checks, on each backend, the factor of a rubric for an event: -1 when that event's own FOLEVENT
 * flag is "N", otherwise the surcharge E_ACR. One small FOLEVENT table serves a list of cases, and
 * each case is asked through GetFatorRubrica, through a RubricFactors that reads one code, and
 * through one that reads several. The three answers must agree.
 */
#include "builders/rubric_factor.h"

#include <gtest/gtest.h>

#include "support/builder_fixture.h"

using test_support::Backend;

namespace {

class RubricFactorTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

TEST_P(RubricFactorTest, MinusOneWhenFlaggedNoForTheEventElseTheSurcharge) {
    test_support::BuilderFixture fixture(GetParam());
    // Each flag column speaks for one event: this rubric gives -1 for S-1200 and its surcharge,
    // 1.5, for S-2299.
    fixture.insert(
        "FOLEVENT",
        {{"E_COD", "010"}, {"E_ACR", "1.5"}, {"E_ESOCIAL_S1200", "N"}, {"E_ESOCIAL_S2299", "S"}});
    fixture.insert("FOLEVENT", {{"E_COD", "020"}, {"E_ACR", "0.25"}});
    fixture.insert("FOLEVENT", {{"E_COD", "030"}, {"E_ESOCIAL_S2299", "N"}});

    struct Case {
        const char* code;
        const char* event;
        const char* factor;
    };
    const Case cases[] = {
        {"010", "S-1200", "-1.0000"}, {"010", "S-2299", "1.5000"},
        {"020", "S-1200", "0.2500"},  {"020", "S-2299", "0.2500"},  // empty flags are not "N"
        {"030", "S-1200", "0.0000"},  {"030", "S-2299", "-1.0000"},
        {"999", "S-1200", "0.0000"},  {"999", "S-2299", "0.0000"},  // no FOLEVENT row
        {"010", "S-1010", "0.0000"},  {"010", "", "0.0000"},        // other events
    };
    for (const auto& [code, event, factor] : cases) {
        SCOPED_TRACE(std::string(code) + " " + event);
        EXPECT_EQ(builders::GetFatorRubrica(fixture.session(), code, event).toText(), factor);
        // The factors of a build give the same, read alone or with other rubrics.
        builders::RubricFactors alone(fixture.session(), event);
        EXPECT_EQ(alone.of(code).toText(), factor);
        builders::RubricFactors together(fixture.session(), event);
        // The list repeats codes and includes "999", which has no row; `code` itself comes three
        // times, as "030" does when it is the case.
        together.read({"030", code, "999", "010", "020", code});
        EXPECT_EQ(together.of(code).toText(), factor);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RubricFactorTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
