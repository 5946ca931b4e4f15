/*
 * Exercises payroll::Outbox, the database store for batches on their way to eSocial, on the
 * backends the test support lists. A batch is added, its answer is recorded by number, the caller
 * settles it inside a write transaction, and its protocol later closes it. While a batch is open,
 * the records it carries stay claimed and add() refuses them to another batch. The fixture holds
 * one database and one session; tests call createSchema() before building an Outbox, except where
 * the missing table is the point. The last test needs no database: it compares the repository's
 * DDL files with the statements the program generates.
 */
#include "payroll/outbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "payroll/payroll_schema.h"
#include "payroll/process_identity.h"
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
    // Claims follow this list and not the range of codes above: 000003 lies between firstCode and
    // lastCode, yet it stays unclaimed while this batch is open.
    batch.eventWorkers = {"000001", "000002"};
    // The length and the accented ending make the round trip strict: text cut short or re-encoded
    // by a provider would no longer equal what was stored.
    batch.document = "<eSocial>" + std::string(300000, 'x') + "ção</eSocial>";
    return batch;
}

// Both members are optionals because they can be built only in SetUp, after the backend has been
// checked and the parameter is known.
class OutboxTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        database_.emplace(GetParam());
        session_.emplace(database_->connect());
    }

    payroll::PayrollSession& session() { return *session_; }
    const test_support::TestDatabase& database() const { return *database_; }

    // Native PostgreSQL and PostgreSQL over ODBC both take the PostgreSQL dialect; SQLite is the
    // one singled out.
    void createSchema() {
        payroll::createPayrollSchema(session().sql(), GetParam() == Backend::SQLite
                                                          ? payroll::SqlDialect::SQLite
                                                          : payroll::SqlDialect::PostgreSQL);
    }

  private:
    // Members are destroyed in reverse order, so the session goes before the database object it
    // was connected from. Swapping the two declarations would turn that round.
    std::optional<test_support::TestDatabase> database_;
    std::optional<payroll::PayrollSession> session_;
};

// Does without createSchema(), so it is the Outbox constructor itself that meets the missing
// table.
TEST_P(OutboxTest, TheTableIsCreatedWhenMissingWhereTheProgramMayCreateIt) {
    if (GetParam() == Backend::PostgreSQLOverOdbc) {
        // The SQL Server and Oracle providers get the table from the repository's DDL.
        try {
            // The braces matter: with parentheses this statement would declare a function named
            // session instead of building an Outbox.
            Outbox{session()};
            FAIL() << "a missing table was not reported";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("sql/sqlserver/esocial_lote.sql"),
                      std::string::npos)
                << error.what();
        }
        return;
    }
    // The first construction creates the table and numbering starts at 1. The second must accept
    // the table it finds and leave the stored batch in place.
    Outbox created(session());
    EXPECT_EQ(created.add(blockBatch()), 1);
    Outbox again(session());
    EXPECT_EQ(again.summaries("001").size(), 1U);
}

// Builds the key under which a worker of blockBatch() is claimed: event and competence are fixed
// to that batch's values. The company is part of the key, so equal worker codes in two companies
// do not collide.
std::string workerSource(const std::string& company, const std::string& worker) {
    return payroll::sourceKey(company, "S-1200", "202403", "", worker, 1);
}

// Walks one batch through its states while a second stays open beside it, to show that closing one
// leaves the other alone.
TEST_P(OutboxTest, ABatchGoesFromKeptToAnsweredToSentToReceivedWithItsDocumentIntact) {
    createSchema();
    Outbox outbox(session());
    const int first = outbox.add(blockBatch());
    OutboxBatch other = blockBatch();
    other.block = 2;
    other.firstCode = "000051";
    other.lastCode = "000060";
    // The workers must differ from those of the first batch, or add() would throw SourceClaimed.
    other.eventWorkers = {"000051", "000052"};
    const int second = outbox.add(other);
    EXPECT_EQ(second, first + 1);

    std::optional<OutboxBatch> kept = outbox.find(first);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->document, blockBatch().document);
    EXPECT_EQ(kept->eventIds, blockBatch().eventIds);
    EXPECT_EQ(kept->eventWorkers, blockBatch().eventWorkers);
    EXPECT_EQ(kept->state, state::toSend);
    EXPECT_EQ(kept->posts, 0);
    // Seventeen characters is the length of a moment such as "20200101 00:00:00": eight digits of
    // date, a space and eight characters of time.
    EXPECT_EQ(kept->createdAt.size(), 17U);
    EXPECT_EQ(kept->holder, session().name());
    EXPECT_TRUE(kept->open());

    outbox.notePost(first, payroll::outboxMoment(std::chrono::seconds(60)));
    EXPECT_TRUE(outbox.recordAnswer(first, 201, "1.2.202403.0000000000000000001"));
    kept = outbox.find(first);
    EXPECT_EQ(kept->state, state::answered);
    EXPECT_EQ(kept->posts, 1);
    EXPECT_EQ(kept->answerCode, 201);

    // Settling runs inside the caller's runWrite, so it commits or rolls back together with
    // whatever else that transaction writes.
    session().runWrite([&](soci::session&) { outbox.settleInTransaction(first, state::sent); });
    // Being sent does not free a worker: the claim lasts until the batch is closed. The two
    // lookups after it fail for different reasons, a worker that was never listed and a listed
    // code in another company.
    EXPECT_EQ(outbox.claimOf(workerSource("001", "000002")), first);
    EXPECT_FALSE(outbox.claimOf(workerSource("001", "000003")));
    EXPECT_FALSE(outbox.claimOf(workerSource("002", "000001")));
    const auto byProtocol = outbox.findByProtocol("1.2.202403.0000000000000000001");
    ASSERT_TRUE(byProtocol);
    EXPECT_EQ(byProtocol->number, first);
    EXPECT_EQ(byProtocol->eventWorkers, blockBatch().eventWorkers);

    // The receipt closes the batch, which frees its workers, takes it out of openBatches() and
    // fills receivedAt.
    EXPECT_TRUE(outbox.closeByProtocol("1.2.202403.0000000000000000001", state::received));
    EXPECT_FALSE(outbox.claimOf(workerSource("001", "000001")));
    const auto stillOpen = outbox.openBatches("001");
    ASSERT_EQ(stillOpen.size(), 1U);
    EXPECT_EQ(stillOpen[0].number, second);
    EXPECT_EQ(outbox.find(first)->state, state::received);
    EXPECT_EQ(outbox.find(first)->receivedAt.size(), 17U);
    // A late answer finds the batch closed: it is told, and nothing moves back.
    EXPECT_FALSE(outbox.closeByProtocol("1.2.202403.0000000000000000001", state::refused));
    EXPECT_FALSE(outbox.recordAnswer(first, 201, "1.2.202403.0000000000000000009"));
    // The two calls above report a closed batch by returning false. Settling throws instead, so
    // the transaction around it is rolled back rather than committed without the change.
    EXPECT_THROW(
        session().runWrite([&](soci::session&) { outbox.settleInTransaction(first, state::sent); }),
        payroll::OutboxConflict);
    EXPECT_EQ(outbox.find(first)->state, state::received);
    EXPECT_EQ(outbox.find(first)->protocol, "1.2.202403.0000000000000000001");
}

TEST_P(OutboxTest, AnOpenBatchClaimsItsRecordsUntilItIsClosedRefusedOrDeleted) {
    createSchema();
    Outbox outbox(session());
    // With no eventWorkers, the batch claims a single record, the one its company, event and code
    // name.
    OutboxBatch admission;
    admission.companyCode = "001";
    admission.event = "S-2200";
    admission.code = "000007";
    admission.eventIds = {"ID1123456780000002024031510000000001"};
    admission.document = "<eSocial/>";
    const int first = outbox.add(admission);
    try {
        outbox.add(admission);
        FAIL() << "a record claimed by an open batch was kept again";
    } catch (const payroll::SourceClaimed& claimed) {
        // The exception carries the number of the batch that holds the claim, so a caller can tell
        // which one stands in the way.
        EXPECT_EQ(claimed.holdingBatch(), first);
    }
    // The same worker code in another company, or a block sharing a worker with an open one.
    OutboxBatch otherCompany = admission;
    otherCompany.companyCode = "002";
    EXPECT_NO_THROW(outbox.add(otherCompany));
    const int block = outbox.add(blockBatch());
    OutboxBatch overlapping = blockBatch();
    overlapping.eventWorkers = {"000002", "000003"};
    // One shared worker is enough to refuse the whole batch. Nothing of it remains: 000003 is not
    // claimed, and company 001 still counts two batches, the admission and the block.
    EXPECT_THROW(outbox.add(overlapping), payroll::SourceClaimed);
    EXPECT_FALSE(outbox.claimOf(workerSource("001", "000003")));
    EXPECT_EQ(outbox.summaries("001").size(), 2U);

    // One way for a batch to stop being open. It gets both the number and the protocol, since some
    // Outbox calls look a batch up by one and some by the other.
    struct Closing {
        const char* name;
        std::function<void(int number, const std::string& protocol)> close;
    };
    const std::vector<Closing> closings{
        {"refused at the send",
         [&](int number, const std::string&) {
             outbox.recordAnswer(number, 402, "");
             session().runWrite(
                 [&](soci::session&) { outbox.settleInTransaction(number, state::refused); });
         }},
        {"deleted by the clerk",
         [&](int number, const std::string& protocol) {
             outbox.recordAnswer(number, 201, protocol);
             session().runWrite(
                 [&](soci::session&) { outbox.settleInTransaction(number, state::sent); });
             session().runWrite([&](soci::session&) { outbox.deleteInTransaction(protocol); });
         }},
        {"processed with no receipt",
         [&](int number, const std::string& protocol) {
             outbox.recordAnswer(number, 201, protocol);
             session().runWrite(
                 [&](soci::session&) { outbox.settleInTransaction(number, state::sent); });
             outbox.closeByProtocol(protocol, state::refused);
         }},
    };
    int batch = first;
    for (std::size_t n = 0; n < closings.size(); ++n) {
        SCOPED_TRACE(closings[n].name);
        // The index gives each closing a protocol of its own, ending in 0, 1 or 2. Deleting and
        // closing go by protocol, so a repeated one could reach an earlier batch.
        closings[n].close(batch, "1.2.202403.000000000000000000" + std::to_string(n));
        EXPECT_FALSE(outbox.find(batch)->open());
        batch = outbox.add(admission);  // free again: the record may go once more
    }
    // The closings touched only the admissions, so the block opened before them must still hold
    // its workers.
    EXPECT_EQ(outbox.claimOf(workerSource("001", "000001")), block);
}

TEST_P(OutboxTest, RecoveryTakesABatchOnlyFromASessionThatIsGoneOrWhoseHoldRanOut) {
    createSchema();
    Outbox outbox(session());
    const int number = outbox.add(blockBatch());
    OutboxBatch kept = *outbox.find(number);
    const std::string later = payroll::outboxMoment(std::chrono::seconds(600));

    // A holder and hold end to plant in the table, with the answer expected from take().
    struct Holder {
        const char* name;
        std::string holder;
        std::string until;
        bool taken;
    };
    // A process of this machine that cannot be running: pid numbers stop well below this.
    const std::string host = session().name().substr(0, session().name().find(' '));
    // On this machine the process decides: one that has ended loses its batch though the hold has
    // 600 seconds left, while a live one keeps it. For another workstation the end of the hold
    // decides, so the same holder is respected until later and passed over with a moment in 2020.
    const std::vector<Holder> holders{
        {"this very session", session().name(), later, true},
        {"another live session of this process", payroll::thisProcessName() + " 999", later, false},
        {"a session on another workstation", "outra-estacao 4242 1", later, false},
        {"a process of this machine that ended", host + " 2147483646 1", later, true},
        {"another workstation whose hold ran out", "outra-estacao 4242 1", "20200101 00:00:00",
         true},
        {"nobody", "", "", true},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.name);
        // The holder is written straight into the table to stand in for other sessions. No WHERE
        // is needed, because the table holds just the one batch.
        session().runWrite([&](soci::session&) {
            payroll::Query(session(),
                           "UPDATE ESOCIAL_LOTE SET LO_DONO = :holder, LO_DONO_ATE = :until")
                .bind(holder.holder)
                .bind(holder.until)
                .execute();
        });
        // Read afresh in each round: take() goes by the holder the caller last saw, so a copy from
        // the round before could be refused even when the batch is free.
        kept = *outbox.find(number);
        EXPECT_EQ(outbox.take(kept, later), holder.taken);
        EXPECT_EQ(outbox.find(number)->holder, holder.taken ? session().name() : holder.holder);
    }
    // Taken on what was read: a batch another session took meanwhile is not taken from it.
    session().runWrite([&](soci::session&) {
        payroll::Query(session(), "UPDATE ESOCIAL_LOTE SET LO_DONO = 'outra-estacao 1 1'")
            .execute();
    });
    EXPECT_FALSE(outbox.take(kept, later));
}

TEST_P(OutboxTest, TwoSessionsKeepingTheSameRecordAtOnceKeepItOnceAndNumberApart) {
    createSchema();
    // Building an Outbox before the threads start keeps the race on the rows and off the table
    // itself.
    Outbox{session()};
    constexpr int rounds = 15;
    // One list for each thread, sized beforehand, so each appends to its own element and no lock
    // is needed.
    std::vector<std::vector<std::string>> outcomes(2);
    std::vector<std::thread> sessions;
    for (int side = 0; side < 2; ++side) {
        sessions.emplace_back([&, side] {
            payroll::PayrollSession own = database().connect();
            Outbox outbox(own);
            for (int round = 0; round < rounds; ++round) {
                OutboxBatch shared;  // the record both sessions try to send
                shared.companyCode = "001";
                shared.event = "S-2200";
                shared.code = "R" + std::to_string(round);
                shared.document = "<eSocial/>";
                // In round 4 both sides try R4, while side 0 adds S0-4 and side 1 adds S1-4. The
                // shared code tests the claim, and the separate ones test the numbering.
                OutboxBatch own_record = shared;  // and one of each session's own
                own_record.code = "S" + std::to_string(side) + "-" + std::to_string(round);
                for (OutboxBatch* batch : {&shared, &own_record}) {
                    try {
                        outcomes[side].push_back(std::to_string(outbox.add(*batch)));
                    } catch (const payroll::SourceClaimed&) {
                        outcomes[side].push_back("claimed");
                    }
                }
            }
        });
    }
    for (std::thread& thread : sessions) thread.join();
    std::set<std::string> numbers;
    std::size_t claimed = 0;
    for (const auto& side : outcomes) {
        for (const std::string& outcome : side) {
            if (outcome == "claimed") {
                ++claimed;
            } else {
                EXPECT_TRUE(numbers.insert(outcome).second) << "number " << outcome << " twice";
            }
        }
    }
    // Each round makes four attempts: the shared record is kept once and refused once, and both
    // separate records are kept. Fifteen rounds give 60 outcomes, 15 of them claimed and 45 with a
    // number.
    EXPECT_EQ(claimed, static_cast<std::size_t>(rounds));
    EXPECT_EQ(numbers.size(), static_cast<std::size_t>(3 * rounds));
    EXPECT_EQ(Outbox(session()).summaries("001").size(), static_cast<std::size_t>(3 * rounds));
}

INSTANTIATE_TEST_SUITE_P(Backends, OutboxTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

// A file that cannot be opened reads as empty text; the substr() in the test below then throws
// out_of_range, so a missing file fails that test.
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
        for (const char* table : {"ESOCIAL_LOTE", "ESOCIAL_LOTE_EVENTO", "ESOCIAL_LOTE_FONTE"}) {
            for (const std::string& statement :
                 payroll::tableStatements(payroll::payrollTable(table), dialect)) {
                // Each statement ends in a semicolon and a newline, with one more newline before
                // every statement but the first. The files must therefore have exactly one blank
                // line between statements.
                expected += (expected.empty() ? "" : "\n") + statement + ";\n";
            }
        }
        std::string statements;
        std::istringstream lines(fileText(std::string(ESOCIAL_SOURCE_DIR) + file));
        for (std::string line; std::getline(lines, line);) {
            // Comment lines are dropped whole, but blank lines stay, because they take part in the
            // comparison.
            if (!line.starts_with("--")) statements += line + "\n";
        }
        // Skips the blank lines that remain at the top once the comments above the first statement
        // are gone.
        EXPECT_EQ(statements.substr(statements.find_first_not_of('\n')), expected);
    }
}

}  // namespace
