/*
 * The main screen is driven the way the program drives it: start takes the argument list,
 * connects, fills the company box and counts the pending rows, and chooseCompany counts again for
 * another company. The fixture prepares a database through a session of its own, so the screen has
 * to open its connection from the arguments. The tests read the result through the visible labels.
 * They also cover the ways a start can stop early and what the screen keeps after that.
 */
#include "screens/main_screen.h"

#include <gtest/gtest.h>

#include "support/counter_fixture.h"
#include "support/test_database.h"

using screens::MainScreen;
using test_support::Backend;
using test_support::TestDatabase;

namespace {

// Hidden labels are left out, so a missing name in the map means that the label is not shown, and
// at() on it throws and fails the test.
std::map<std::string, std::string> shownCounters(const MainScreen& screen) {
    std::map<std::string, std::string> shown;
    for (const auto& label : screen.counters()) {
        if (label.visible) shown[std::string(label.name)] = label.text;
    }
    return shown;
}

class MainScreenTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database_ = std::make_unique<TestDatabase>(GetParam());
        auto session = database_->connect();
        test_support::createCounterFixture(session);
    }

    std::unique_ptr<TestDatabase> database_;
};

TEST_P(MainScreenTest, StartsFromTheCommandLineAndCountsTheCompanysPendingRows) {
    MainScreen screen(database_->odbc());
    // The argument is longer than the company code: "00123" must give company 001.
    ASSERT_EQ(screen.start(database_->startArguments("00123")), MainScreen::StartResult::Started);

    EXPECT_EQ(screen.companyCode(), "001");
    EXPECT_EQ(screen.companyItems(),
              (std::vector<std::string>{"001  EMPRESA UM LTDA", "002  EMPRESA DOIS LTDA"}));
    EXPECT_EQ(screen.selectedCompany(), 0u);
    // Comparing the whole map also proves that nothing else is visible, such as sta_2298, which
    // has no pending row in company 001.
    EXPECT_EQ(shownCounters(screen),
              (std::map<std::string, std::string>{
                  {"sta_1010", "[002]"}, {"sta_1030", "[001]"}, {"sta_1050", "[003]"},
                  {"sta_1060", "[001]"}, {"sta_1070", "[002]"}, {"sta_2190", "[002]"},
                  {"sta_2200", "[002]"}, {"sta_2205", "[001]"}, {"sta_2206", "[002]"},
                  {"sta_2210", "[001]"}, {"sta_2230", "[002]"}, {"sta_2230_ferias", "[003]"},
                  {"sta_2240", "[001]"}, {"sta_2250", "[002]"}, {"sta_2299", "[001]"},
                  {"sta_2500", "[001]"}, {"sta_2501", "[002]"}}));
}

TEST_P(MainScreenTest, ChoosingACompanyRecountsWithoutReloadingTheBox) {
    MainScreen screen(database_->odbc());
    screen.start(database_->startArguments("001"));
    // The third company arrives through another connection after the box was filled; a reload
    // would make the box three items long.
    database_->connect().runWrite([](soci::session& sql) {
        sql << "INSERT INTO CTBEMPR2 (E_CO, E_NO, E_ATIVA2) VALUES ('003', 'NOVA', 'S')";
    });

    // The argument is an index into companyItems, so 1 is company 002.
    screen.chooseCompany(1);

    EXPECT_EQ(screen.companyCode(), "002");
    EXPECT_EQ(screen.companyItems().size(), 2u);
    const auto shown = shownCounters(screen);
    EXPECT_EQ(shown.at("sta_2298"), "[001]");
    EXPECT_EQ(shown.count("sta_2299"), 0u);
    EXPECT_EQ(shown.at("sta_1010"), "[002]");
}

TEST_P(MainScreenTest, ConsolidationCountsEveryCompanyExceptWhereTheCompanyAlwaysFilters) {
    MainScreen screen(database_->odbc());
    // Set before start, because start already does the first count.
    screen.setConsolidationFlag("S");
    screen.start(database_->startArguments("001"));
    const auto shown = shownCounters(screen);
    // Company 001 alone shows [002] here, so the third row comes from another company. sta_1060
    // and sta_1070 below keep the numbers of company 001.
    EXPECT_EQ(shown.at("sta_2200"), "[003]");
    EXPECT_EQ(shown.at("sta_2298"), "[001]");
    EXPECT_EQ(shown.at("sta_1060"), "[001]");
    EXPECT_EQ(shown.at("sta_1070"), "[002]");
}

TEST_P(MainScreenTest, ALaterActivationDoesNotStartAgain) {
    MainScreen screen(database_->odbc());
    screen.start(database_->startArguments("001"));
    auto otherArguments = database_->startArguments("002");
    // A second start that read its arguments would throw on this port, as the next test shows;
    // returning Started proves they were not used.
    otherArguments[3] = "not-a-port";
    EXPECT_EQ(screen.start(otherArguments), MainScreen::StartResult::Started);
    EXPECT_EQ(screen.companyCode(), "001");
}

TEST_P(MainScreenTest, ABadPortStopsBeforeConnectingAndTheStartCanBeTriedAgain) {
    MainScreen screen(database_->odbc());
    auto arguments = database_->startArguments("001");
    arguments[3] = "12a";
    EXPECT_THROW(screen.start(arguments), payroll::StartArgumentError);
    // The refused start left the screen unstarted, so this call runs in full and takes company
    // 002.
    EXPECT_EQ(screen.start(database_->startArguments("002")), MainScreen::StartResult::Started);
    EXPECT_EQ(screen.companyCode(), "002");
}

TEST_P(MainScreenTest, AFailedConnectionShowsTheClerksMessage) {
    MainScreen screen(database_->odbc());
    auto arguments = database_->startArguments("001");
    arguments[4] += "_missing";
    try {
        screen.start(arguments);
        // Without this line the test would pass when no exception is thrown.
        FAIL() << "connected";
    } catch (const payroll::ConnectionError& error) {
        EXPECT_STREQ(error.what(), "Falha em estabelecer conexão com o Servidor de Dados.");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, MainScreenTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

TEST(MainScreen, WithoutArgumentsNothingStarts) {
    MainScreen screen;
    EXPECT_EQ(screen.start({}), MainScreen::StartResult::NoArguments);
    EXPECT_TRUE(screen.companyItems().empty());
}

TEST(MainScreen, AFailingCounterLeavesTheRestUnset) {
    TestDatabase database(Backend::SQLite);
    {
        // The inner scope ends the preparing session before the screen connects to the same SQLite
        // database.
        auto session = database.connect();
        test_support::createCounterFixture(session);
        // The counter that needs this table throws. sta_2200 was set before it and keeps its
        // number, while sta_2206 comes after it and stays hidden.
        session.sql() << "DROP TABLE FOLALTERA_FUNC";
    }
    MainScreen screen;
    EXPECT_THROW(screen.start(database.startArguments("001")), soci::soci_error);
    const auto shown = shownCounters(screen);
    EXPECT_EQ(shown.at("sta_2200"), "[002]");
    EXPECT_EQ(shown.count("sta_2206"), 0u);
}

}  // namespace
