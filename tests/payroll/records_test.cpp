/*
 * Checks payroll::Query and the records it returns: cells read as text whatever the provider,
 * values bound in order, counts of touched rows, and text that comes out as UTF-8. Most tests
 * create the payroll tables, fill them through insertRow and read back with first() or records().
 * Writes go through the session's runWrite, whose transaction also covers queries built on that
 * session. The last test reads columns that a table may lack, through optionalColumn().
 */
#include "payroll/records.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "payroll/optional_columns.h"
#include "support/payroll_rows.h"
#include "support/test_database.h"

using test_support::Backend;

namespace {

class RecordsTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

TEST_P(RecordsTest, CellsReadAsTheSameTextOnEveryProvider) {
    test_support::TestDatabase database(GetParam());
    auto session = database.connect();
    test_support::createPayrollTables(session);
    test_support::insertRow(session, "FOLEVENT",
                            {{"E_COD", "001"},
                             {"E_DES", "SALARIO"},
                             {"E_CLASS1", "12"},
                             {"E_ACR", "0.1"},
                             {"E_ESOCIAL_STA", "0"}});
    test_support::insertRow(session, "FOLEVENT", {{"E_COD", "002"}, {"E_DES", "FERIAS"}});
    test_support::insertRow(session, "ESOCIAL_TABELA3",
                            {{"T3_COD", "1000"}, {"T3_VAL", "2014-01-31"}});

    const auto rubric = payroll::Query(session,
                                       "SELECT E_COD, E_DES, E_CLASS1, E_ACR, E_INS "
                                       "FROM FOLEVENT WHERE E_COD = :code")
                            .bind("001")
                            .first();
    ASSERT_TRUE(rubric.has_value());
    EXPECT_EQ(rubric->text("E_DES"), "SALARIO");
    // Columns are found whatever the case of the name, since databases differ in the case they
    // report.
    EXPECT_EQ(rubric->text("e_class1"), "12");
    // Compared as a number because the digits of the text may vary with the provider's type for
    // the column.
    EXPECT_DOUBLE_EQ(std::stod(rubric->text("E_ACR")), 0.1);
    EXPECT_TRUE(rubric->isNull("E_INS"));
    // text() gives an empty string for NULL, so isNull() is the way to tell NULL from text that is
    // really empty.
    EXPECT_EQ(rubric->text("E_INS"), "");
    // E_IRR was not selected. Asking for it throws instead of giving an empty string, so a
    // mistyped name cannot pass for NULL.
    EXPECT_THROW(rubric->text("E_IRR"), std::out_of_range);

    const auto nature = payroll::Query(session, "SELECT T3_VAL FROM ESOCIAL_TABELA3").first();
    ASSERT_TRUE(nature.has_value());
    EXPECT_EQ(nature->text("T3_VAL"), "2014-01-31");

    // Rubric 001 has a class, so it can match only through its status of 0. Rubric 002 was
    // inserted without a class, so it matches through the NULL test.
    const auto all = payroll::Query(session,
                                    "SELECT E_COD FROM FOLEVENT WHERE E_ESOCIAL_STA = "
                                    ":status OR E_CLASS1 IS NULL ORDER BY E_COD")
                         .bind(0)
                         .records();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].text("E_COD"), "002");
    // A bound value is a value, never SQL text.
    EXPECT_FALSE(payroll::Query(session, "SELECT E_COD FROM FOLEVENT WHERE E_COD = :code")
                     .bind("' OR '1'='1")
                     .first()
                     .has_value());
}

TEST_P(RecordsTest, WritesTellHowManyRowsTheyTouchedAndRollBackWithTheirTransaction) {
    test_support::TestDatabase database(GetParam());
    auto session = database.connect();
    test_support::createPayrollTables(session);
    for (const char* code : {"001", "002", "003"}) {
        test_support::insertRow(session, "FOLEVENT", {{"E_COD", code}, {"E_ESOCIAL_STA", "0"}});
    }
    long long marked = 0;
    // The lambda ignores the soci session it is handed: Query works on the payroll session, and
    // the transaction is open on that same connection.
    session.runWrite([&](soci::session&) {
        // Values are bound in the order the placeholders appear: 1 goes to :sent and "002" to
        // :code. Of the three rows, 001 and 003 are changed, hence 2.
        marked = payroll::Query(session,
                                "UPDATE FOLEVENT SET E_ESOCIAL_STA = :sent WHERE E_COD <> :code")
                     .bind(1)
                     .bind("002")
                     .execute();
    });
    EXPECT_EQ(marked, 2);
    EXPECT_THROW(session.runWrite([&](soci::session&) {
        // The delete itself succeeds; it is the exception after it that makes runWrite undo it.
        payroll::Query(session, "DELETE FROM FOLEVENT WHERE E_COD = :code").bind("001").execute();
        throw std::runtime_error("the write after it failed");
    }),
                 std::runtime_error);
    const auto sent = payroll::Query(session,
                                     "SELECT E_COD FROM FOLEVENT WHERE E_ESOCIAL_STA = :sent "
                                     "ORDER BY E_COD")
                          .bind(1)
                          .records();
    // Rubrics 001 and 003 were marked above, so finding both again shows that the delete was
    // rolled back.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text("E_COD"), "001");
}

TEST_P(RecordsTest, TextInTheDatabasesCodePageComesOutAsUtf8) {
    if (GetParam() == Backend::PostgreSQLOverOdbc) {
        GTEST_SKIP() << "the ODBC driver is asked for UTF-8 itself";
    }
    test_support::TestDatabase database(GetParam());
    auto session = database.connect();
    test_support::createPayrollTables(session);
    // A payroll client that writes Windows-1252, as old SQL Server and Oracle payrolls do. SQLite
    // keeps the bytes as they come; PostgreSQL converts them for storage.
    auto latin1 = database.connect();
    // PostgreSQL has to be told the encoding of the incoming bytes before the insert, or it would
    // take them for UTF-8 and reject them.
    if (GetParam() == Backend::PostgreSQL) latin1.sql() << "SET client_encoding TO 'WIN1252'";
    // In Windows-1252, C3 is Ã, C7 is Ç and 96 is the en dash. The dash sets this code page apart
    // from ISO 8859-1, where 96 is a control character.
    test_support::insertRow(
        latin1, "FOLFUNCI",
        {{"FP_EMP", "001"}, {"FP_COD", "000001"}, {"FP_NOM", "JO\xC3O CONCEI\xC7\xC3O \x96 ME"}});
    test_support::insertRow(
        session, "FOLFUNCI",
        {{"FP_EMP", "001"}, {"FP_COD", "000002"}, {"FP_NOM", "JOÃO CONCEIÇÃO – ME"}});

    // Read where the driver hands over Windows-1252, and where it hands over UTF-8.
    for (payroll::PayrollSession* reader : {&latin1, &session}) {
        const auto workers =
            payroll::Query(*reader, "SELECT FP_NOM FROM FOLFUNCI ORDER BY FP_COD").records();
        ASSERT_EQ(workers.size(), 2u);
        // SQLite returns one row in Windows-1252 and the other in UTF-8 over the same connection.
        // Both must read alike, so the conversion has to be decided for each value and not once
        // for the connection.
        EXPECT_EQ(workers[0].text("FP_NOM"), "JOÃO CONCEIÇÃO – ME");
        EXPECT_EQ(workers[1].text("FP_NOM"), "JOÃO CONCEIÇÃO – ME");
    }
}

TEST_P(RecordsTest, AColumnOfALaterPayrollVersionReadsAsEmptyWhereTheTableLacksIt) {
    test_support::TestDatabase database(GetParam());
    auto session = database.connect();
    session.runWrite([](soci::session& sql) {
        sql << "CREATE TABLE ANTIGA (A_COD VARCHAR(3))";
        sql << "CREATE TABLE NOVA (N_COD VARCHAR(3), N_EXTRA VARCHAR(3))";
        sql << "INSERT INTO ANTIGA (A_COD) VALUES ('001')";
        sql << "INSERT INTO NOVA (N_COD, N_EXTRA) VALUES ('001', 'X')";
    });
    // ANTIGA has no A_EXTRA, and naming it plainly would make the query fail. What
    // optionalColumn() puts in the list still answers to that name, so text() gives an empty
    // string and does not throw out_of_range.
    const auto old =
        payroll::Query(session, "SELECT A_COD, " +
                                    payroll::optionalColumn(session, "ANTIGA", "A_EXTRA") +
                                    " FROM ANTIGA")
            .first();
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->text("A_EXTRA"), "");
    // Where the column exists, the same call must lead to its stored value and not to the empty
    // substitute.
    const auto recent =
        payroll::Query(
            session,
            "SELECT N_COD, " + payroll::optionalColumn(session, "NOVA", "N_EXTRA") + " FROM NOVA")
            .first();
    ASSERT_TRUE(recent.has_value());
    EXPECT_EQ(recent->text("N_EXTRA"), "X");
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordsTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
