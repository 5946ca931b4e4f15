/*
 * Checks the list of sent batches against a payroll database: what it shows, how it sorts and
 * which log rows a deletion takes. Each test gets a fresh fixture, writes protocol rows through
 * log() and reads them back through list(), which asks for company 001. Deletion acts on the
 * selected row and returns another list, so the tests assign the result back before they look
 * again. The last test also follows a deleted batch into the outbox.
 */
#include "screens/sent_batches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/protocol_log.h"
#include "support/builder_fixture.h"

using screens::SentBatches;
using screens::SentBatchFilter;
using test_support::Backend;
using test_support::BuilderFixture;

namespace {

// std::tm counts years from 1900 and months from 0, so day(2024, 3, 5, 9) holds 124, 2, 5 and 9,
// which the list shows as 05/03/2024 09:00:00.
std::tm day(int year, int month, int dayOfMonth, int hour = 0) {
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = dayOfMonth;
    moment.tm_hour = hour;
    return moment;
}

// The shown cells of each listed row.
std::vector<std::vector<std::string>> shown(const SentBatches& batches) {
    std::vector<std::vector<std::string>> rows;
    for (auto row : batches.filledRows()) {
        // Cells past the visible columns are dropped here because the expected rows do not spell
        // them out.
        row.resize(SentBatches::columnCount);
        rows.push_back(row);
    }
    return rows;
}

class SentBatchesTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        fixture = std::make_unique<BuilderFixture>(GetParam());
        // Companies 001 and 002 both have a worker 000010 named ANA, so a name lookup by code
        // alone would find two workers for one log row.
        fixture->insert("FOLFUNCI", {{"FP_EMP", "001"}, {"FP_COD", "000010"}, {"FP_NOM", "ANA"}});
        fixture->insert("FOLFUNCI", {{"FP_EMP", "002"}, {"FP_COD", "000010"}, {"FP_NOM", "ANA"}});
    }

    // Status and block keep the defaults of ProtocolRow; the list shows the status of such a row
    // as "0".
    void log(const std::string& event, const std::string& code, const std::tm& sentAt,
             const std::string& protocol, const std::string& receipt = "",
             const std::string& company = "001") {
        screens::ProtocolRow row;
        row.companyCode = company;
        row.event = event;
        row.code = code;
        row.sentAt = sentAt;
        row.protocol = protocol;
        row.receipt = receipt;
        screens::insertProtocolRow(fixture->session(), row);
    }

    // Listing and deletion share this filter. The default day, 1 March 2024, lets in the rows that
    // the sorting and deletion tests log on 5 March.
    SentBatchFilter filter(const std::string& event, const std::tm& since = day(2024, 3, 1)) {
        return {"001", event, since};
    }

    SentBatches list(const std::string& event, const std::tm& since = day(2024, 3, 1)) {
        return screens::ListSentBatches(fixture->session(), filter(event, since));
    }

    std::vector<std::string> protocols(const SentBatches& batches) {
        std::vector<std::string> listed;
        for (const auto& row : batches.filledRows()) listed.push_back(row[SentBatches::Protocol]);
        return listed;
    }

    std::unique_ptr<BuilderFixture> fixture;
};

TEST_P(SentBatchesTest, ListsTheCompanysLogRowsOfTheEventFromTheDay) {
    log("S-2200", "000010", day(2024, 3, 5, 9), "P-ADM");
    // Dated 28 February, this row is outside a list from 1 March and inside one from 1 February.
    // Worker 000020 has no FOLFUNCI row, so its name cell is expected empty.
    log("S-2200", "000020", day(2024, 2, 28, 9), "P-ADM-OLD");
    log("S-2200", "000010", day(2024, 3, 5, 9), "P-ADM-OTHER", "", "002");
    log("S-2230", "000010", day(2024, 3, 6, 9), "P-LEAVE");
    // The two S-2230 names must be matched whole: a match on the prefix would list this row among
    // the leaves too.
    log("S-2230-Férias", "000010", day(2024, 3, 7, 9), "P-VACATION");
    screens::ProtocolRow block;
    block.companyCode = "001";
    block.event = "S-1200";
    block.code = "202403";
    block.sentAt = day(2024, 3, 8, 10);
    block.protocol = "P-BLOCK";
    block.status = "M";
    // For a batch covering a range of workers, the name cell shows the block number and its first
    // and last code, here " 1) 000101 a 000150".
    block.block = 1;
    block.firstCode = "000101";
    block.lastCode = "000150";
    screens::insertProtocolRow(fixture->session(), block);

    struct Case {
        const char* event;
        std::tm since;
        std::vector<std::vector<std::string>> rows;
    };
    const std::vector<Case> cases{
        {"S-2200", day(2024, 3, 1), {{"000010", "ANA", "P-ADM", "05/03/2024 09:00:00", "", "0"}}},
        {"S-2200",
         day(2024, 2, 1),
         {{"000010", "ANA", "P-ADM", "05/03/2024 09:00:00", "", "0"},
          {"000020", "", "P-ADM-OLD", "28/02/2024 09:00:00", "", "0"}}},
        {"S-2230", day(2024, 3, 1), {{"000010", "", "P-LEAVE", "06/03/2024 09:00:00", "", "0"}}},
        {"S-2230-Férias",
         day(2024, 3, 1),
         {{"000010", "", "P-VACATION", "07/03/2024 09:00:00", "", "0"}}},
        {"S-1200",
         day(2024, 3, 1),
         {{"202403", " 1) 000101 a 000150", "P-BLOCK", "08/03/2024 10:00:00", "", "M"}}},
        {"S-2200", day(2030, 1, 1), {}},
    };
    for (const Case& expected : cases) {
        // tm_year counts from 1900, so the label reads 124 for the 2024 cases and 130 for the
        // empty one.
        SCOPED_TRACE(std::string(expected.event) + " " + std::to_string(expected.since.tm_year));
        const SentBatches batches = list(expected.event, expected.since);
        EXPECT_EQ(batches.title(), "Consulta Envios");
        EXPECT_EQ(shown(batches), expected.rows);
        // The selection is row 0 even when nothing is listed, so canFetchReceipts() is what tells
        // an empty list apart.
        EXPECT_EQ(batches.selectedRow(), 0U);
        EXPECT_EQ(batches.canFetchReceipts(), !expected.rows.empty());
    }
}

TEST_P(SentBatchesTest, AnEventTheFilterDoesNotOfferIsRefused) {
    EXPECT_THROW(list("S-9999"), std::invalid_argument);
}

// The rows are logged as P-1, P-3, P-2 and their codes run in yet another order, so neither the
// order of logging nor that of the codes can pass for a sort by protocol.
TEST_P(SentBatchesTest, SortingByAColumnMovesWholeRows) {
    log("S-2205", "000030", day(2024, 3, 5, 9), "P-1", "R-1");
    log("S-2205", "000010", day(2024, 3, 5, 10), "P-3");
    log("S-2205", "000020", day(2024, 3, 5, 11), "P-2", "R-2");
    SentBatches batches = list("S-2205");
    const auto before = batches.filledRows();

    batches.sortByColumn(SentBatches::Protocol);

    EXPECT_EQ(protocols(batches), (std::vector<std::string>{"P-1", "P-2", "P-3"}));
    for (const auto& row : batches.filledRows()) {
        SCOPED_TRACE(row[SentBatches::Protocol]);
        // Looking up the full row in the earlier list catches a sort that moves only one column:
        // P-3 has no receipt, and would turn up beside one of the others.
        EXPECT_NE(std::find(before.begin(), before.end(), row), before.end());
    }
}

TEST_P(SentBatchesTest, DeletingABatchRemovesEveryLogRowOfItsProtocolAndNothingElse) {
    // One log row per worker of an S-2240 batch, all under its protocol.
    for (const char* worker : {"000010", "000020", "000030"}) {
        log("S-2240", worker, day(2024, 3, 5, 9), "P-RISK");
    }
    log("S-2240", "000040", day(2024, 3, 5, 10), "P-OTHER");
    log("S-2240", "000050", day(2024, 3, 5, 11), "P-RECEIPTED", "R-1");
    // Batches the service did not take share the empty protocol.
    log("S-2240", "000060", day(2024, 3, 5, 12), "");
    log("S-2240", "000070", day(2024, 3, 5, 12), "");
    fixture->insert("FOLESOCIAL_PROTOCOL_DET", {{"PD_EMP", "001"},
                                                {"PD_REG", "S-2240"},
                                                {"PD_COD", "000010"},
                                                {"PD_FUN", "000010"},
                                                {"PD_PROTOCOL", "P-RISK"},
                                                {"PD_RECIBO", "R-9"}});
    SentBatches batches = list("S-2240");
    // Rows count from 0. Selecting one worker of P-RISK must take all three of its log rows.
    batches.select(1);
    ASSERT_TRUE(batches.canDeleteSelected());

    batches = screens::deleteSelectedBatch(fixture->session(), batches, filter("S-2240"));
    EXPECT_EQ(protocols(batches), (std::vector<std::string>{"P-OTHER", "P-RECEIPTED", "", ""}));
    // The detail row carries the same protocol P-RISK and still has to be there: deletion stops at
    // the batch log.
    EXPECT_TRUE(
        payroll::Query(fixture->session(), "SELECT PD_FUN FROM FOLESOCIAL_PROTOCOL_DET").first());

    // Row 1 is now P-RECEIPTED. A batch with a receipt cannot be deleted, and calling the deletion
    // anyway leaves the list as it was.
    batches.select(1);
    EXPECT_FALSE(batches.canDeleteSelected());
    batches = screens::deleteSelectedBatch(fixture->session(), batches, filter("S-2240"));
    EXPECT_EQ(protocols(batches), (std::vector<std::string>{"P-OTHER", "P-RECEIPTED", "", ""}));

    // Row 2 is the first of the two rows without a protocol. Removing by protocol alone would take
    // both, so only worker 000060 may go and 000070 moves up to row 2.
    batches.select(2);
    batches = screens::deleteSelectedBatch(fixture->session(), batches, filter("S-2240"));
    ASSERT_EQ(batches.filledRows().size(), 3U);
    EXPECT_EQ(batches.filledRows()[2][SentBatches::Key], "000070");
}

TEST_P(SentBatchesTest, DeletingABatchClosesItInTheOutboxAndItsRecordMayGoAgain) {
    payroll::Outbox outbox(fixture->session());
    payroll::OutboxBatch admission;
    admission.companyCode = "001";
    admission.event = "S-2200";
    admission.code = "000010";
    admission.eventIds = {"ID1123456780000002024031510000000001"};
    admission.document = "<eSocial/>";
    const int number = outbox.add(admission);
    outbox.recordAnswer(number, 201, "P-ADMISSION");
    // The batch is settled as sent before the deletion, so the state checked below can only have
    // come from deleteSelectedBatch.
    fixture->session().runWrite(
        [&](soci::session&) { outbox.settleInTransaction(number, payroll::outbox_state::sent); });
    log("S-2200", "000010", day(2024, 3, 5, 9), "P-ADMISSION");

    SentBatches batches = list("S-2200");
    ASSERT_TRUE(batches.canDeleteSelected());
    batches = screens::deleteSelectedBatch(fixture->session(), batches, filter("S-2200"));

    EXPECT_TRUE(batches.filledRows().empty());
    EXPECT_EQ(outbox.find(number)->state, payroll::outbox_state::deleted);
    EXPECT_TRUE(outbox.openBatches("001").empty());
    // The same admission, with the same event ID, gets a new batch number, so the deleted batch no
    // longer stands for it.
    EXPECT_NE(outbox.add(admission), number);
}

INSTANTIATE_TEST_SUITE_P(Backends, SentBatchesTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
