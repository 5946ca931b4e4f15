/*
 * Feeds a positional list of eight start strings to the reader and checks the connection, date
 * format and company code that come out. One helper supplies a list that reads without error, and
 * most tests overwrite a single position before reading. The selector cases also hand in an
 * earlier connection, because a selector that is not recognised keeps that connection's provider
 * and server while the database still comes from the list.
 */
#include "payroll/start_arguments.h"

#include <gtest/gtest.h>

using payroll::ConnectionParameters;
using payroll::Provider;
using payroll::readStartArguments;

namespace {

// Position carries the meaning: 0 date format, 1 selector, 2 server, 3 port, 4 database, 5 user, 6
// password, 7 company. The tests below overwrite entries by index, so a change of order here must
// reach them too.
std::vector<std::string> arguments(const std::string& selector, const std::string& port = "1433") {
    return {"DD/MM/YYYY", selector, "server3", port, "database5", "user", "secret", "001"};
}

ConnectionParameters previous() {
    ConnectionParameters connection;
    // PostgreSQL is also what a recognised selector can give, so the provider alone does not show
    // a fallback; the server does, "earlier-server" against "server3".
    connection.provider = Provider::PostgreSQL;
    connection.server = "earlier-server";
    return connection;
}

struct SelectorCase {
    const char* selector;
    Provider provider;
    const char* server;
};

class ProviderSelector : public testing::TestWithParam<SelectorCase> {};

TEST_P(ProviderSelector, ChoosesProviderAndServer) {
    const auto& expected = GetParam();
    const auto start = readStartArguments(arguments(expected.selector), previous());
    EXPECT_EQ(start.connection.provider, expected.provider);
    EXPECT_EQ(start.connection.server, expected.server);
    EXPECT_EQ(start.connection.database, "database5");
}

// Case is ignored, Oracle takes its server from the database argument, and SQLite ends with an
// empty one. "oracle11" is accepted, but "MSSQL2019" and the shortened "ORACL" are not and fall
// back to the earlier connection.
INSTANTIATE_TEST_SUITE_P(
    StartArguments, ProviderSelector,
    testing::Values(SelectorCase{"ORACLE", Provider::Oracle, "database5"},
                    SelectorCase{"oracle11", Provider::Oracle, "database5"},
                    SelectorCase{"mssql", Provider::SqlServer, "server3"},
                    SelectorCase{"MsSql", Provider::SqlServer, "server3"},
                    SelectorCase{"SQLSRV", Provider::SqlServer, "server3"},
                    SelectorCase{"sql", Provider::SqlServer, "server3"},
                    SelectorCase{"SQLite", Provider::SQLite, ""},
                    SelectorCase{"sqlite3", Provider::SQLite, ""},
                    SelectorCase{"PostgreSQL", Provider::PostgreSQL, "server3"},
                    SelectorCase{"POSTGRES", Provider::PostgreSQL, "earlier-server"},
                    SelectorCase{"MSSQL2019", Provider::PostgreSQL, "earlier-server"},
                    SelectorCase{"ORACL", Provider::PostgreSQL, "earlier-server"},
                    SelectorCase{"", Provider::PostgreSQL, "earlier-server"}));

TEST(StartArguments, KeepsTheFirst12CharactersOfTheDateFormat) {
    auto args = arguments("MSSQL");
    // The date and the blank after it fill 11 characters, so the twelfth is the "H" of "HH24".
    args[0] = "DD/MM/YYYY HH24:MI:SS";
    EXPECT_EQ(readStartArguments(args, {}).databaseDateFormat, "DD/MM/YYYY H");
}

TEST(StartArguments, TakesTheFirstThreeCharactersOfTheCompany) {
    auto args = arguments("MSSQL");
    args[7] = "00123";
    EXPECT_EQ(readStartArguments(args, {}).companyCode, "001");
    // A code shorter than three characters is kept as it is, without padding.
    args[7] = "7";
    EXPECT_EQ(readStartArguments(args, {}).companyCode, "7");
}

TEST(StartArguments, ReadsTheRestAsGiven) {
    // Blanks around the digits are dropped before the port is converted.
    const auto start = readStartArguments(arguments("MSSQL", " 1433 "), {});
    EXPECT_EQ(start.connection.port, 1433);
    EXPECT_EQ(start.connection.user, "user");
    EXPECT_EQ(start.connection.password, "secret");
}

TEST(StartArguments, RefusesAPortThatIsNotAWholeNumber) {
    // An empty or blank port is refused like text; it does not become 0.
    for (const char* port : {"", "14x3", "1433.0", "  ", "abc"}) {
        EXPECT_THROW(readStartArguments(arguments("MSSQL", port), {}), payroll::StartArgumentError)
            << "port '" << port << "'";
    }
}

TEST(StartArguments, ReadsMissingTrailingArgumentsAsEmpty) {
    // The list stops at position 4, so user, password and company are absent. A port of "0" is
    // accepted here.
    const auto start = readStartArguments({"DD/MM/YYYY", "SQLITE", "", "0", "payroll.db"}, {});
    EXPECT_EQ(start.connection.database, "payroll.db");
    EXPECT_EQ(start.connection.user, "");
    EXPECT_EQ(start.companyCode, "");
}

}  // namespace
