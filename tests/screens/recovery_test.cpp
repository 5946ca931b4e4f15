// Nothing sent twice, nothing lost: runs stopped at each moment of a send or of the receipts, and
// answers lost on the way, settled by the recovery from the outbox against the local eSocial
// service, on each database backend.

#include "screens/recovery.h"

#include <gtest/gtest.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "builders/dispatch.h"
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
        fixture().insert("ESOCIAL_TABELA3",
                         {{"T3_COD", "1000"}, {"T3_DES", "Salário"}, {"T3_VAL", "2014-01-01"}});
        for (int code = 1; code <= rubricCount; ++code) {
            fixture().insert("FOLEVENT", {{"E_COD", "00" + std::to_string(code)},
                                          {"E_DES", "RUBRICA " + std::to_string(code)},
                                          {"E_ESOCIAL_COD", "1000"},
                                          {"E_CLASS1", "1"},
                                          {"E_INS", "S"},
                                          {"E_IRR", "S"},
                                          {"E_FGT", "S"},
                                          {"E_ESOCIAL_STA", "0"}});
        }
    }

    ServiceFixture& fixture() { return *fixture_; }

    RunOutcome run(screens::FaultPoint faultPoint = {}) {
        screens::PendingListInputs inputs;
        inputs.companyCode = "001";
        PendingList records = screens::listPending(fixture().session(), "S-1010", inputs);
        screens::SendRun sendRun(fixture().component(), fixture().session(), fixture().prompt,
                                 builders::dispatchRow("S-1010"), fixture().context,
                                 {RunMode::Send, screens::sendGroup("S-1010"), 0ms});
        sendRun.faultPoint = std::move(faultPoint);
        RunOutcome outcome =
            sendRun.runRecords(records, screens::prepareSendBar("S-1010", RunMode::Send, records));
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

    long long acceptedByTheService() {
        soci::session state(soci::sqlite3, fixture().serviceState().string());
        long long accepted = 0;
        state << "SELECT COUNT(*) FROM eventos WHERE tipo = 'S-1010'", soci::into(accepted);
        return accepted;
    }

    // Every rubric went once: one event accepted by the service each, one receipt recorded
    // each, flagged as sent, and nothing left open in the outbox.
    void expectEachRecordOnce() {
        EXPECT_EQ(acceptedByTheService(), rubricCount);
        EXPECT_EQ(count("COUNT(*) AS VALOR FROM FOLEVENT WHERE E_ESOCIAL_STA = 1"), rubricCount);
        EXPECT_EQ(count("COUNT(DISTINCT PR_COD) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE "
                        "PR_RECIBO IS NOT NULL AND PR_RECIBO <> ''"),
                  rubricCount);
        EXPECT_EQ(count("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_RECIBO IS NOT NULL "
                        "AND PR_RECIBO <> ''"),
                  rubricCount);
        EXPECT_EQ(count("COUNT(DISTINCT PR_RECIBO) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE "
                        "PR_RECIBO IS NOT NULL AND PR_RECIBO <> ''"),
                  rubricCount);
        EXPECT_TRUE(payroll::Outbox(fixture().session()).openBatches("001").empty());
        EXPECT_EQ(run().batchesSent, 0U);
    }

    std::vector<std::string> lastRunLog_;

  private:
    std::optional<ServiceFixture> fixture_;
};

TEST_P(RecoveryTest, AProgramStoppedAtAnyMomentOfASendOrOfTheReceiptsLosesAndRepeatsNothing) {
    struct Case {
        std::string_view point;
        int occurrence;
    };
    const std::vector<Case> cases{{fault_point::beforePost, 2},
                                  {fault_point::afterPost, 2},
                                  {fault_point::afterAnswer, 3},
                                  {fault_point::inReceipts, 2}};
    for (const Case& stop : cases) {
        SCOPED_TRACE(std::string(stop.point));
        fresh();
        StopAt stopAt(stop.point, stop.occurrence);
        const screens::FaultPoint faultPoint = [&](std::string_view point) { stopAt(point); };

        const RunOutcome stopped = run(faultPoint);
        fixture().finishProcessing();
        try {
            recover(faultPoint);
        } catch (const Stopped&) {
        }
        EXPECT_TRUE(stopped.error == Stopped().what() || stop.point == fault_point::inReceipts)
            << stopped.error;

        // The next run settles what the stopped one left before it builds anything, and sends
        // the rest; the recovery that follows records their receipts.
        const RunOutcome next = run();
        EXPECT_TRUE(next.succeeded()) << next.error;
        const RecoveryReport settled = recover();
        EXPECT_EQ(settled.damaged + settled.failed + settled.processing, 0U);
        expectEachRecordOnce();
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

INSTANTIATE_TEST_SUITE_P(Backends, RecoveryTest, testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
