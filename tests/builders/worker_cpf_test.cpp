/*
 * Tests how the worker's CPF reaches the events built from different payroll tables: leave,
 * vacation, reinstatement, termination, accident and toxicological exam. Helpers put a worker and
 * pending records into the tables, and each test then builds the same worker's events one after
 * the other. The CPF must arrive as eleven digits whatever its mask, a wrong length must refuse
 * the event, and a code used by two companies must give the CPF of the company that owns the
 * record. Where the CPF is missing altogether, the event is built and the validation in prepare()
 * reports it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "health_rows.h"
#include "support/builder_fixture.h"
#include "worker_event_rows.h"

namespace {

using test_support::BuilderFixture;

class WorkerCpfTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// A leave, a vacation, a reinstatement and a termination of the worker in the company, all
// pending.
void insertEvents(BuilderFixture& fixture, const std::string& worker,
                  const std::string& company = "001") {
    // The last test finds this row by the text "[A] 05/03/2024 - FULANO", which repeats T_TIP and
    // T_DAT. The dates of the other rows below are repeated in the same way in its `records`, so a
    // change here has to be made there too.
    fixture.insert("FOLTROCA", {{"T_EMP", company},
                                {"T_COD", worker},
                                {"T_DAT", "2024-03-05"},
                                {"T_TIP", "A"},
                                {"T_ESOCIAL", "03"},
                                {"T_ESOCIAL_STA", "0"}});
    fixture.insert("FOLFERIA", {{"RF_EMP", company},
                                {"RF_FUN", worker},
                                {"RF_ANO", "2024"},
                                {"RF_GO1", "2024-07-10"},
                                {"RF_GO2", "2024-07-29"},
                                {"RF_ESOCIAL_STA", "0"}});
    fixture.insert("FOLREINTEGRACAO", {{"R_EMP", company},
                                       {"R_COD", worker},
                                       {"R_REI", "2024-05-13"},
                                       {"R_TIP", "2"},
                                       {"R_ESOCIAL_STA", "0"}});
    fixture.insert("FOLRESCI", {{"RE_EMP", company},
                                {"RE_FUN", worker},
                                {"RE_AFA", "2024-03-10"},
                                {"RE_DES", "02"},
                                {"RE_ESOCIAL_STA", "0"}});
}

// A worker of company "001" with a leave, a vacation, a reinstatement and a termination, all
// pending.
void insertWorkerWithEvents(BuilderFixture& fixture, const std::string& worker,
                            const std::string& cpf) {
    test_support::insertWorker(fixture, worker, cpf);
    insertEvents(fixture, worker);
}

// The events that insertEvents alone can supply. S-2210 and S-2221 need rows of their own, which
// only the last test inserts.
const std::vector<const char*> workerEvents{"S-2230", "S-2230 férias", "S-2298", "S-2299"};

TEST_P(WorkerCpfTest, TheCpfIsItsDigitsWhateverTheMask) {
    const std::string digits = test_support::representativeWorker(0).cpf;
    BuilderFixture fixture(GetParam());
    // The termination joins its motive and the worker's role, so these two rows are there for
    // S-2299.
    fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "001"}});
    // Three spellings of one CPF: bare digits, the usual mask, and a leading space with a slash
    // before the last two digits. The last one shows that anything other than a digit is dropped,
    // not just the dots and dash of the mask.
    insertWorkerWithEvents(fixture, "000001", digits);
    insertWorkerWithEvents(fixture, "000002", test_support::maskedCpf(digits));
    insertWorkerWithEvents(fixture, "000003", " " + digits.substr(0, 9) + "/" + digits.substr(9));
    for (const char* event : workerEvents) {
        for (const char* worker : {"000001", "000002", "000003"}) {
            SCOPED_TRACE(std::string(event) + " " + worker);
            // The text describes the leave, by type and date. The other three events receive it
            // too and must still find their record by the worker's code.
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
    // Ten digits once the mask is removed, one short of a CPF.
    const std::string shortCpf = "123.456.789-0";
    insertWorkerWithEvents(fixture, "000001", shortCpf);
    for (const char* event : workerEvents) {
        SCOPED_TRACE(event);
        fixture.build(event, "000001", esocial::TVersaoeSocial::veS01_03_00,
                      "[A] 05/03/2024 - FULANO");
        EXPECT_EQ(fixture.component().Eventos().NaoPeriodicos.Count(), 0u);
        // The message quotes the CPF as it is stored, mask included, so the user can recognise it
        // in the register. Each event gives this one message, with nothing left over from the
        // build before.
        EXPECT_EQ(fixture.prompt.messages,
                  std::vector<std::string>{"Funcionário 000001: o CPF (FP_CIC) \"" + shortCpf +
                                           "\" não tem 11 dígitos."});
    }
}

// The leave builders read the worker apart from the leave; a worker missing from the register
// leaves the CPF empty for the validation to report.
TEST_P(WorkerCpfTest, ALeaveOfAWorkerMissingFromTheRegisterIsBuiltWithoutCpf) {
    // Only the leave and the vacation are inserted, with no FOLFUNCI row. This differs from a CPF
    // of the wrong length: the build does not refuse the event and the prompt stays empty.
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
        // The problem shows only now, as an invalid document whose message names cpfTrab.
        EXPECT_FALSE(documents[0].valid);
        EXPECT_NE(documents[0].message.find("cpfTrab"), std::string::npos) << documents[0].message;
    }
}

// One worker code in two companies, each its own worker with its own CPF: the event of a record
// carries the CPF of the record's company, whether or not the companies are consolidated.
TEST_P(WorkerCpfTest, AWorkerCodeSharedByTwoCompaniesSendsTheCpfOfTheRecordsCompany) {
    struct Record {
        const char* event;
        const char* text;  // as the pending list writes it
    };
    // Each text carries the dates of the row it points to, as day/month/year: the vacation of
    // 2024-07-10 to 2024-07-29 with RF_ANO "2024" is written "[10/07/2024 a 29/07/2024] [2024]
    // FULANO".
    const std::vector<Record> records{
        {"S-2210", "05/03/2024 - FULANO"},
        {"S-2221", "[A] 02/04/2024"},
        {"S-2230", "[A] 05/03/2024 - FULANO"},
        {"S-2230 férias", "[10/07/2024 a 29/07/2024] [2024] FULANO"},
        {"S-2298", "13/05/2024"},
        {"S-2299", "10/03/2024"},
    };
    struct Case {
        const char* recordsCompany;
        const char* currentCompany;
        const char* consolidation;
    };
    // Without consolidation the records belong to the current company. With it they belong to the
    // other one, so a builder that looked the worker up by the current company would send the
    // wrong CPF in the last two cases.
    const std::vector<Case> cases{
        {"001", "001", "N"}, {"002", "002", "N"}, {"001", "002", "S"}, {"002", "001", "S"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("registros da empresa ") + c.recordsCompany + ", empresa " +
                     c.currentCompany + ", consolidação " + c.consolidation);
        // A new fixture per case, so that only the records of one company exist while the worker
        // code is registered in both.
        BuilderFixture fixture(GetParam());
        fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
        fixture.insert("FOLFUNCA", {{"F_CO", "001"}});
        // Same code "000001" in both companies, but person 0 in "001" and person 1 in "002". The
        // different CPFs are what makes a mix-up visible.
        test_support::insertWorker(fixture, "000001", "", "001", 0, "001");
        test_support::insertWorker(fixture, "000001", "", "001", 1, "002");
        insertEvents(fixture, "000001", c.recordsCompany);
        fixture.insert("FOLACIDENTE",
                       test_support::accident("2024-03-05", {{"A_EMP", c.recordsCompany}}));
        fixture.insert("FOLTOXICOLOGICO",
                       test_support::exam("2024-04-02", 0, {{"T_EMP", c.recordsCompany}}));
        fixture.context.companyCode = c.currentCompany;
        fixture.context.consolidationFlag = c.consolidation;
        const std::string cpf =
            test_support::representativeWorker(std::string(c.recordsCompany) == "001" ? 0 : 1).cpf;
        for (const Record& record : records) {
            SCOPED_TRACE(record.event);
            fixture.build(record.event, "000001", esocial::TVersaoeSocial::veS01_03_00,
                          record.text);
            EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{});
            // The CPF is read from the event's body, without going through prepare(), so this test
            // depends on the lookup and not on the rest of the document being valid. The size is
            // asserted first because events[0] is used next.
            const auto events = fixture.component().Eventos().events();
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(test_support::valueText(events[0]->body().value("ideVinculo/cpfTrab")), cpf);
        }
    }
}

// Repeats every test for each backend, which matters here because the lookups by company and
// worker run against that backend's tables.
INSTANTIATE_TEST_SUITE_P(Backends, WorkerCpfTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
