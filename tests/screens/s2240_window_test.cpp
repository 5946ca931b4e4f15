// The S-2240 window against the local eSocial service in this process: the pending workers in
// blocks of 50, each block sent as one batch through the outbox with a log row per worker, the
// receipts paired with the workers by event Id, the deletion of a block's protocol and the
// filters of the generate-only mode.

#include "screens/s2240_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "payroll/records.h"
#include "screens/batch_outbox.h"
#include "service_fixture.h"

namespace {

using namespace std::chrono_literals;
using screens::RunMode;
using screens::S2240Window;
using test_support::ServiceFixture;

// A CPF with its check digits, from nine digits taken from the number.
std::string cpfOf(int number) {
    // Holds nine digits only while number stays below about 113,600; a larger one yields a tenth
    // digit and upsets the check digits.
    std::string digits = std::to_string(100000000 + number * 7919);
    for (int length = 9; length <= 10; ++length) {
        // Weights fall from length + 1 to 2, and a remainder of 10 becomes 0. Number 1 gives
        // 100007919: the first sum is 102, and 1020 % 11 is 8. With that 8 appended the second sum
        // is 145, and 1450 % 11 is 9, so the result is 10000791989.
        int sum = 0;
        for (int i = 0; i < length; ++i) sum += (digits[i] - '0') * (length + 1 - i);
        digits += static_cast<char>('0' + sum * 10 % 11 % 10);
    }
    return digits;
}

// Pads to the six characters of a worker code: 101 becomes "000101". The number may have six
// digits at most, since 6 - text.size() is unsigned and would wrap to a huge length.
std::string codeOf(int number) {
    const std::string text = std::to_string(number);
    return std::string(6 - text.size(), '0') + text;
}

// Each test works on a fresh database fixture holding one company environment and three roles with
// equal risk data, so workers can be put in any of those roles. Tests add their own workers and
// then open a window.
class S2240WindowTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        fixture.emplace(GetParam());
        fixture->context.version = esocial::TVersaoeSocial::veS01_02_00;
        fixture->inputs.companyCode = "001";
        fixture->insert("FOLAMBIENTE", {{"A_EMP", "001"}, {"A_COD", "001"}, {"A_NOM", "PRODUCAO"}});
        // The three roles differ only in their code. What a test sees change between roles
        // therefore comes from listing order or filters, not from the risk or the responsible
        // person.
        for (const char* role : {"005", "010", "020"}) {
            fixture->insert("FOLFUNCA", {{"F_CO", role}, {"F_SUM1", "OPERA PRENSAS"}});
            fixture->insert("FOLFUNCA_FATOR", {{"FF_COD", role},
                                               {"FF_FAT", "02.01.001"},
                                               {"FF_DES", "RUIDO"},
                                               {"FF_TIP", "0"},
                                               {"FF_INT", "87.5"},
                                               {"FF_DOS", "4"},
                                               {"FF_TEC", "NHO 01"}});
            fixture->insert("FOLFUNCA_RESP", {{"RES_COD", role},
                                              {"RES_CPF", "39053344705"},
                                              {"RES_ORG", "0"},
                                              {"RES_NUM", "123456"},
                                              {"RES_UF", "SP"}});
        }
    }

    // Workers 1 to count of the role, admitted in 2023.
    void insertWorkers(int count, const std::function<std::string(int)>& role) {
        // The status "0" makes the worker pending for S-2240; a recorded receipt turns it into
        // "1". Codes start again at 1 on each call, so a second call on the same fixture would
        // insert the same workers twice.
        for (int number = 1; number <= count; ++number) {
            fixture->insert("FOLFUNCI", {{"FP_EMP", "001"},
                                         {"FP_COD", codeOf(number)},
                                         {"FP_NOM", "PESSOA " + codeOf(number)},
                                         {"FP_CIC", cpfOf(number)},
                                         {"FP_CAT", "101"},
                                         {"FP_FUN", role(number)},
                                         {"FP_D11", "2023-02-01"},
                                         {"F_S2240_STA", "0"}});
        }
    }

    S2240Window window(RunMode mode, int group = 2) {
        return S2240Window(fixture->component(), fixture->session(), fixture->prompt,
                           fixture->context, screens::RunSettings{mode, group, 0ms});
    }

    // The first row's VALOR of "SELECT <sql>".
    std::string cell(const std::string& sql) { return fixture->cell(sql); }

    // Optional because the backend is known only in SetUp, and because a test can replace the
    // whole fixture halfway with emplace.
    std::optional<ServiceFixture> fixture;
};

// The last block starts one past the full blocks: 120 workers fill two blocks and leave 000101 to
// 000120, while 1520 fill thirty and leave 001501 to 001520.
TEST_P(S2240WindowTest, EveryPendingWorkerGetsABlockOfFifty) {
    struct Case {
        int workers;
        std::size_t blocks;
        const char* lastBlockFirst;
        const char* lastBlockLast;
    };
    // Beyond 30 blocks the list is still planned whole.
    for (const Case c : {Case{120, 3, "000101", "000120"}, Case{1520, 31, "001501", "001520"}}) {
        SCOPED_TRACE(c.workers);
        // A new fixture per case, as codes from 000001 on would otherwise be inserted twice. It
        // also drops the rows and context values from SetUp, which this test can do without
        // because it only loads the plan and runs nothing. The window below lives inside the loop
        // body, so it is gone before the next emplace destroys the session it was made with.
        fixture.emplace(GetParam());
        insertWorkers(c.workers, [](int) { return "010"; });
        S2240Window shown = window(RunMode::Generate);
        shown.load();
        ASSERT_EQ(shown.plan.blocks.size(), c.blocks);
        const auto& last = shown.plan.grid.rows.back();
        EXPECT_EQ(last[screens::BlockGrid::FirstKey], c.lastBlockFirst);
        EXPECT_EQ(last[screens::BlockGrid::LastKey], c.lastBlockLast);
        // Rows count from 0, so row 50 is the 51st worker, the first one of block 2.
        EXPECT_EQ(shown.records.row(50)[screens::S2240Records::Block], "2");
        EXPECT_EQ(shown.records.row(0)[screens::RecordGrid::Text], "PESSOA 000001 (010)");
    }
}

TEST_P(S2240WindowTest, ReceiptsGoToTheWorkerOfEachEventIdWhateverTheAnswersOrder) {
    // Listed by role, the batch goes in another order than the codes: 2, 4, 1, 3. The service
    // knows no bond of worker 3 and refuses its event.
    insertWorkers(4, [](int number) { return number % 2 == 0 ? "010" : "020"; });
    fixture->admittedAtTheService({"000001", "000002", "000004"});
    S2240Window sending = window(RunMode::Send);
    // Set before load, which is what puts the rows in order.
    sending.filters.byRole = true;
    sending.load();
    // Guards the point of the test: if the list were still in code order, pairing receipts by
    // position could pass unnoticed.
    ASSERT_EQ(sending.records.row(0)[screens::RecordGrid::Key], "000002");
    const screens::S2240Outcome outcome = sending.run();
    ASSERT_TRUE(outcome.finished) << outcome.error;
    EXPECT_EQ(outcome.blocks, 1u);
    EXPECT_EQ(fixture->prompt.messages.back(), "Fim da transmissão");
    const std::string protocol = sending.plan.grid.rows[0][screens::BlockGrid::Protocol];
    // An empty protocol would turn the count below into a count of unprotocolled rows.
    ASSERT_FALSE(protocol.empty());
    // All four are logged, worker 3 included: the batch is accepted on reception, and the refusal
    // of a single event shows up only in the processing result.
    EXPECT_EQ(cell("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = 'S-2240' AND "
                   "PR_PROTOCOL = '" +
                   protocol + "' AND PR_BLOCO = 1"),
              "4");
    EXPECT_EQ(sending.records.row(0)[screens::RecordGrid::Protocol], protocol);
    EXPECT_TRUE(sending.canFetchReceipts());

    fixture->finishProcessing();
    // Cleared so that the message checked next can only come from the search for receipts.
    fixture->prompt.messages.clear();
    sending.fetchReceipts();
    EXPECT_EQ(fixture->prompt.messages.back(), "Fim da Busca.");
    for (const auto& [worker, sent] : std::vector<std::pair<std::string, bool>>{
             {"000001", true}, {"000002", true}, {"000003", false}, {"000004", true}}) {
        SCOPED_TRACE(worker);
        EXPECT_EQ(cell("F_S2240_STA AS VALOR FROM FOLFUNCI WHERE FP_COD = '" + worker + "'"),
                  sent ? "1" : "0");
        const std::string receipt = cell(
            "PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE "
            "PR_COD = '" +
            worker + "'");
        // A refused event leaves the log row in place with an empty receipt, and the worker's
        // status at "0".
        EXPECT_EQ(receipt.empty(), !sent);
        // The return row of the worker shows the receipt recorded for it.
        for (const auto& row : sending.retorno.rows) {
            if (row[screens::ReturnGrid::FirstCode] == worker) {
                EXPECT_EQ(row[screens::ReturnGrid::Receipt], receipt);
            }
        }
    }
    // Sent workers leave the list; the refused one stays with its protocol.
    sending.load();
    EXPECT_EQ(sending.records.filledRows().size(), 1u);
    EXPECT_EQ(sending.records.row(0)[screens::RecordGrid::Protocol], protocol);
}

// Needs no database, as protocolRowsOf works from the batch alone; hence a plain test that runs
// once and not per backend.
TEST(S2240ProtocolRows, ARefusedBlockLogsEachWorkerWithoutAProtocol) {
    payroll::OutboxBatch batch;
    batch.companyCode = "001";
    batch.event = "S-2240";
    batch.block = 2;
    batch.eventWorkers = {"000051", "000052"};
    for (const auto& [answerCode, protocol] :
         std::vector<std::pair<int, std::string>>{{201, "1.1.1"}, {401, ""}}) {
        batch.answerCode = answerCode;
        // The batch carries a protocol in both passes. With answer code 401 the rows must still
        // come out blank, so the blanking has to follow the answer code and not the protocol
        // field.
        batch.protocol = "1.1.1";
        const auto rows = screens::protocolRowsOf(batch);
        ASSERT_EQ(rows.size(), 2u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code, batch.eventWorkers[i]);
            EXPECT_EQ(rows[i].protocol, protocol);
            EXPECT_EQ(rows[i].block, 2);
        }
    }
}

TEST_P(S2240WindowTest, ExcluirProtocoloDeletesTheWholeBatchAndFreesItsWorkers) {
    insertWorkers(3, [](int) { return "010"; });
    fixture->admittedAtTheService({"000001", "000002", "000003"});
    // "Excluir Protocolo" on one worker removes the protocol of the whole batch.
    S2240Window sent = window(RunMode::Send);
    sent.load();
    ASSERT_TRUE(sent.run().finished);
    const std::string protocol = sent.plan.grid.rows[0][screens::BlockGrid::Protocol];
    ASSERT_FALSE(protocol.empty());
    // Row 1 is worker 000002. Only this row is selected, yet the rows of all three workers go,
    // because they share the protocol.
    sent.records.select(1);
    ASSERT_TRUE(sent.canDeleteSelected());
    sent.deleteSelectedProtocol();
    EXPECT_EQ(
        cell("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_PROTOCOL = '" + protocol + "'"),
        "0");
    EXPECT_EQ(sent.records.filledRows().size(), 3u);
    // Its workers are free to go again.
    fixture->finishProcessing();
    // A second window reads the state from the database, so nothing remembered by the first can
    // hide a worker that is still held.
    S2240Window again = window(RunMode::Send);
    again.load();
    const screens::S2240Outcome outcome = again.run();
    // A worker still tied to an open batch would be counted here instead of being sent.
    EXPECT_EQ(outcome.passedOver, 0u);
    EXPECT_EQ(outcome.blocks, 1u);
}

TEST_P(S2240WindowTest, TheRoleFiltersLeaveWorkersOutOfTheGeneratedFiles) {
    // Gives blocks 1 to 50, 51 to 100 and 101 to 120, the first wholly in role 005 and the other
    // two in role 010.
    insertWorkers(120, [](int number) { return number <= 50 ? "005" : "010"; });
    S2240Window generating = window(RunMode::Generate);
    // The two fields are the ends of a role range, here 010 to 020. The filters work when the
    // files are generated: the excluded block keeps its row in the plan, with an empty status.
    generating.filters.fun1 = "010";
    generating.filters.fun2 = "020";
    generating.load();
    const screens::S2240Outcome outcome = generating.run();
    ASSERT_TRUE(outcome.finished) << outcome.error;
    // The first block holds only workers of role 005: no files, no message of its own.
    EXPECT_EQ(outcome.blocks, 2u);
    EXPECT_EQ(fixture->prompt.messages, std::vector<std::string>{"XML Gerado com Sucesso!"});
    EXPECT_EQ(generating.plan.grid.rows[0][screens::BlockGrid::Status], "");
    // Generating leaves no protocol row behind, so it cannot make a worker look sent.
    EXPECT_EQ(cell("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL"), "0");
}

// Runs the parameterised tests once per backend and puts the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, S2240WindowTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
