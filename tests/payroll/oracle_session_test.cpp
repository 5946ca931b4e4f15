/*
 * Checks the statements and client language that prepare an Oracle session, and what remains of a
 * session when that preparation fails. The first two tests compare returned text only; the last
 * uses SQLite as a database that rejects the Oracle statements.
 */
#include "payroll/oracle_session.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

namespace {

TEST(OracleSession, LanguageFollowsTheWorkstationsFirstMonth) {
    const std::string dateFormat = "ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'";
    // Spaces around the month and its letter case do not matter. An English name selects AMERICAN,
    // a Portuguese one BRAZILIAN PORTUGUESE, and the date format is the same for both.
    EXPECT_EQ(
        payroll::oracleSessionStatements(" january "),
        (std::vector<std::string>{"ALTER SESSION SET NLS_LANGUAGE = 'AMERICAN'", dateFormat}));
    EXPECT_EQ(payroll::oracleSessionStatements("janeiro"),
              (std::vector<std::string>{"ALTER SESSION SET NLS_LANGUAGE = 'BRAZILIAN PORTUGUESE'",
                                        dateFormat}));
}

TEST(OracleSession, TheClientIsAskedForUtf8KeepingTheWorkstationsLanguage) {
    // Only the part after the dot is replaced, or added where there is none; language and
    // territory stay.
    EXPECT_EQ(payroll::oracleClientLanguage(""), ".AL32UTF8");
    EXPECT_EQ(payroll::oracleClientLanguage("BRAZILIAN PORTUGUESE_BRAZIL.WE8MSWIN1252"),
              "BRAZILIAN PORTUGUESE_BRAZIL.AL32UTF8");
    EXPECT_EQ(payroll::oracleClientLanguage("AMERICAN_AMERICA"), "AMERICAN_AMERICA.AL32UTF8");
}

TEST(OracleSession, AFailedPreparationIsRolledBackAndTheSessionGoesOn) {
    test_support::TestDatabase database(test_support::Backend::SQLite);
    auto session = database.connect();
    session.sql() << "CREATE TABLE T (X INTEGER)";

    // SQLite has no ALTER SESSION, so the preparation fails and reports it by returning false.
    EXPECT_FALSE(payroll::prepareOracleSession(session, "January"));

    // No transaction is left open: a write of its own still commits.
    session.runWrite([](soci::session& sql) { sql << "INSERT INTO T VALUES (1)"; });
    // A second connection sees only committed rows, so counting through it proves that the insert
    // was committed.
    auto again = database.connect();
    int rows = 0;
    again.sql() << "SELECT COUNT(*) FROM T", soci::into(rows);
    EXPECT_EQ(rows, 1);
}

}  // namespace
