/*
 * Runs the S-1200 conference query on small payroll tables in each backend from allBackends() and
 * compares the grid, headings and rows, with literal text. Before each test the fixture opens a
 * database, creates the tables and inserts one fixed set of payroll and receipt rows, so the cases
 * differ only in the inputs they pass. Amounts are compared as formatted text, so a change to one
 * inserted row also changes the TOTAL lines that include it.
 */
#include "screens/s1200_conference.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/payroll_rows.h"
#include "support/test_database.h"

using screens::ConferenceInputs;
using test_support::Backend;

namespace {

using Rows = std::vector<std::vector<std::string>>;

class S1200ConferenceTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database = std::make_unique<test_support::TestDatabase>(GetParam());
        session.emplace(database->connect());
        test_support::createPayrollTables(*session);

        // The last three arguments are F_BIN, F_BIA and F_BFG. The expected base is F_BIN + F_BIA:
        // 2000.10 + 100.25 gives 2.100,35 for 000003, whose 3000 in F_BFG is not shown. F_BFG
        // counts where the other two are 0, as for 000001, and 000002 with three zeros gets no
        // line.
        payroll("FOLMOVIM", "001", "03", "000001", "0", "0", "1500");
        payroll("FOLMOVIM", "001", "03", "000002", "0", "0", "0");
        payroll("FOLMOVIM", "001", "03", "000003", "2000.10", "100.25", "3000");
        payroll("FOLMOVIM", "001", "03", "000004", "1234567.89", "0", "0");
        // These two rows test the filters: 000005 of company 002 may appear only when the second
        // input is "S", and 000006 of month 02 in no case.
        payroll("FOLMOVIM", "002", "03", "000005", "10", "0", "0");
        payroll("FOLMOVIM", "001", "02", "000006", "99", "0", "0");
        payroll("FOLDECIM", "001", "13", "000001", "500", "0", "0");
        payroll("FOLDECIM", "001", "13", "000003", "800", "0", "0");

        sent("202403", "000003", "1.1.202403.1", "1.1.0000000000000000003");
        // The competence of the 13th salary is kept under its year and 13.
        sent("202313", "000001", "1.1.202313.1", "1.1.0000000000000000013");
        // Worker 000003 has a receipt for 202312 but none for 202313, so the blank protocol in the
        // 13th salary case proves that the two periods are not mixed.
        sent("202312", "000003", "1.1.202312.1", "1.1.0000000000000000012");
    }

    void payroll(const std::string& table, const std::string& company, const std::string& month,
                 const std::string& worker, const std::string& inss, const std::string& extra,
                 const std::string& fgts) {
        // The year follows from the table, so month 13 in FOLDECIM belongs to 2023 and month 03 in
        // FOLMOVIM to 2024.
        const std::string year = table == "FOLDECIM" ? "2023" : "2024";
        test_support::insertRow(*session, table,
                                {{"F_EMP", company},
                                 {"F_ANO", year},
                                 {"F_MES", month},
                                 {"F_COD", worker},
                                 {"F_BIN", inss},
                                 {"F_BIA", extra},
                                 {"F_BFG", fgts}});
    }

    // PD_EMP is fixed at 001, so worker 000005 of company 002 has no receipt to show.
    void sent(const std::string& period, const std::string& worker, const std::string& protocol,
              const std::string& receipt) {
        test_support::insertRow(*session, "FOLESOCIAL_PROTOCOL_DET",
                                {{"PD_EMP", "001"},
                                 {"PD_REG", "S-1200"},
                                 {"PD_COD", period},
                                 {"PD_FUN", worker},
                                 {"PD_PROTOCOL", protocol},
                                 {"PD_RECIBO", receipt}});
    }

    // Members are destroyed in reverse order, so the session goes before the database it is
    // connected to. Keep this order.
    std::unique_ptr<test_support::TestDatabase> database;
    std::optional<payroll::PayrollSession> session;
};

TEST_P(S1200ConferenceTest, ListsEachWorkersBaseWithItsReceiptAndTheTotal) {
    // The first total is 1.500,00 + 2.100,35 + 1.234.567,89 = 1.238.168,24, and company 002 adds
    // 10,00 to it. The annual case asks for 12/2023 and worker 000003, yet expects both workers:
    // 500,00 + 800,00 = 1.300,00.
    const struct {
        const char* description;
        ConferenceInputs inputs;
        Rows rows;
    } cases[] = {
        {"monthly: FGTS base alone, both 0 left out, not sent blank",
         {"001", "N", "03/2024", "Mensal", ""},
         {{"000001", "1.500,00", "", "", "", ""},
          {"000003", "2.100,35", "", "1.1.202403.1", "1.1.0000000000000000003", ""},
          {"000004", "1.234.567,89", "", "", "", ""},
          {"TOTAL", "1.238.168,24", "", "", "", ""}}},
        {"one worker",
         {"001", "N", "03/2024", "Mensal", "000003"},
         {{"000003", "2.100,35", "", "1.1.202403.1", "1.1.0000000000000000003", ""},
          {"TOTAL", "2.100,35", "", "", "", ""}}},
        {"every company, by company; receipts of the current one",
         {"001", "S", "03/2024", "Mensal", ""},
         {{"000001", "1.500,00", "", "", "", ""},
          {"000003", "2.100,35", "", "1.1.202403.1", "1.1.0000000000000000003", ""},
          {"000004", "1.234.567,89", "", "", "", ""},
          {"000005", "10,00", "", "", "", ""},
          {"TOTAL", "1.238.178,24", "", "", "", ""}}},
        {"13th salary of 2023 under 202313, whatever the worker box",
         {"001", "N", "12/2023", "Anual (13º)", "000003"},
         {{"000001", "500,00", "", "1.1.202313.1", "1.1.0000000000000000013", ""},
          {"000003", "800,00", "", "", "", ""},
          {"TOTAL", "1.300,00", "", "", "", ""}}},
        {"a month without payroll",
         {"001", "N", "04/2024", "Mensal", ""},
         {{"TOTAL", "0,00", "", "", "", ""}}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.description);
        const auto grid = screens::s1200Conference(*session, expected.inputs);
        // The grid is optional and is dereferenced below, so a missing one has to end the test
        // here.
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->headings, (std::vector<std::string>{"REGISTRO", "BASE", "INSS", "PROTOCOLO",
                                                            "RECIBO", "STA"}));
        EXPECT_EQ(grid->rows, expected.rows);
    }
}

// A date mask holding only the slash and blanks counts as empty. No grid comes back then, unlike a
// month without payroll, which gives a grid with its TOTAL line at 0,00.
TEST_P(S1200ConferenceTest, AnEmptyCompetenceSearchesNothing) {
    for (const char* competence : {"", "/", "  /    "}) {
        EXPECT_FALSE(screens::s1200Conference(*session, {"001", "N", competence, "Mensal", ""}));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, S1200ConferenceTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
