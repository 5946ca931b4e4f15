// Nothing sent twice, nothing lost: runs stopped at each moment of a send or of the receipts, and
// answers lost on the way, settled by the recovery from the outbox against the local eSocial
// service, on each database backend.

#include "screens/recovery.h"

#include <gtest/gtest.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builders/dispatch.h"
#include "builders/worker_event_rows.h"
#include "builders/worker_rows.h"
#include "esocial_sim/server.h"
#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/event_choice.h"
#include "screens/pending_list.h"
#include "screens/send_run.h"
#include "service_fixture.h"

using screens::PendingList;
using screens::RecoveryReport;
using screens::RunMode;
using screens::RunOutcome;
using test_support::Backend;
using test_support::ServiceFixture;
namespace fault_point = screens::fault_point;

namespace {

using namespace std::chrono_literals;

constexpr int rubricCount = 4;

// An event of the runs, its pending records and the source rows marked as sent.
struct SentEvent {
    const char* event;
    long long records;
    const char* flagged;  // "COUNT(*) AS VALOR FROM ..."
};
const SentEvent rubrics{"S-1010", rubricCount,
                        "COUNT(*) AS VALOR FROM FOLEVENT WHERE E_ESOCIAL_STA = 1"};
const SentEvent admissions{"S-2200", 2, "COUNT(*) AS VALOR FROM FOLFUNCI WHERE F_ESOCIAL_STA = 1"};

// The program stopped at a fault point.
struct Stopped : std::exception {
    const char* what() const noexcept override { return "parado no ponto de falha"; }
};

// Stops the program the n-th time a point is reached, once.
class StopAt {
  public:
    StopAt(std::string_view point, int occurrence) : point_(point), left_(occurrence) {}
    void operator()(std::string_view reached) {
        if (reached == point_ && --left_ == 0) throw Stopped();
    }

  private:
    std::string_view point_;
    int left_;
};

class RecoveryTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { REQUIRE_BACKEND(GetParam()); }

    // A database with the pending rubrics and a service of their own, for each case.
    void fresh() {
        fixture_.reset();
        fixture_.emplace(GetParam());
        fixture().context.version = esocial::TVersaoeSocial::veS01_02_00;
        auto& webServices = fixture().component().Configuracoes.WebServices;
        webServices.Tentativas = 1;
        webServices.TimeOut = 1000;
        test_support::insertPendingRubrics(fixture().session(), rubricCount);
        test_support::insertWorkerSurroundings(fixture());
        test_support::insertWorker(fixture());
        const test_support::RepresentativeWorker second = test_support::representativeWorker(1);
        test_support::insertWorker(fixture(), {{"FP_COD", "000124"},
                                               {"FP_CIC", test_support::maskedCpf(second.cpf)},
                                               {"FP_PIS", second.nis}});
    }

    ServiceFixture& fixture() { return *fixture_; }

    RunOutcome run(screens::FaultPoint faultPoint = {}, const std::string& event = "S-1010") {
        screens::PendingListInputs inputs;
        inputs.companyCode = "001";
        PendingList records = screens::listPending(fixture().session(), event, inputs);
        screens::SendRun sendRun(fixture().component(), fixture().session(), fixture().prompt,
                                 builders::dispatchRow(event), fixture().context,
                                 {RunMode::Send, screens::sendGroup(event), 0ms});
        sendRun.faultPoint = std::move(faultPoint);
        RunOutcome outcome =
            sendRun.runRecords(records, screens::prepareSendBar(event, RunMode::Send, records));
        lastRunLog_ = sendRun.memos.memoLog;
        return outcome;
    }

    RecoveryReport recover(screens::FaultPoint faultPoint = {},
                           const screens::ReceiptWaits& waits = {}) {
        return screens::Recovery(fixture().component(), fixture().session(), fixture().inputs,
                                 std::move(faultPoint))
            .run(waits);
    }

    long long count(const std::string& sql) { return std::stoll(fixture().cell(sql)); }

    long long acceptedByTheService(const SentEvent& sent) {
        soci::session state(soci::sqlite3, fixture().serviceState().string());
        long long accepted = 0;
        state << "SELECT COUNT(*) FROM eventos WHERE tipo = :tipo",
            soci::use(std::string(sent.event)), soci::into(accepted);
        return accepted;
    }

    // Every record of the event went once: one event accepted by the service each, one receipt
    // recorded each, flagged as sent, and nothing left open in the outbox.
    void expectEachRecordOnce(const SentEvent& sent = rubrics) {
        SCOPED_TRACE(sent.event);
        const std::string ofEvent = std::string(" FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = '") +
                                    sent.event + "' AND PR_RECIBO IS NOT NULL AND PR_RECIBO <> ''";
        EXPECT_EQ(acceptedByTheService(sent), sent.records);
        EXPECT_EQ(count(sent.flagged), sent.records);
        EXPECT_EQ(count("COUNT(DISTINCT PR_COD) AS VALOR" + ofEvent), sent.records);
        EXPECT_EQ(count("COUNT(*) AS VALOR" + ofEvent), sent.records);
        EXPECT_EQ(count("COUNT(DISTINCT PR_RECIBO) AS VALOR" + ofEvent), sent.records);
        EXPECT_TRUE(payroll::Outbox(fixture().session()).openBatches("001").empty());
        EXPECT_EQ(run({}, sent.event).batchesSent, 0U);
    }

    std::vector<std::string> lastRunLog_;

  private:
    std::optional<ServiceFixture> fixture_;
};

TEST_P(RecoveryTest, AProgramStoppedAtAnyMomentOfASendOrOfTheReceiptsLosesAndRepeatsNothing) {
    struct Case {
        std::string_view point;
        int occurrence;
        const SentEvent& sent;
    };
    const std::vector<Case> cases{
        {fault_point::beforePost, 2, rubrics},   {fault_point::afterPost, 2, rubrics},
        {fault_point::afterAnswer, 3, rubrics},  {fault_point::inReceipts, 2, rubrics},
        {fault_point::afterPost, 2, admissions}, {fault_point::afterAnswer, 1, admissions}};
    for (const Case& stop : cases) {
        SCOPED_TRACE(std::string(stop.point) + " " + stop.sent.event);
        fresh();
        StopAt stopAt(stop.point, stop.occurrence);
        const screens::FaultPoint faultPoint = [&](std::string_view point) { stopAt(point); };

        const RunOutcome stopped = run(faultPoint, stop.sent.event);
        fixture().finishProcessing();
        try {
            recover(faultPoint);
        } catch (const Stopped&) {
        }
        EXPECT_TRUE(stopped.error == Stopped().what() || stop.point == fault_point::inReceipts)
            << stopped.error;

        // The next run settles what the stopped one left before it builds anything, and sends
        // the rest; the recovery that follows records their receipts.
        const RunOutcome next = run({}, stop.sent.event);
        EXPECT_TRUE(next.succeeded()) << next.error;
        const RecoveryReport settled = recover();
        EXPECT_EQ(settled.damaged + settled.failed + settled.processing, 0U);
        expectEachRecordOnce(stop.sent);
    }
}

TEST_P(RecoveryTest, AnswersLostOnTheWayAreSettledWithTheFirstReceipts) {
    using esocial_sim::Fault;
    struct Case {
        const char* name;
        Fault fault;
        std::string_view onPoint;  // the fault starts here, the second time
    };
    const std::vector<Case> cases{
        {"sem resposta ao envio", Fault::Timeout, fault_point::beforePost},
        {"tempo esgotado no envio", Fault::Delay, fault_point::beforePost},
        {"HTTP 500 no envio", Fault::HttpError, fault_point::beforePost},
        {"sem resposta à consulta", Fault::Timeout, fault_point::inReceipts},
        {"tempo esgotado na consulta", Fault::Delay, fault_point::inReceipts},
        {"HTTP 500 na consulta", Fault::HttpError, fault_point::inReceipts},
    };
    for (const Case& lost : cases) {
        SCOPED_TRACE(lost.name);
        fresh();
        // Answered after the program gave up: the service has the batch, the program does not
        // know it.
        fixture().server().setFaultDelay(1500ms);
        int reached = 0;
        const screens::FaultPoint faultPoint = [&](std::string_view point) {
            if (point == lost.onPoint && ++reached == 2) fixture().server().setFault(lost.fault);
        };
        const RunOutcome faulted = run(faultPoint);
        fixture().finishProcessing();
        const RecoveryReport whileFaulty = recover(faultPoint);
        EXPECT_TRUE(!faulted.error.empty() || whileFaulty.failed > 0);

        fixture().server().setFault(Fault::None);
        EXPECT_TRUE(run().succeeded());
        recover();
        expectEachRecordOnce();
    }
}

TEST_P(RecoveryTest, ADamagedBatchIsReportedAndLeftForTheClerk) {
    fresh();
    StopAt stopAt(fault_point::beforePost, 1);
    run([&](std::string_view point) { stopAt(point); });
    fixture().session().runWrite([&](soci::session&) {
        payroll::Query(fixture().session(),
                       "UPDATE ESOCIAL_LOTE SET LO_DOCUMENTO = SUBSTR(LO_DOCUMENTO, 1, 400)")
            .execute();
    });
    fixture().finishProcessing();

    for (int attempt = 0; attempt < 2; ++attempt) {
        const RecoveryReport report = recover();
        EXPECT_EQ(report.damaged, 1U);
        EXPECT_EQ(report.reposted, 0U);
        ASSERT_EQ(report.lines.size(), 1U);
        EXPECT_TRUE(
            report.lines[0].starts_with("Lote 1 (S-1010 001) não foi reenviado: o "
                                        "documento guardado está incompleto"))
            << report.lines[0];
    }
    const auto kept = payroll::Outbox(fixture().session()).find(1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->state, payroll::outbox_state::toSend);
    EXPECT_EQ(kept->document.size(), 400U);
    // Its record is not built again either: the clerk decides about the batch first, and the
    // run does not pass for a success.
    const RunOutcome passedOver = run();
    EXPECT_TRUE(passedOver.finished);
    EXPECT_FALSE(passedOver.succeeded());
    EXPECT_EQ(passedOver.recoveryProblems, 1U);
    EXPECT_EQ(passedOver.passedOver, 1U);
    EXPECT_EQ(lastRunLog_.front().find("Lote 1 (S-1010 001) não foi reenviado"), 0U);
    EXPECT_NE(std::find(lastRunLog_.begin(), lastRunLog_.end(),
                        "Registro 001 não montado de novo: o lote 1 ainda aguarda o "
                        "resultado do eSocial."),
              lastRunLog_.end());
    EXPECT_EQ(count("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_COD = '001'"), 0);
}

TEST_P(RecoveryTest, BatchesInProcessingAreConsultedAgainWhenTheServiceSaysNeverFailed) {
    fresh();
    ASSERT_TRUE(run().succeeded());

    // Once over: what is still processing is left for later, not counted as a failure.
    const RecoveryReport once = recover();
    EXPECT_EQ(once.processing, static_cast<std::size_t>(rubricCount));
    EXPECT_EQ(once.failed + once.receipted, 0U);
    EXPECT_EQ(payroll::Outbox(fixture().session()).openBatches("001").size(),
              static_cast<std::size_t>(rubricCount));

    // Waiting: consulted again after the time the service estimated, then recorded.
    std::vector<std::chrono::seconds> waited;
    const screens::ReceiptWaits waits{std::chrono::hours(2), [&](std::chrono::seconds pause) {
                                          waited.push_back(pause);
                                          fixture().finishProcessing();
                                      }};
    const RecoveryReport settled = recover({}, waits);
    // The service said about an hour for each batch; batches sent a second apart are due a
    // second apart.
    ASSERT_FALSE(waited.empty());
    EXPECT_GT(waited[0], std::chrono::minutes(50));
    std::chrono::seconds total{0};
    for (const auto pause : waited) total += pause;
    EXPECT_LE(total, std::chrono::hours(1));
    EXPECT_EQ(settled.receipted, static_cast<std::size_t>(rubricCount));
    EXPECT_EQ(settled.failed + settled.processing, 0U);
    expectEachRecordOnce();
}

TEST_P(RecoveryTest, ABatchGoesAgainAndIsConsultedWhereItWasSignedFor) {
    fresh();
    // The local service stands only where the table puts restricted production.
    auto& configuration = fixture().component().Configuracoes;
    std::ifstream both(configuration.Arquivos.IniServicos);
    const std::string table(std::istreambuf_iterator<char>(both), {});
    std::ofstream(configuration.Arquivos.IniServicos) << table.substr(table.find("[eSocial_H]"));
    fixture().history().inRestrictedProduction().send();
    auto& environment = configuration.WebServices.Ambiente;
    environment = esocial::TAmbiente::taHomologacao;
    StopAt stopAt(fault_point::afterPost, 1);
    run([&](std::string_view point) { stopAt(point); });
    // Signed for restricted production; the settings say production now, whose services the
    // local one is not.
    EXPECT_EQ(payroll::Outbox(fixture().session()).find(1)->environment, 2);
    environment = esocial::TAmbiente::taProducao;
    fixture().finishProcessing();

    const RecoveryReport report = recover();
    EXPECT_EQ(report.reposted, 1U);
    EXPECT_EQ(report.receipted, 1U);
    EXPECT_EQ(report.problems(), 0U);
    EXPECT_EQ(environment, esocial::TAmbiente::taProducao);
}

TEST_P(RecoveryTest, ABatchTheDatabaseRefusesIsReportedAndEverythingElseGoesOn) {
    if (GetParam() != Backend::PostgreSQL) {
        GTEST_SKIP() << "PostgreSQL holds a column to its width";
    }
    fresh();
    StopAt stopAt(fault_point::afterAnswer, 1);
    run([&](std::string_view point) { stopAt(point); });
    // The batch was kept by an earlier version with its date as "dd/mm/yyyy"; the payroll's own
    // log column holds 6 characters.
    fixture().session().runWrite([&](soci::session&) {
        payroll::Query(fixture().session(),
                       "UPDATE ESOCIAL_LOTE SET LO_COD_I = '05/03/2024' WHERE LO_NUM = 1")
            .execute();
        payroll::Query(fixture().session(),
                       "ALTER TABLE FOLESOCIAL_PROTOCOL ALTER COLUMN PR_COD_I TYPE VARCHAR(6)")
            .execute();
    });
    fixture().finishProcessing();

    const RunOutcome next = run();
    EXPECT_TRUE(next.finished) << next.error;
    EXPECT_EQ(next.recoveryProblems, 1U);
    EXPECT_EQ(next.batchesSent, static_cast<std::size_t>(rubricCount - 1));
    EXPECT_TRUE(lastRunLog_.front().starts_with("Lote 1 (S-1010 001) não pôde ser acertado: "))
        << lastRunLog_.front();
    EXPECT_EQ(payroll::Outbox(fixture().session()).find(1)->state, payroll::outbox_state::answered);
}

TEST_P(RecoveryTest, ALostDatabaseConnectionStopsTheRunAndTheNextOneReconnects) {
    if (GetParam() != Backend::PostgreSQL) {
        GTEST_SKIP() << "the server ends the connection of a PostgreSQL session";
    }
    fresh();
    int reached = 0;
    const RunOutcome stopped = run([&](std::string_view point) {
        if (point != fault_point::beforePost || ++reached != 2) return;
        try {
            payroll::Query(fixture().session(),
                           "SELECT pg_terminate_backend(pg_backend_pid()) AS ENDED")
                .first();
        } catch (const std::exception&) {
        }
    });
    EXPECT_TRUE(stopped.error.starts_with("A conexão com o banco de dados foi perdida"))
        << stopped.error;
    EXPECT_EQ(fixture().prompt.messages.back(), stopped.error);

    // The interrupted batch goes again as it was kept; the records of the batches still in
    // processing are passed over, which the run does not call a success.
    const RunOutcome reconnected = run();
    EXPECT_TRUE(reconnected.finished) << reconnected.error;
    EXPECT_EQ(reconnected.passedOver, 2U);
    fixture().finishProcessing();
    // The service said when to ask again about the batches it was processing: not before.
    EXPECT_EQ(recover().processing, 2U);
    recover({}, {std::chrono::hours(2), [](std::chrono::seconds) {}});
    expectEachRecordOnce();
}

INSTANTIATE_TEST_SUITE_P(Backends, RecoveryTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
