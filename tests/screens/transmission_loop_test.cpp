// The whole loop from a pending payroll row to its recorded receipt, against the local eSocial
// service in this process, on each database backend: the counter and the pending list, the
// generate-and-send run, the protocol rows, the receipts and the flags they set.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "builders/dispatch.h"
#include "builders/health_rows.h"
#include "builders/worker_event_rows.h"
#include "builders/worker_rows.h"
#include "esocial/model/date_time.h"
#include "payroll/pending_counters.h"
#include "payroll/records.h"
#include "payroll/status_flags.h"
#include "screens/event_choice.h"
#include "screens/pending_list.h"
#include "screens/receipts.h"
#include "screens/send_run.h"
#include "screens/sent_batches.h"
#include "service_fixture.h"

using screens::PendingList;
using screens::RecordGrid;
using screens::RunMode;
using screens::RunOutcome;
using test_support::Backend;
using test_support::PayrollRow;
using test_support::ServiceFixture;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using RowsInserter = void (*)(ServiceFixture&);

// Workers "000001" and "000002", already admitted, for the events that follow an admission.
void insertTwoWorkers(ServiceFixture& fixture) {
    // Both workers go into payroll first, because admittedAtTheService() reads their CPF from
    // there.
    test_support::insertWorker(fixture, "000001");
    test_support::insertWorker(fixture, "000002", "", "001", 1);
    fixture.admittedAtTheService({"000001", "000002"});
}

void insertRubrics(ServiceFixture& fixture) {
    test_support::insertPendingRubrics(fixture.session(), 2);
}

// No admission is sent to the service beforehand, since the admission is the event under test. The
// default row is worker 000123; the second needs a name, CPF and PIS of its own so that the two
// admissions concern different people.
void insertAdmissions(ServiceFixture& fixture) {
    test_support::insertWorkerSurroundings(fixture);
    test_support::insertWorker(fixture, PayrollRow{});
    const test_support::RepresentativeWorker second = test_support::representativeWorker(1);
    test_support::insertWorker(fixture, PayrollRow{{"FP_COD", "000124"},
                                                   {"FP_NOM", "JOSE"},
                                                   {"FP_COMPLETO", second.name},
                                                   {"FP_CIC", test_support::maskedCpf(second.cpf)},
                                                   {"FP_PIS", second.nis}});
}

// One leave per worker, with T_ESOCIAL_STA at 0. The case later counts the rows where this flag
// has become 1.
void insertLeaves(ServiceFixture& fixture) {
    insertTwoWorkers(fixture);
    for (const char* worker : {"000001", "000002"}) {
        fixture.insert("FOLTROCA", {{"T_EMP", "001"},
                                    {"T_COD", worker},
                                    {"T_DAT", "2024-03-05"},
                                    {"T_TIP", "A"},
                                    {"T_ESOCIAL", "03"},
                                    {"T_ESOCIAL_ANT", "N"},
                                    {"T_ESOCIAL_TIP", "0"},
                                    {"T_ESOCIAL_STA", "0"}});
    }
}

// One vacation per worker, kept in FOLFERIA rather than FOLTROCA, which is why vacations need a
// case and a flag column apart from the other leaves.
void insertVacations(ServiceFixture& fixture) {
    insertTwoWorkers(fixture);
    for (const char* worker : {"000001", "000002"}) {
        fixture.insert("FOLFERIA", {{"RF_EMP", "001"},
                                    {"RF_FUN", worker},
                                    {"RF_ANO", "2023"},
                                    {"RF_GO1", "2024-07-10"},
                                    {"RF_GO2", "2024-07-29"},
                                    {"RF_ESOCIAL_STA", "0"}});
    }
}

// The rows in FOLPARAM, FOLMDEMI and FOLFUNCA are inserted once for both workers. RE_DES "02" in
// each termination is the D_COD of the FOLMDEMI row, so the two values have to change together.
void insertTerminations(ServiceFixture& fixture) {
    insertTwoWorkers(fixture);
    fixture.insert("FOLPARAM", {{"P_EMP", "001"}, {"P_RES_EVE", "0160"}, {"P_EVE39", "0390"}});
    fixture.insert("FOLMDEMI", {{"D_COD", "02"}, {"D_ESOCIAL", "02"}});
    fixture.insert("FOLFUNCA", {{"F_CO", "001"}, {"F_ESPECIAL", "0"}});
    for (const char* worker : {"000001", "000002"}) {
        fixture.insert("FOLRESCI", {{"RE_EMP", "001"},
                                    {"RE_FUN", worker},
                                    {"RE_AFA", "2024-03-10"},
                                    {"RE_DES", "02"},
                                    {"RE_ESOCIAL_STA", "0"}});
    }
}

// The first accident relies on the helper's defaults and is expected under worker 000001; the
// second overrides the worker, so that the list shows one record for each.
void insertAccidents(ServiceFixture& fixture) {
    insertTwoWorkers(fixture);
    fixture.insert("FOLACIDENTE", test_support::accident("2024-03-05"));
    fixture.insert(
        "FOLACIDENTE",
        test_support::accident("2024-04-10", {{"A_COD", "000002"}, {"A_ATE_DAT", "2024-04-10"}}));
}

// As with the accidents, the defaults serve worker 000001 and the second exam replaces the worker
// and the values that go with it.
void insertToxicologyExams(ServiceFixture& fixture) {
    insertTwoWorkers(fixture);
    fixture.insert("FOLTOXICOLOGICO", test_support::exam("2024-04-02", 0));
    fixture.insert("FOLTOXICOLOGICO", test_support::exam("2024-05-06", 1,
                                                         {{"T_COD", "000002"},
                                                          {"T_DATA", "2024-05-08"},
                                                          {"T_NLAUDO", "SP987654321"}}));
}

// One event to take through the loop. The two names are kept apart because they differ for
// vacations: "S-2230-Férias" in the list and the log, "S-2230 férias" for the counters and the
// builder lookup. Using one in place of the other would miss the rows or the rule.
struct LoopCase {
    std::string event;      // as the clerk picks it and the log names it
    std::string flagEvent;  // as the counters name it
    RunMode mode;
    RowsInserter insertRows;        // two pending records of the event and what their builder reads
    std::vector<std::string> keys;  // the two records, in list order
    std::string sentFlags;          // "COUNT(*) AS VALOR FROM ...": the source rows marked as sent
};

// Seven cases send and one only generates. S-1010 appears in both modes with the same rows, so the
// two can be compared. Each inserter must leave exactly two pending records, because the test
// counts on that number throughout.
const std::vector<LoopCase> loopCases{
    {"S-1010",
     "S-1010",
     RunMode::Send,
     insertRubrics,
     {"001", "002"},
     "COUNT(*) AS VALOR FROM FOLEVENT WHERE E_ESOCIAL_STA = 1"},
    {"S-2200",
     "S-2200",
     RunMode::Send,
     insertAdmissions,
     {"000123", "000124"},
     "COUNT(*) AS VALOR FROM FOLFUNCI WHERE F_ESOCIAL_STA = 1"},
    {"S-2230",
     "S-2230",
     RunMode::Send,
     insertLeaves,
     {"000001", "000002"},
     "COUNT(*) AS VALOR FROM FOLTROCA WHERE T_ESOCIAL_STA = 1"},
    {"S-2230-Férias",
     "S-2230 férias",
     RunMode::Send,
     insertVacations,
     {"000001", "000002"},
     "COUNT(*) AS VALOR FROM FOLFERIA WHERE RF_ESOCIAL_STA = 1"},
    {"S-2299",
     "S-2299",
     RunMode::Send,
     insertTerminations,
     {"000001", "000002"},
     "COUNT(*) AS VALOR FROM FOLRESCI WHERE RE_ESOCIAL_STA = 1"},
    {"S-2210",
     "S-2210",
     RunMode::Send,
     insertAccidents,
     {"000001", "000002"},
     "COUNT(*) AS VALOR FROM FOLACIDENTE WHERE A_ESOCIAL_STA = 1"},
    {"S-2221",
     "S-2221",
     RunMode::Send,
     insertToxicologyExams,
     {"000001", "000002"},
     "COUNT(*) AS VALOR FROM FOLTOXICOLOGICO WHERE T_ESOCIAL_STA = 1"},
    // Files only: nothing goes to the service, nothing is logged or marked.
    {"S-1010",
     "S-1010",
     RunMode::Generate,
     insertRubrics,
     {"001", "002"},
     "COUNT(*) AS VALOR FROM FOLEVENT WHERE E_ESOCIAL_STA = 1"},
};

// Used with regex_match, so the whole text has to fit: 1.2.202403.15 does, while 1.3.202403.15 or
// anything with text after the last digits does not.
const std::regex protocolNumber(R"(1\.[12]\.\d{6}\.\d+)");

// The hour stays 0, so a filter from this moment takes in whatever was logged earlier in the day.
// For 5 March 2024 the fields are 124, 2 and 5.
std::tm today() {
    const esocial::Date date = esocial::localNow().date;
    std::tm day{};
    day.tm_year = date.year - 1900;
    day.tm_mon = date.month - 1;
    day.tm_mday = date.day;
    return day;
}

std::size_t writtenDocuments(const fs::path& folder) {
    std::size_t files = 0;
    // Iterating over a folder that does not exist would throw. A run that wrote nothing may not
    // have created it, and that counts as 0 files.
    if (!fs::exists(folder)) return files;
    // Subfolders are searched too, so the count does not depend on how the component arranges its
    // files.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".xml") ++files;
    }
    return files;
}

// One loop of an event in a database and a service of its own.
class Loop {
  public:
    // The case is kept by reference and must outlive the loop, which holds for the entries of
    // loopCases. The rows are inserted last, since the inserters need the finished fixture, both
    // for its database and, in most cases, for its service.
    Loop(Backend backend, const LoopCase& loopCase)
        : fixture(backend),
          loopCase_(loopCase),
          builder_(builders::dispatchRow(loopCase.flagEvent)) {
        // Set once here, because run() hands this same context to each SendRun.
        fixture.context.version = esocial::TVersaoeSocial::veS01_02_00;
        loopCase.insertRows(fixture);
    }

    // Counts by the status flag rule, without going through pending(). The test can therefore
    // check the counter and the list against each other.
    long long pendingCount() {
        return payroll::countPending(fixture.session(),
                                     payroll::statusFlagRule(loopCase_.flagEvent), "001", "N");
    }

    // Reads the database anew on each call, so a list taken after a run shows what that run
    // changed.
    PendingList pending() {
        screens::PendingListInputs inputs;
        inputs.companyCode = "001";
        return screens::listPending(fixture.session(), loopCase_.event, inputs);
    }

    // Each call builds its own SendRun, so a second run knows of the first only through the
    // database, the service and the fixture. The list is passed by reference because the run
    // writes the protocols into its rows, where the test reads them.
    RunOutcome run(PendingList& records) {
        const screens::RunSettings settings{loopCase_.mode, screens::sendGroup(loopCase_.event),
                                            0ms};
        screens::SendRun run(fixture.component(), fixture.session(), fixture.prompt, builder_,
                             fixture.context, settings);
        return run.runRecords(records,
                              screens::prepareSendBar(loopCase_.event, loopCase_.mode, records));
    }

    // The protocols logged for the event, by record.
    std::vector<std::pair<std::string, std::string>> logged() {
        // Ordered by code so that the rows line up with the keys of the case, which are listed in
        // ascending order.
        payroll::Query query(fixture.session(),
                             "SELECT PR_COD, PR_PROTOCOL FROM FOLESOCIAL_PROTOCOL "
                             "WHERE PR_EMP = '001' AND PR_REG = :event ORDER BY PR_COD");
        query.bind(loopCase_.event);
        std::vector<std::pair<std::string, std::string>> rows;
        for (const payroll::Record& record : query.records()) {
            rows.emplace_back(record.text("PR_COD"), record.text("PR_PROTOCOL"));
        }
        return rows;
    }

    // NULL and an empty text both count as no receipt. The count comes back as text, so two
    // receipts read "2".
    std::string receiptsRecorded() {
        return fixture.cell("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = '" +
                            loopCase_.event + "' AND PR_RECIBO IS NOT NULL AND PR_RECIBO <> ''");
    }

    // Fetches the receipts the way the screen does, from the list of today's batches.
    // finishProcessing() has to come first, as the service holds batches in processing until then.
    void recordReceipts() {
        screens::SentBatches batches = screens::ListSentBatches(
            fixture.session(), screens::SentBatchFilter{"001", loopCase_.event, today()});
        // A failure here leaves only this method; the test carries on, and its own receipt count
        // fails next.
        ASSERT_EQ(batches.filledRows().size(), 2U);
        // Messages left by the sending run are cleared, so the comparison below sees only what the
        // search for receipts said.
        fixture.prompt.messages.clear();
        screens::RecordReceipts(fixture.component(), fixture.session(), batches, fixture.inputs,
                                fixture.prompt);
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Fim da Busca."});
    }

    ServiceFixture fixture;

  private:
    const LoopCase& loopCase_;
    const builders::DispatchRow& builder_;
};

class TransmissionLoopTest : public testing::TestWithParam<Backend> {
  protected:
    // Only checks the backend. The fixtures are built inside the test, one for each case, not one
    // for the whole test.
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }
};

// Each case goes through the same stages: count and list the pending records, run, check the log,
// fetch the receipts, then run again on what is left. The generating case stops after the first
// run, once it is clear that nothing was logged or marked.
TEST_P(TransmissionLoopTest, PendingRecordsAreSentOnceAndLeaveTheListWithTheirReceipts) {
    for (const LoopCase& loopCase : loopCases) {
        // The mode is part of the label because S-1010 occurs twice.
        SCOPED_TRACE(loopCase.event +
                     (loopCase.mode == RunMode::Send ? " enviar" : " gerar arquivos"));
        // A new database and service for each case keep the counts at 2; rows from an earlier case
        // would add to them.
        Loop loop(GetParam(), loopCase);
        const long long pendingBefore = loop.pendingCount();
        EXPECT_EQ(pendingBefore, 2);
        PendingList records = loop.pending();
        // The size has to be certain before the rows are read by index below.
        ASSERT_EQ(records.filledRows().size(), 2U);
        for (std::size_t i = 0; i < loopCase.keys.size(); ++i) {
            EXPECT_EQ(records.row(i)[RecordGrid::Key], loopCase.keys[i]);
        }

        const RunOutcome outcome = loop.run(records);
        EXPECT_TRUE(outcome.succeeded()) << outcome.error;

        if (loopCase.mode == RunMode::Generate) {
            EXPECT_EQ(outcome.batchesSent, 0U);
            EXPECT_EQ(
                writtenDocuments(loop.fixture.component().Configuracoes.Arquivos.PathSalvar.get()),
                2U);
            EXPECT_TRUE(loop.logged().empty());
            EXPECT_EQ(loop.fixture.cell(loopCase.sentFlags), "0");
            // Generating files leaves the records pending, so the counter and the list must still
            // show both and a later sending run can pick them up.
            EXPECT_EQ(loop.pendingCount(), pendingBefore);
            EXPECT_EQ(loop.pending().filledRows().size(), 2U);
            continue;
        }

        // Two records make two batches here, each with a protocol of its own, which is why the
        // protocols are also compared with each other below.
        EXPECT_EQ(outcome.batchesSent, 2U);
        const auto sent = loop.logged();
        ASSERT_EQ(sent.size(), 2U);
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].first, loopCase.keys[i]);
            EXPECT_TRUE(std::regex_match(sent[i].second, protocolNumber)) << sent[i].second;
            // The protocol must reach both places, the log in the database and the row of the list
            // that was passed to the run.
            EXPECT_EQ(records.row(i)[RecordGrid::Protocol], sent[i].second);
        }
        EXPECT_NE(sent[0].second, sent[1].second);

        // Without this step the batches would still be in processing and there would be no
        // receipts to record.
        loop.fixture.finishProcessing();
        loop.recordReceipts();
        EXPECT_EQ(loop.receiptsRecorded(), "2");
        EXPECT_EQ(loop.fixture.cell(loopCase.sentFlags), "2");
        // The counter started at 2, so it must now be 0, in agreement with the empty list.
        EXPECT_EQ(loop.pendingCount(), pendingBefore - 2);
        PendingList left = loop.pending();
        EXPECT_TRUE(left.filledRows().empty());

        // Running on the empty list must send nothing. Comparing the log with the earlier copy
        // also shows that no row was added and no protocol replaced.
        const RunOutcome again = loop.run(left);
        EXPECT_EQ(again.batchesSent, 0U);
        EXPECT_EQ(loop.logged(), sent);
    }
}

// Runs the whole loop once for each backend that allBackends() returns, with the backend's name in
// the name of the test.
INSTANTIATE_TEST_SUITE_P(Backends, TransmissionLoopTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
