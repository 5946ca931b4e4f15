#include "payroll/records.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
    EXPECT_EQ(rubric->text("e_class1"), "12");
    EXPECT_DOUBLE_EQ(std::stod(rubric->text("E_ACR")), 0.1);
    EXPECT_TRUE(rubric->isNull("E_INS"));
    EXPECT_EQ(rubric->text("E_INS"), "");
    EXPECT_THROW(rubric->text("E_IRR"), std::out_of_range);

    const auto nature = payroll::Query(session, "SELECT T3_VAL FROM ESOCIAL_TABELA3").first();
    ASSERT_TRUE(nature.has_value());
    EXPECT_EQ(nature->text("T3_VAL"), "2014-01-31");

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
    session.runWrite([&](soci::session&) {
        marked = payroll::Query(session,
                                "UPDATE FOLEVENT SET E_ESOCIAL_STA = :sent WHERE E_COD <> :code")
                     .bind(1)
                     .bind("002")
                     .execute();
    });
    EXPECT_EQ(marked, 2);
    EXPECT_THROW(session.runWrite([&](soci::session&) {
        payroll::Query(session, "DELETE FROM FOLEVENT WHERE E_COD = :code").bind("001").execute();
        throw std::runtime_error("the write after it failed");
    }),
                 std::runtime_error);
    const auto sent = payroll::Query(session,
                                     "SELECT E_COD FROM FOLEVENT WHERE E_ESOCIAL_STA = :sent "
                                     "ORDER BY E_COD")
                          .bind(1)
                          .records();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].text("E_COD"), "001");
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordsTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
