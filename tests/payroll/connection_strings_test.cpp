/*
 * Pins the exact connection strings built for ODBC, PostgreSQL and SQLite from one set of
 * parameters. The tests start from sqlServer() or a bare ConnectionParameters, change the fields
 * that matter and compare the whole text, so the order of attributes counts too.
 */
#include "payroll/connection_strings.h"

#include <gtest/gtest.h>

using namespace payroll;

namespace {

ConnectionParameters sqlServer(const std::string& password) {
    ConnectionParameters connection;
    connection.provider = Provider::SqlServer;
    connection.server = "db.local";
    connection.port = 1433;
    connection.database = "FOLHA";
    connection.user = "rh";
    connection.password = password;
    return connection;
}

TEST(OdbcConnectionString, QuotesEveryValueSoNoneCanAddAttributes) {
    // The semicolon would end the PWD attribute, so the value is wrapped in braces and its own
    // closing brace is doubled: a;b}c becomes {a;b}}c}. Plain values such as FOLHA stay bare.
    EXPECT_EQ(odbcConnectionString(sqlServer("a;b}c"), {}),
              "DRIVER=FreeTDS;SERVER=db.local;PORT=1433;DATABASE=FOLHA;UID=rh;"
              "PWD={a;b}}c};TDS_Version=7.4;ClientCharset=UTF-8;");
    EXPECT_EQ(odbcQuoted("x=1"), "{x=1}");
    EXPECT_EQ(odbcQuoted(" lead"), "{ lead}");
    // An opening brace forces the quoting but is not doubled; only a closing one could end the
    // value early.
    EXPECT_EQ(odbcQuoted("{"), "{{}");
}

TEST(OdbcConnectionString, FillsCompositeOracleValues) {
    auto connection = sqlServer("x");
    connection.provider = Provider::Oracle;
    connection.server = "ORCL";
    // Server, port and database merge into the single DBQ value, ORCL:1433/FOLHA.
    EXPECT_EQ(odbcConnectionString(connection, {}),
              "DRIVER=Oracle;DBQ=ORCL:1433/FOLHA;UID=rh;PWD=x;");
}

TEST(PostgresqlConnectionString, EscapesQuotesAndBackslashes) {
    auto connection = sqlServer(R"(it's\x)");
    // Inside single quotes a backslash goes before both the quote and the backslash, so it's\x
    // becomes it\'s\\x. The port is a number and goes unquoted.
    EXPECT_EQ(postgresqlConnectionString(connection),
              R"(host='db.local' port=1433 dbname='FOLHA' user='rh' password='it\'s\\x' )"
              "connect_timeout=10 client_encoding=UTF8");
}

TEST(SqliteConnectionString, RefusesAFileNameItCannotQuote) {
    ConnectionParameters connection;
    connection.database = "/data/folha \"x\".db";
    // The file name is put between double quotes, so one that contains a double quote is refused,
    // while a space is fine.
    EXPECT_THROW(sqliteConnectionString(connection), std::invalid_argument);
    connection.database = "/data/folha x.db";
    EXPECT_EQ(sqliteConnectionString(connection), "db=\"/data/folha x.db\" timeout=10");
}

}  // namespace
