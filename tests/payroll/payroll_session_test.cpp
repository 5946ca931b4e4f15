/*
 * Checks how a PayrollSession connects and writes. runWrite commits what its callback did, or
 * rolls it back and lets the exception through, and a connection that cannot be made ends in
 * ConnectionError. The database tests each build their own TestDatabase, and those that write
 * create the table T through runWrite before they count its rows.
 */
#include "payroll/payroll_session.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

using test_support::Backend;
using test_support::TestDatabase;

namespace {

class PayrollSessionTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

int rowCount(payroll::PayrollSession& session) {
    int rows = 0;
    session.sql() << "SELECT COUNT(*) FROM T", soci::into(rows);
    return rows;
}

TEST_P(PayrollSessionTest, AWriteIsCommittedInATransactionOfItsOwn) {
    TestDatabase database(GetParam());
    auto session = database.connect();
    session.runWrite([](soci::session& sql) { sql << "CREATE TABLE T (X INTEGER)"; });

    const int value = 7;
    session.runWrite([&](soci::session& sql) { sql << "INSERT INTO T VALUES (:x)", soci::use(value); });

    // Another connection sees only committed rows, so this count proves the commit and not merely
    // the insert.
    auto other = database.connect();
    EXPECT_EQ(rowCount(other), 1);
}

TEST_P(PayrollSessionTest, AFailedWriteIsRolledBackAndPassedOn) {
    TestDatabase database(GetParam());
    auto session = database.connect();
    session.runWrite([](soci::session& sql) { sql << "CREATE TABLE T (X INTEGER)"; });

    EXPECT_THROW(session.runWrite([](soci::session& sql) {
        // This insert succeeds, so there is a row to undo when the next statement fails.
        sql << "INSERT INTO T VALUES (1)";
        sql << "INSERT INTO NO_SUCH_TABLE VALUES (1)";
    }),
                 soci::soci_error);

    EXPECT_EQ(rowCount(session), 0);
    // The session must still work after a rollback. A count of 1 also shows that the row undone
    // earlier has not come back with this commit.
    session.runWrite([](soci::session& sql) { sql << "INSERT INTO T VALUES (2)"; });
    EXPECT_EQ(rowCount(session), 1);
}

TEST_P(PayrollSessionTest, AFailedConnectionCarriesTheClerksMessage) {
    TestDatabase database(GetParam());
    auto connection = database.connection();
    // The other parameters stay as the test database gave them, so the missing name is what makes
    // the connection fail.
    connection.database += "_missing";
    try {
        payroll::PayrollSession::connect(connection, database.odbc());
        FAIL() << "connected to a missing database";
    } catch (const payroll::ConnectionError& error) {
        EXPECT_STREQ(error.what(), "Falha em estabelecer conexão com o Servidor de Dados.");
        EXPECT_FALSE(error.detail().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PayrollSessionTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

TEST(PayrollSession, AMissingSqliteFileIsNotCreated) {
    payroll::ConnectionParameters connection;
    connection.database = "/nonexistent-folder/folha.db";
    EXPECT_THROW(payroll::PayrollSession::connect(connection), payroll::ConnectionError);
}

}  // namespace
