#include "payroll/outbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "payroll/payroll_schema.h"
#include "payroll/records.h"
#include "support/test_database.h"

using payroll::Outbox;
using payroll::OutboxBatch;
using test_support::Backend;
namespace state = payroll::outbox_state;

namespace {

// A batch of a block: a document of a few hundred kilobytes, as fifty signed remunerations are.
OutboxBatch blockBatch() {
    OutboxBatch batch;
    batch.companyCode = "001";
    batch.event = "S-1200";
    batch.code = "202403";
    batch.firstCode = "000001";
    batch.lastCode = "000050";
    batch.block = 1;
    batch.logStatus = "M";
    batch.group = 3;
    batch.eventIds = {"ID1123456780000002024031510000000001",
                      "ID1123456780000002024031510000000002"};
    batch.document = "<eSocial>" + std::string(300000, 'x') + "ção</eSocial>";
    return batch;
}

class OutboxTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database_.emplace(GetParam());
        session_.emplace(database_->connect());
    }

    payroll::PayrollSession& session() { return *session_; }

    void createSchema() {
        payroll::createPayrollSchema(session().sql(), GetParam() == Backend::SQLite
                                                          ? payroll::SqlDialect::SQLite
                                                          : payroll::SqlDialect::PostgreSQL);
    }

  private:
    std::optional<test_support::TestDatabase> database_;
    std::optional<payroll::PayrollSession> session_;
};

TEST_P(OutboxTest, TheTableIsCreatedWhenMissingWhereTheProgramMayCreateIt) {
    if (GetParam() == Backend::PostgreSQLOverOdbc) {
        // The SQL Server and Oracle providers get the table from the repository's DDL.
        try {
            Outbox{session()};
            FAIL() << "a missing table was not reported";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("sql/sqlserver/esocial_lote.sql"),
                      std::string::npos)
                << error.what();
        }
        return;
    }
    Outbox created(session());
    EXPECT_EQ(created.add(blockBatch()), 1);
    Outbox again(session());
    EXPECT_EQ(again.summaries("001").size(), 1U);
}

TEST_P(OutboxTest, ABatchGoesFromKeptToAnsweredToSentToReceivedWithItsDocumentIntact) {
    createSchema();
    Outbox outbox(session());
    const int first = outbox.add(blockBatch());
    OutboxBatch other = blockBatch();
    other.block = 2;
    other.firstCode = "000051";
    other.lastCode = "000060";
    const int second = outbox.add(other);
    EXPECT_EQ(second, first + 1);

    std::optional<OutboxBatch> kept = outbox.find(first);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->document, blockBatch().document);
    EXPECT_EQ(kept->eventIds, blockBatch().eventIds);
    EXPECT_EQ(kept->state, state::toSend);
    EXPECT_EQ(kept->posts, 0);
    EXPECT_EQ(kept->createdAt.size(), 17U);
    EXPECT_TRUE(kept->open());

    outbox.notePost(first);
    outbox.recordAnswer(first, 201, "1.2.202403.0000000000000000001");
    kept = outbox.find(first);
    EXPECT_EQ(kept->state, state::answered);
    EXPECT_EQ(kept->posts, 1);
    EXPECT_EQ(kept->answerCode, 201);

    session().runWrite([&](soci::session&) { outbox.settleInTransaction(first, state::sent); });
    const auto open = outbox.openBatchOf("001", "S-1200", "202403", "000001", "000050");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->number, first);
    EXPECT_EQ(open->protocol, "1.2.202403.0000000000000000001");
    EXPECT_FALSE(outbox.openBatchOf("001", "S-1200", "202404", "000001", "000050"));
    EXPECT_FALSE(outbox.openBatchOf("002", "S-1200", "202403", "000001", "000050"));

    outbox.closeByProtocol("1.2.202403.0000000000000000001", state::received);
    EXPECT_FALSE(outbox.openBatchOf("001", "S-1200", "202403", "000001", "000050"));
    const auto stillOpen = outbox.openBatches("001");
    ASSERT_EQ(stillOpen.size(), 1U);
    EXPECT_EQ(stillOpen[0].number, second);
    EXPECT_EQ(outbox.find(first)->state, state::received);
    EXPECT_EQ(outbox.find(first)->receivedAt.size(), 17U);
}

INSTANTIATE_TEST_SUITE_P(Backends, OutboxTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

std::string fileText(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(OutboxDdl, TheRepositoryFilesForOracleAndSqlServerAreTheTableAsTheProgramDescribesIt) {
    const std::pair<payroll::SqlDialect, const char*> files[] = {
        {payroll::SqlDialect::Oracle, "/sql/oracle/esocial_lote.sql"},
        {payroll::SqlDialect::SqlServer, "/sql/sqlserver/esocial_lote.sql"}};
    for (const auto& [dialect, file] : files) {
        SCOPED_TRACE(file);
        std::string expected;
        for (const std::string& statement :
             payroll::tableStatements(payroll::payrollTable("ESOCIAL_LOTE"), dialect)) {
            expected += (expected.empty() ? "" : "\n") + statement + ";\n";
        }
        std::string statements;
        std::istringstream lines(fileText(std::string(ESOCIAL_SOURCE_DIR) + file));
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("--")) statements += line + "\n";
        }
        EXPECT_EQ(statements.substr(statements.find_first_not_of('\n')), expected);
    }
}

}  // namespace
