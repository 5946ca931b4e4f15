/*
 * Creates the payroll schema on SQLite and PostgreSQL and checks properties that the payroll code
 * leans on: the position of columns, the key of a worker's receipt, the comparison of codes as
 * bytes, and a creation that is undone whole when it fails. SetUp connects but creates no tables,
 * because one test has to plant a conflicting table first. Statements go straight through soci, so
 * the database itself gives the verdict.
 */
#include "payroll/payroll_schema.h"

#include <gtest/gtest.h>
#include <soci/soci.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_database.h"

using test_support::Backend;

namespace {

// Two answers are enough because the suite is instantiated for SQLite and native PostgreSQL; any
// other provider would be given the PostgreSQL dialect.
payroll::SqlDialect dialectOf(const payroll::PayrollSession& session) {
    return session.provider() == payroll::Provider::SQLite ? payroll::SqlDialect::SQLite
                                                           : payroll::SqlDialect::PostgreSQL;
}

class PayrollSchemaTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database_.emplace(GetParam());
        session_.emplace(database_->connect());
    }

    soci::session& sql() { return session_->sql(); }
    void createSchema() { payroll::createPayrollSchema(sql(), dialectOf(*session_)); }

    // Runs a query of one text column and keeps the order of its rows. An empty bound means that
    // the query has no parameter, so an empty string cannot be bound through this helper.
    std::vector<std::string> codes(const std::string& query, const std::string& bound = "") {
        std::vector<std::string> result;
        soci::rowset<std::string> rows =
            bound.empty() ? (sql().prepare << query) : (sql().prepare << query, soci::use(bound));
        for (const auto& code : rows) result.push_back(code);
        return result;
    }

  private:
    // Declared before the session so that it is destroyed after it.
    std::optional<test_support::TestDatabase> database_;
    std::optional<payroll::PayrollSession> session_;
};

// Tables whose column order the system relies on: rows are inserted without naming columns.
struct FixedOrder {
    const char* table;
    // Runs in step with values: the value at an index is expected in the column at the same index,
    // in the order the table itself declares.
    std::vector<std::string> columns;
    std::vector<std::string> values;
};

// Values are given as text whatever the type of the column, so the database converts them both
// when it stores them and when it compares them.
std::vector<FixedOrder> fixedOrders() {
    return {
        {"FOLESOCIAL_PROTOCOL",
         {"PR_EMP", "PR_REG", "PR_COD", "PR_DAT", "PR_HOR", "PR_SEQ", "PR_PROTOCOL", "PR_STATUS",
          "PR_RECIBO", "PR_BLOCO", "PR_COD_I", "PR_COD_F"},
         {"001", "S-2230-Férias", "000123", "2024-03-05", "14:05:09", "20240305 14:05:09",
          "1.2.202403.0000000000012345678", "0", "1.1.0000000000012345678", "0", "2024", "000130"}},
        {"FOLESOCIAL_PROTOCOL_DET",
         {"PD_EMP", "PD_REG", "PD_COD", "PD_FUN", "PD_PROTOCOL", "PD_RECIBO"},
         {"001", "S-1200", "202412", "000042", "1.2.202412.0000000000000000001",
          "1.1.0000000000000000042"}},
        {"ESOCIAL_PARAM",
         {"ESP_EMP", "ESP_ID_EMP", "ESP_ID_TRA", "ESP_CE_SER", "ESP_CE_HAS", "ESP_CE_SEN",
          "ESP_AR_ESO", "ESP_AR_EVE"},
         {"001", "11222333000181", "11222333000181", "4F2A", "texto", "c2VncmVkbw==", "C:\\eSocial",
          "C:\\eSocial\\Eventos"}},
        {"FOLALTERA_FUNC",
         {"AF_EMP", "AF_REG", "AF_ESOCIAL_STA", "AF_DAT", "AF_HOR", "AF_COD", "AF_CAMPO", "AF_ANT",
          "AF_NOV"},
         {"001", "S-2205", "0", "2024-07-01", "09:30:00", "000007", "Bairro", "CENTRO",
          "VILA NOVA"}},
        {"FOLALTERA_CONTRATO",
         {"AC_EMP", "AC_REG", "AC_ESOCIAL_STA", "AC_DAT", "AC_HOR", "AC_COD", "AC_CAMPO", "AC_ANT",
          "AC_NOV"},
         {"002", "S-2206", "0", "2024-07-02", "10:00:00", "000008", "Salario Atual", "250000",
          "275000"}},
        {"FOLFUNCA_FATOR",
         {"FF_COD", "FF_FAT", "FF_DES", "FF_TIP", "FF_INT", "FF_TOL", "FF_DOS", "FF_TEC"},
         {"010", "02.01.001", "Ruido", "0", "88", "0", "4", "NHO 01"}},
        {"FOLFUNCA_EPI",
         {"EPI_COD", "EPI_FAT", "EPI_SEQ", "EPI_IMP", "EPI_CER", "EPI_DES", "EPI_EFI", "EPI_PRO",
          "EPI_FUN", "EPI_USO", "EPI_PRA", "EPI_PER", "EPI_HIG", "EPC_IMP", "EPC_EFI"},
         {"010", "02.01.001", "1", "2", "5745", "PROTETOR", "S", "S", "S", "N", "S", "S", "S", "2",
          "S"}},
        {"FOLFUNCA_RESP",
         {"RES_COD", "RES_CPF", "RES_ORG", "RES_NUM", "RES_UF", "RES_DES"},
         {"010", "52998224725", "2", "5060123456", "SP", "CRQ"}},
    };
}

TEST_P(PayrollSchemaTest, TablesWithAFixedColumnOrderTakeRowsByPosition) {
    createSchema();
    for (const auto& [table, columns, values] : fixedOrders()) {
        SCOPED_TRACE(table);
        std::string placeholders;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Numbers the placeholders by position: three values give ":v0, :v1, :v2".
            placeholders += (i ? ", :v" : ":v") + std::to_string(i);
        }
        // The statement names no columns, so position alone decides where a value lands. With a
        // column list the order would no longer matter and the test would prove nothing.
        soci::statement insert = (sql().prepare << std::string("INSERT INTO ") + table +
                                                       " VALUES (" + placeholders + ")");
        auto bound = values;
        // soci keeps references to the exchanged values, not copies. The loop variable must
        // therefore be a reference to the element, and the vector must stay alive and unresized
        // until execute().
        for (auto& value : bound) insert.exchange(soci::use(value));
        insert.define_and_bind();
        insert.execute(true);

        // Compared in the database, so that 88 matches a stored 88.0000 and a date its text.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            int matching = 0;
            // The table holds one row, so a count of 1 means that the value reached this column
            // and 0 that it went elsewhere. Table and column names are joined into the text
            // because identifiers cannot be bound.
            sql() << "SELECT COUNT(*) FROM " + std::string(table) + " WHERE " + columns[i] +
                         " = :value",
                soci::use(values[i]), soci::into(matching);
            EXPECT_EQ(matching, 1) << columns[i] << " = " << values[i];
        }
    }
}

TEST_P(PayrollSchemaTest, AWorkerReceiptIsIdentifiedByCompanyEventCompetenceAndWorker) {
    createSchema();
    const std::string insert =
        "INSERT INTO FOLESOCIAL_PROTOCOL_DET (PD_EMP, PD_REG, PD_COD, PD_FUN, PD_RECIBO) "
        "VALUES ('001', 'S-1200', '202412', :worker, :receipt)";
    sql() << insert, soci::use(std::string("000001")), soci::use(std::string("R1"));
    sql() << insert, soci::use(std::string("000002")), soci::use(std::string("R2"));
    // Company, event, competence and worker repeat the first row and only the receipt differs, so
    // the database must refuse it: a new receipt does not make a new row.
    EXPECT_THROW((sql() << insert, soci::use(std::string("000001")), soci::use(std::string("R3"))),
                 soci::soci_error);
}

// The payroll's rules compare codes as text, byte by byte: "501" is a deduction, "1000" is not.
TEST_P(PayrollSchemaTest, CodesCompareAndSortByteByByte) {
    createSchema();
    for (const std::string code : {"500", "a01", "1000", "Z01", "501"}) {
        sql() << "INSERT INTO FOLEVENT (E_COD, E_ESOCIAL_STA) VALUES (:c, 0)", soci::use(code);
    }
    // By bytes, digits come before capitals and capitals before small letters, so "a01" ends up
    // last. A linguistic collation could put it ahead of "Z01".
    EXPECT_EQ(codes("SELECT E_COD FROM FOLEVENT ORDER BY E_COD"),
              (std::vector<std::string>{"1000", "500", "501", "Z01", "a01"}));
    // "1000" is missing although the number is larger than 500: the first characters decide, and
    // "1" comes before "5".
    EXPECT_EQ(codes("SELECT E_COD FROM FOLEVENT WHERE E_COD > :c ORDER BY E_COD", "500"),
              (std::vector<std::string>{"501", "Z01", "a01"}));
}

TEST_P(PayrollSchemaTest, CreationLeavesNothingBehindWhenAStatementFails) {
    // Takes a name that the schema also uses, so that its own CREATE TABLE for it fails.
    sql() << "CREATE TABLE ESOQUALIFICACAO (Q_EMP VARCHAR(3))";
    EXPECT_THROW(createSchema(), soci::soci_error);
    int companies = 0;
    // Counting throws because CTBEMPR2 does not exist, which shows that the failed creation left
    // no such table behind.
    EXPECT_THROW((sql() << "SELECT COUNT(*) FROM CTBEMPR2", soci::into(companies)),
                 soci::soci_error);
}

INSTANTIATE_TEST_SUITE_P(Backends, PayrollSchemaTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
