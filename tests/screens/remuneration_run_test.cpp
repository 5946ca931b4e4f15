// A month's remuneration from the pending list to the workers' receipts, against the local
// eSocial service in this process: a block of 50 employees and the block of a partner and a
// self-employed person, each sent as one batch, then one receipt row per employee, written once
// however often the receipts are fetched.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <set>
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

class RemunerationRunTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

TEST_P(RemunerationRunTest, AMonthGoesInBlocksAndEachWorkerKeepsOneReceipt) {
    ServiceFixture fixture(GetParam());
    insertMonth(fixture);
    fixture.context.version = esocial::TVersaoeSocial::veS01_02_00;
    fixture.context.period.competence = "03/2024";

    screens::PendingListInputs inputs;
    inputs.companyCode = "001";
    inputs.competence = "03/2024";
    screens::PendingList records = screens::listPending(fixture.session(), "S-1200", inputs);
    ASSERT_EQ(records.filledRows().size(), static_cast<std::size_t>(employees + 2));
    screens::BlockPlan plan = screens::PlanBlocks(records);
    ASSERT_EQ(plan.blocks.size(), 2U);

    const screens::RunSettings settings{screens::RunMode::Send, screens::sendGroup("S-1200"), 0ms};
    screens::SendRun run(fixture.component(), fixture.session(), fixture.prompt,
                         builders::dispatchRow("S-1200"), fixture.context, settings);
    const screens::RunOutcome outcome = run.runBlocks(
        records, plan, screens::prepareSendBar("S-1200", screens::RunMode::Send, records));
    EXPECT_TRUE(outcome.succeeded()) << outcome.error;
    EXPECT_EQ(outcome.batchesSent, 2U);
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Fim da transmissão"});

    fixture.finishProcessing();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "primeira busca" : "segunda busca");
        screens::SentBatches batches = screens::ListSentBatches(
            fixture.session(), screens::SentBatchFilter{"001", "S-1200", today()});
        screens::RecordReceipts(fixture.component(), fixture.session(), batches, fixture.inputs,
                                fixture.prompt);
        std::multiset<std::string> workers;
        for (const auto& row : payroll::Query(fixture.session(),
                                              "SELECT PD_FUN, PD_RECIBO FROM "
                                              "FOLESOCIAL_PROTOCOL_DET")
                                   .records()) {
            EXPECT_FALSE(row.text("PD_RECIBO").empty()) << row.text("PD_FUN");
            workers.insert(row.text("PD_FUN"));
        }
        for (int number = 1; number <= employees; ++number) {
            EXPECT_EQ(workers.count(codeOf(number)), 1U) << codeOf(number);
        }
        EXPECT_EQ(std::set<std::string>(workers.begin(), workers.end()).size(), workers.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RemunerationRunTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
