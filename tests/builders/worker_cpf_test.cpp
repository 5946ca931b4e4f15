#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/builder_fixture.h"
#include "worker_event_rows.h"

namespace {

using test_support::BuilderFixture;

class WorkerCpfTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// A worker with a leave, a vacation, a reinstatement and a termination, all pending.
void insertWorkerWithEvents(BuilderFixture& fixture, const std::string& worker,
                            const std::string& cpf) {
    test_support::insertWorker(fixture, worker, cpf);
    fixture.insert("FOLTROCA", {{"T_EMP", "001"},
                                {"T_COD", worker},
                                {"T_DAT", "2024-03-05"},
                                {"T_TIP", "A"},
                                {"T_ESOCIAL", "03"},
                                {"T_ESOCIAL_STA", "0"}});
    fixture.insert("FOLFERIA", {{"RF_EMP", "001"},
                                {"RF_FUN", worker},
                                {"RF_GO1", "2024-07-10"},
                                {"RF_GO2", "2024-07-29"},
                                {"RF_ESOCIAL_STA", "0"}});
    fixture.insert("FOLREINTEGRACAO", {{"R_EMP", "001"},
                                       {"R_COD", worker},
                                       {"R_REI", "2024-05-13"},
                                       {"R_TIP", "2"},
                                       {"R_ESOCIAL_STA", "0"}});
    fixture.insert("FOLRESCI", {{"RE_EMP", "001"},
                                {"RE_FUN", worker},
                                {"RE_AFA", "2024-03-10"},
                                {"RE_DES", "02"},
                                {"RE_ESOCIAL_STA", "0"}});
}

const std::vector<const char*> workerEvents{"S-2230", "S-2230 férias", "S-2298", "S-2299"};

TEST_P(WorkerCpfTest, TheCpfIsItsDigitsWhateverTheMask) {
    const std::string digits = test_support::representativeWorker(0).cpf;
    BuilderFixture fixture(GetParam());
    fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "001"}});
    insertWorkerWithEvents(fixture, "000001", digits);
    insertWorkerWithEvents(fixture, "000002", test_support::maskedCpf(digits));
    insertWorkerWithEvents(fixture, "000003", " " + digits.substr(0, 9) + "/" + digits.substr(9));
    for (const char* event : workerEvents) {
        for (const char* worker : {"000001", "000002", "000003"}) {
            SCOPED_TRACE(std::string(event) + " " + worker);
            fixture.build(event, worker, esocial::TVersaoeSocial::veS01_03_00,
                          "[A] 05/03/2024 - FULANO");
            ASSERT_TRUE(fixture.prompt.messages.empty());
            const auto documents = fixture.prepare();
            ASSERT_EQ(documents.size(), 1u);
            EXPECT_TRUE(documents[0].valid) << documents[0].message;
            EXPECT_EQ(test_support::elementText(documents[0].signedDocument, "cpfTrab"), digits);
        }
    }
}

TEST_P(WorkerCpfTest, ACpfWithoutElevenDigitsRefusesTheWorker) {
    BuilderFixture fixture(GetParam());
    fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "001"}});
    const std::string shortCpf = "123.456.789-0";
    insertWorkerWithEvents(fixture, "000001", shortCpf);
    for (const char* event : workerEvents) {
        SCOPED_TRACE(event);
        fixture.build(event, "000001", esocial::TVersaoeSocial::veS01_03_00,
                      "[A] 05/03/2024 - FULANO");
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.Count(), 0u);
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Funcionário 000001: o CPF (FP_CIC) \"" + shortCpf +
                                           "\" não tem 11 dígitos."});
    }
}

// The leave builders read the worker apart from the leave; a worker missing from the register
// leaves the CPF empty for the validation to report.
TEST_P(WorkerCpfTest, ALeaveOfAWorkerMissingFromTheRegisterIsBuiltWithoutCpf) {
    BuilderFixture fixture(GetParam());
    fixture.insert("FOLTROCA", {{"T_EMP", "001"},
                                {"T_COD", "000001"},
                                {"T_DAT", "2024-03-05"},
                                {"T_TIP", "A"},
                                {"T_ESOCIAL", "03"},
                                {"T_ESOCIAL_STA", "0"}});
    fixture.insert("FOLFERIA", {{"RF_EMP", "001"},
                                {"RF_FUN", "000001"},
                                {"RF_GO1", "2024-07-10"},
                                {"RF_GO2", "2024-07-29"},
                                {"RF_ESOCIAL_STA", "0"}});
    for (const char* event : {"S-2230", "S-2230 férias"}) {
        SCOPED_TRACE(event);
        fixture.build(event, "000001", esocial::TVersaoeSocial::veS01_03_00,
                      "[A] 05/03/2024 - FULANO");
        EXPECT_TRUE(fixture.prompt.messages.empty());
        const auto documents = fixture.prepare();
        ASSERT_EQ(documents.size(), 1u);
        EXPECT_FALSE(documents[0].valid);
        EXPECT_NE(documents[0].message.find("cpfTrab"), std::string::npos) << documents[0].message;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, WorkerCpfTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
