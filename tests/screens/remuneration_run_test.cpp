// A month's remuneration and payments from the pending list to the workers' receipts, and the
// closing of the month, against the local eSocial service in this process: the remuneration of a
// block of 50 employees and of the block of a partner and a self-employed person, the payments of
// the employees, each block sent as one batch, then one receipt row per worker and event, written
// once however often the receipts are fetched; last the period's closing with its receipt.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "builders/dispatch.h"
#include "esocial/model/date_time.h"
#include "payroll/records.h"
#include "screens/block_plan.h"
#include "screens/event_choice.h"
#include "screens/pending_list.h"
#include "screens/receipts.h"
#include "screens/send_run.h"
#include "screens/sent_batches.h"
#include "service_fixture.h"

namespace {

using namespace std::chrono_literals;
using test_support::ServiceFixture;

constexpr int employees = 50;

// A CPF with its check digits, from nine digits taken from the number.
std::string cpfOf(int number) {
    std::string digits = std::to_string(100000000 + number * 7919);
    for (int length = 9; length <= 10; ++length) {
        int sum = 0;
        for (int i = 0; i < length; ++i) sum += (digits[i] - '0') * (length + 1 - i);
        const int check = sum * 10 % 11 % 10;
        digits += static_cast<char>('0' + check);
    }
    return digits;
}

std::string codeOf(int number) {
    const std::string text = std::to_string(number);
    return std::string(6 - text.size(), '0') + text;
}

void insertMonth(ServiceFixture& fixture) {
    fixture.insert("CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA"}, {"E_ATIVA2", "S"}});
    fixture.insert("FOLPARAM", {{"P_EMP", "001"},
                                {"P_EVE_FGTS", "0900"},
                                {"P_AVU11", "0110"},
                                {"P_AVU12", "0120"},
                                {"P_EVE8", "0008"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "010"}, {"F_DE", "AUXILIAR"}});
    fixture.insert("FOLCONDI", {{"C_CO", "01"}, {"C_DE", "TRABALHANDO"}, {"C_AT", "0"}});
    for (int number = 1; number <= employees + 2; ++number) {
        const bool employee = number <= employees;
        const std::string code = codeOf(number);
        fixture.insert("FOLFUNCI", {{"FP_EMP", "001"},
                                    {"FP_COD", code},
                                    {"FP_NOM", "PESSOA " + code},
                                    {"FP_COMPLETO", "PESSOA " + code},
                                    {"FP_D13", "1980-05-17"},
                                    {"FP_CBO", "411010"},
                                    {"FP_CIC", cpfOf(number)},
                                    {"FP_CAT", employee                  ? "101"
                                               : number == employees + 1 ? "722"
                                                                         : "701"},
                                    {"FP_FUN", "010"}});
        if (employee) {
            fixture.insert("FOLMOVIM", {{"F_EMP", "001"},
                                        {"F_ANO", "2024"},
                                        {"F_MES", "03"},
                                        {"F_COD", code},
                                        {"F_CV1", "0002"},
                                        {"F_CH1", "220"},
                                        {"F_VA1", "2000"},
                                        {"F_TPR", "2000"},
                                        {"F_TDE", "0"},
                                        {"F_CON", "01"}});
        }
    }
    fixture.insert("FOLPROLA", {{"P_EMP", "001"},
                                {"P_ANO", "2024"},
                                {"P_MES", "03"},
                                {"P_COD", codeOf(employees + 1)},
                                {"P_TPR", "5000"}});
    fixture.insert("FOLAUTONOMO", {{"A_EMP", "001"},
                                   {"A_ANO", "2024"},
                                   {"A_MES", "03"},
                                   {"A_COD", codeOf(employees + 2)},
                                   {"A_VLR", "1200"},
                                   {"A_INSS", "132"}});
}

std::tm today() {
    const esocial::Date date = esocial::localNow().date;
    std::tm day{};
    day.tm_year = date.year - 1900;
    day.tm_mon = date.month - 1;
    day.tm_mday = date.day;
    return day;
}

// A periodic event of the month: its pending list, planned in blocks, each block sent as one
// batch, the workers that get a receipt each (codes 1 to lastWorker) and how many of their
// events the service answers with the worker's contribution bases (S-5001).
struct RemunerationCase {
    std::string event;
    std::size_t blocks;
    int lastWorker;
    std::size_t bases;
};

const std::vector<RemunerationCase> remunerationCases{
    // The employees' block, then the partner's and the self-employed person's.
    {"S-1200", 2, employees + 2, employees + 2},
    // Payments of the payroll's employees.
    {"S-1210", 1, employees, 0},
};

class Month {
  public:
    explicit Month(test_support::Backend backend) : fixture(backend) {
        insertMonth(fixture);
        // The service knows the rubrics the month pays: the salary and the parameters' own.
        auto earlier = fixture.history();
        for (const char* code : {"0002", "0900", "0110", "0120", "0008"}) earlier.rubric(code);
        earlier.send();
        fixture.context.version = esocial::TVersaoeSocial::veS01_02_00;
        fixture.context.period.competence = "03/2024";
        // Paid within the month it pays, as the S-1.x layouts take payments.
        fixture.context.period.paymentDate = "28/03/2024";
        fixture.context.period.payrollRelief = false;
        inputs.companyCode = "001";
        inputs.competence = "03/2024";
    }

    screens::PendingList pending(const std::string& event) {
        return screens::listPending(fixture.session(), event, inputs);
    }

    screens::SendRun run(const std::string& event) {
        const screens::RunSettings settings{screens::RunMode::Send, screens::sendGroup(event), 0ms};
        return screens::SendRun(fixture.component(), fixture.session(), fixture.prompt,
                                builders::dispatchRow(event), fixture.context, settings);
    }

    screens::SentBatches batches(const std::string& event) {
        return screens::ListSentBatches(fixture.session(),
                                        screens::SentBatchFilter{"001", event, today()});
    }

    void recordReceipts(const std::string& event) {
        screens::SentBatches sent = batches(event);
        fixture.prompt.messages.clear();
        screens::RecordReceipts(fixture.component(), fixture.session(), sent, fixture.inputs,
                                fixture.prompt);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Fim da Busca."});
    }

    // How many lines of the consultations of the event's batches read so.
    std::size_t answerLines(const std::string& event, const std::string& line) {
        screens::SentBatches sent = batches(event);
        std::size_t count = 0;
        for (std::size_t row = 0; row < sent.filledRows().size(); ++row) {
            sent.select(row);
            const auto answer = screens::ShowBatchResult(fixture.component(), fixture.session(),
                                                         sent, fixture.inputs);
            count += static_cast<std::size_t>(std::count(answer.begin(), answer.end(), line));
        }
        return count;
    }

    // The receipt of each worker of the event, as many times as it was recorded.
    std::multimap<std::string, std::string> workerReceipts(const std::string& event) {
        payroll::Query query(fixture.session(),
                             "SELECT PD_FUN, PD_RECIBO FROM FOLESOCIAL_PROTOCOL_DET "
                             "WHERE PD_EMP = '001' AND PD_REG = :event AND PD_COD = '202403'");
        query.bind(event);
        std::multimap<std::string, std::string> receipts;
        for (const auto& row : query.records()) {
            receipts.emplace(row.text("PD_FUN"), row.text("PD_RECIBO"));
        }
        return receipts;
    }

    ServiceFixture fixture;
    screens::PendingListInputs inputs;
};

class RemunerationRunTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

TEST_P(RemunerationRunTest, AMonthGoesInBlocksEachWorkerKeepsOneReceiptAndThePeriodCloses) {
    Month month(GetParam());
    ServiceFixture& fixture = month.fixture;

    for (const RemunerationCase& c : remunerationCases) {
        SCOPED_TRACE(c.event);
        screens::PendingList records = month.pending(c.event);
        ASSERT_EQ(records.filledRows().size(), static_cast<std::size_t>(c.lastWorker));
        screens::BlockPlan plan = screens::PlanBlocks(records);
        ASSERT_EQ(plan.blocks.size(), c.blocks);

        fixture.prompt.messages.clear();
        const screens::RunOutcome outcome = month.run(c.event).runBlocks(
            records, plan, screens::prepareSendBar(c.event, screens::RunMode::Send, records));
        EXPECT_TRUE(outcome.succeeded()) << outcome.error;
        EXPECT_EQ(outcome.batchesSent, c.blocks);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Fim da transmissão"});

        fixture.finishProcessing();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "primeira busca" : "segunda busca");
            month.recordReceipts(c.event);
            const auto receipts = month.workerReceipts(c.event);
            EXPECT_EQ(receipts.size(), static_cast<std::size_t>(c.lastWorker));
            for (int number = 1; number <= c.lastWorker; ++number) {
                const auto [first, last] = receipts.equal_range(codeOf(number));
                ASSERT_EQ(std::distance(first, last), 1) << codeOf(number);
                EXPECT_FALSE(first->second.empty()) << codeOf(number);
            }
            // Each block's log row holds the receipt of its last worker.
            payroll::Query blocks(fixture.session(),
                                  "SELECT PR_COD_F, PR_RECIBO FROM FOLESOCIAL_PROTOCOL "
                                  "WHERE PR_REG = :event");
            blocks.bind(c.event);
            for (const auto& row : blocks.records()) {
                const auto last = receipts.find(row.text("PR_COD_F"));
                ASSERT_NE(last, receipts.end()) << row.text("PR_COD_F");
                EXPECT_EQ(row.text("PR_RECIBO"), last->second);
            }
        }
        EXPECT_EQ(month.answerLines(c.event, "  Tipo: S5001"), c.bases);

        // Listed again, each worker shows the receipt; nothing of the month goes twice.
        const auto receipts = month.workerReceipts(c.event);
        screens::PendingList again = month.pending(c.event);
        for (const auto& row : again.filledRows()) {
            const auto receipt = receipts.find(row[screens::RecordGrid::Key]);
            ASSERT_NE(receipt, receipts.end()) << row[screens::RecordGrid::Key];
            EXPECT_EQ(row[screens::RecordGrid::Receipt], receipt->second);
        }
        screens::BlockPlan replan = screens::PlanBlocks(again);
        screens::SendBar bar = screens::prepareSendBar(c.event, screens::RunMode::Send, again);
        EXPECT_EQ(month.run(c.event).runBlocks(again, replan, bar).batchesSent, 0U);
        const std::string logged =
            "COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = '" + c.event + "'";
        EXPECT_EQ(fixture.cell(logged), std::to_string(c.blocks));
        // A worker sent again on purpose, from the worker's block, still goes.
        replan.grid.selected = 0;
        bar.choose(screens::SendBar::OnlyWorker);
        bar.typeWorker(codeOf(1));
        EXPECT_EQ(month.run(c.event).runBlocks(again, replan, bar).batchesSent, 1U);
        // A remuneration receipt marks no source row.
        EXPECT_EQ(fixture.cell("COUNT(*) AS VALOR FROM FOLFUNCI WHERE F_ESOCIAL_STA = 1"), "0");
    }

    // The month closed once its remuneration and payments are in.
    screens::PendingList closing = month.pending("S-1299");
    ASSERT_EQ(closing.filledRows().size(), 1U);
    EXPECT_EQ(closing.row(0)[screens::RecordGrid::Key], "202403");
    const screens::RunOutcome closed = month.run("S-1299").runRecords(
        closing, screens::prepareSendBar("S-1299", screens::RunMode::Send, closing));
    EXPECT_TRUE(closed.succeeded()) << closed.error;
    EXPECT_EQ(closed.batchesSent, 1U);
    month.recordReceipts("S-1299");
    const std::string receipt = fixture.cell(
        "PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = 'S-1299' "
        "AND PR_COD = '202403'");
    EXPECT_TRUE(std::regex_match(receipt, std::regex(R"(1\.\d\.\d{19})"))) << receipt;
    // The service answers the closing with the employer's contributions of the period.
    EXPECT_EQ(month.answerLines("S-1299", "- Tipo: S5011"), 1U);
}

INSTANTIATE_TEST_SUITE_P(Backends, RemunerationRunTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
