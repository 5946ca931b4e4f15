#include "builders/dispatch.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "support/builder_fixture.h"
#include "support/representative_events.h"

using esocial::TVersaoeSocial;
using test_support::Backend;

namespace {

TEST(DispatchTable, EveryOptionOfTheChooserOnceFoundByEventOrButton) {
    const auto table = builders::dispatchTable();
    EXPECT_EQ(table.size(), 45u);
    std::set<std::string_view> buttons;
    std::set<std::string_view> events;
    for (const auto& row : table) {
        buttons.insert(row.button);
        events.insert(row.event);
        EXPECT_EQ(&builders::dispatchRow(row.button), &row);
        EXPECT_EQ(&builders::dispatchRow(row.event), &row);
    }
    EXPECT_EQ(buttons.size(), table.size());
    EXPECT_EQ(events.size(), table.size());
    EXPECT_EQ(builders::dispatchRow("cbS2230_ferias").event, "S-2230 férias");
    EXPECT_THROW(builders::dispatchRow("S-9999"), std::out_of_range);
}

TEST(Dispatch, EventsWithoutABuilderAddNothingAndSayNothing) {
    test_support::BuilderFixture fixture(Backend::SQLite);
    fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA"}});
    for (const char* event : {"S-1005", "S-1050", "S-1060", "S-2250", "S-1035"}) {
        SCOPED_TRACE(event);
        // Whatever the container held before, the dispatcher starts from an empty one.
        test_support::configureForVersion(fixture.component(), TVersaoeSocial::veS01_02_00);
        test_support::addRepresentativeEvent(fixture.component(), esocial::TTipoEvento::teS1000);
        fixture.build(event, "001", TVersaoeSocial::veS01_02_00);
        EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
        EXPECT_TRUE(fixture.prompt.messages.empty());
    }
}

TEST(Dispatch, ARefusedBuildIsToldAndLeavesNoEvent) {
    test_support::BuilderFixture fixture(Backend::SQLite);
    fixture.insert("FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}});
    fixture.build("S-1010", "001", TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.component().Eventos().Count(), 1u);

    fixture.build("cbS1010", "002", TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(fixture.component().Eventos().Count(), 0u);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Nenhum evento localizado."});
}

}  // namespace
