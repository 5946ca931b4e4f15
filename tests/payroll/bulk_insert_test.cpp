/*
 * Runs payroll::BulkInsert against a real FOLFUNCI table, once per backend in the parameter list.
 * SetUp opens a database, connects to it and creates the schema. A test then takes an inserter
 * from workers(), feeds it with beginRow, set and endRow, and calls finish before it reads the
 * table back over the same session.
 */
#include "payroll/bulk_insert.h"

#include <gtest/gtest.h>

#include <optional>

#include "payroll/demo/demo_dates.h"
#include "support/test_database.h"

using test_support::Backend;

namespace {

class BulkInsertTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database_.emplace(GetParam());
        session_.emplace(database_->connect());
        payroll::createPayrollSchema(sql(), GetParam() == Backend::SQLite
                                                ? payroll::SqlDialect::SQLite
                                                : payroll::SqlDialect::PostgreSQL);
    }

    soci::session& sql() { return session_->sql(); }

    // The columns listed here are the ones set() accepts in these tests. batchRows is how many
    // ended rows gather before they are written together.
    payroll::BulkInsert workers(std::size_t batchRows) {
        return payroll::BulkInsert(sql(), payroll::payrollTable("FOLFUNCI"),
                                   {"FP_EMP", "FP_COD", "FP_NOM", "FP_D13", "FP_SAT", "FP_C12"},
                                   batchRows);
    }

    int count(const std::string& condition) {
        int rows = 0;
        sql() << "SELECT COUNT(*) FROM FOLFUNCI WHERE " + condition, soci::into(rows);
        return rows;
    }

  private:
    std::optional<test_support::TestDatabase> database_;
    // Declared after database_, so it is destroyed first and the session never outlives the
    // database it is connected to.
    std::optional<payroll::PayrollSession> session_;
};

TEST_P(BulkInsertTest, WritesEveryRowWhateverTheBatchBoundaries) {
    auto insert = workers(3);
    for (int i = 1; i <= 7; ++i) {
        insert.beginRow();
        insert.set("FP_EMP", "001");
        insert.set("FP_COD", "00000" + std::to_string(i));
        insert.set("FP_D13", payroll::makeDate(1990, 1, i));
        insert.set("FP_SAT", payroll::Cents{123456 + i});
        insert.set("FP_C12", 40 + i);
        insert.endRow();
    }
    EXPECT_EQ(insert.rowsWritten(), 6u);  // two full batches so far
    // Row 7 is alone in a third batch that has not filled up, so it reaches the table only through
    // finish().
    insert.finish();
    EXPECT_EQ(insert.rowsWritten(), 7u);

    EXPECT_EQ(count("FP_EMP = '001'"), 7);
    // Row 7 was given Cents{123456 + 7}, that is 123463 cents, which the column holds as 1234.63;
    // FP_C12 is 40 + 7 = 47.
    EXPECT_EQ(count("FP_COD = '000007' AND FP_SAT = 1234.63 AND FP_C12 = 47"), 1);
    std::tm birth{};
    sql() << "SELECT FP_D13 FROM FOLFUNCI WHERE FP_COD = '000005'", soci::into(birth);
    EXPECT_EQ(payroll::daysBetween(payroll::makeDate(1990, 1, 5), birth), 0);
}

TEST_P(BulkInsertTest, AColumnLeftUnsetIsNull) {
    auto insert = workers(10);
    insert.beginRow();
    insert.set("FP_EMP", "001");
    insert.set("FP_COD", "000001");
    insert.set("FP_SAT", payroll::Cents{-5});
    insert.endRow();
    insert.finish();
    EXPECT_EQ(count("FP_NOM IS NULL AND FP_D13 IS NULL AND FP_C12 IS NULL"), 1);
    EXPECT_EQ(count("FP_SAT = -0.05"), 1);
}

TEST_P(BulkInsertTest, RefusesValuesOfAnotherTypeOrColumn) {
    auto insert = workers(10);
    insert.beginRow();
    EXPECT_THROW(insert.set("FP_C12", "forty"), std::logic_error);
    EXPECT_THROW(insert.set("FP_SAT", 1500), std::logic_error);
    // FP_CIC is not among the columns passed in workers(), hence out_of_range. That type derives
    // from logic_error, so the two checks above would accept it as well.
    EXPECT_THROW(insert.set("FP_CIC", "52998224725"), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Backends, BulkInsertTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
