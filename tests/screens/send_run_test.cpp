// The generate-and-send run against the local eSocial service in this process, over TLS with the
// test certificates, on each database backend.

#include "screens/send_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "builders/builder_alerts.h"
#include "builders/employer_tables/employer_tables.h"
#include "builders/worker_event_rows.h"
#include "builders/worker_rows.h"
#include "esocial_sim/server.h"
#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/block_plan.h"
#include "screens/event_choice.h"
#include "screens/pending_list.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"
#include "support/builder_fixture.h"
#include "support/local_service.h"
#include "support/representative_events.h"

using screens::BlockGrid;
using screens::PendingList;
using screens::RecordGrid;
using screens::RunMode;
using screens::RunOutcome;
using screens::SendBar;
using screens::SendRun;
using test_support::Backend;
using test_support::BuilderFixture;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The S-1200 test builder adds its events to this component.
esocial::TeSocialComponent* blockComponent = nullptr;

// One remuneration event per worker of the block.
void buildBlockForTest(builders::BuildContext& context, payroll::PayrollSession&,
                       esocial::TEventos&) {
    // Origem ties an event to its worker's code. The run needs it to name a worker whose event is
    // refused and to record which workers a batch carries.
    for (std::size_t row = 0; row < context.block.rows.size(); ++row) {
        test_support::addRepresentativeEvent(*blockComponent, esocial::TTipoEvento::teS1200,
                                             static_cast<int>(row))
            .Origem = context.block.rows[row].first;
    }
}

// The same month as the one list() asks for. Block runs log it as year and month, "202403".
builders::PeriodInputs march() {
    builders::PeriodInputs inputs;
    inputs.competence = "03/2024";
    return inputs;
}

// Block 1 gets an event without content, which does not generate; the others build as above.
void buildFirstBlockBroken(builders::BuildContext& context, payroll::PayrollSession& session,
                           esocial::TEventos& eventos) {
    // Block numbers start at 1. Returning here leaves the empty event alone in its block, so
    // nothing valid is there to generate.
    if (context.block.number == 1) {
        eventos.Periodicos.S1200.Add();
        return;
    }
    buildBlockForTest(context, session, eventos);
}

// The block's second worker gets an event without content, which the layout refuses.
void buildSecondWorkerBroken(builders::BuildContext& context, payroll::PayrollSession& session,
                             esocial::TEventos& eventos) {
    // Builds the whole block first, then swaps the second event for an empty one added at the end:
    // 000101, 000102, 000103 becomes 000101, 000103, 000102. The new event keeps the worker's code
    // in Origem, without which the refusal could not be reported by name. The block must have at
    // least two workers.
    buildBlockForTest(context, session, eventos);
    eventos.remove(eventos.Periodicos.S1200.event(1));
    eventos.Periodicos.S1200.Add().Origem = context.block.rows.at(1).first;
}

// Stands for a builder that finds nothing to report for its record.
void buildNothing(builders::BuildContext&, payroll::PayrollSession&, esocial::TEventos&) {}

// The rubric as its builder makes it, with a value the builder had to cut.
void buildRubricWithAlert(builders::BuildContext& context, payroll::PayrollSession& session,
                          esocial::TEventos& eventos) {
    // The alert is attached to the last event in the collection, so the real builder has to run
    // first and must have added one.
    builders::MontarS1010(context, session, eventos);
    builders::addBuilderAlert(*eventos.events().back(), "dscRubr", "descrição cortada");
}

// A protocol-log row as text, column by column.
struct LoggedRow {
    // Fields stand in the order in which logged() fills them. They are all strings, so a swap
    // would compile and only show as wrong values. The last three hold PR_BLOCO, PR_COD_I and
    // PR_COD_F.
    std::string company, event, code, date, time, sequence, protocol, status, receipt, block, first,
        last;
};

// Joins a payroll database, a local service and the run under test. Tests insert rows, read a list
// with list(), pass it to run() and then compare the grid, the memos of run_ and the rows from
// logged().
class SendRunTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        // The fixture comes first because it owns the component that the service is then connected
        // to.
        fixture_ = std::make_unique<BuilderFixture>(GetParam());
        service_ = std::make_unique<test_support::LocalServer>();
        auto& component = fixture_->component();
        service_->connect(component);
        // Sends the service its starting history for the normal environment before any test runs.
        // The restricted environment is separate, and the trial test has to send a history for it
        // as well.
        test_support::ServiceHistory(*service_).send();
        fixture_->context.version = esocial::TVersaoeSocial::veS01_02_00;
        fixture_->context.period = march();
        // Builders receive only context, session and events, so the component reaches the block
        // builder through this global. It must point to the current fixture before a block run
        // starts.
        blockComponent = &component;
    }

    // Reverse order of SetUp: the service goes while the component connected to it still exists.
    void TearDown() override {
        service_.reset();
        fixture_.reset();
    }

    void insert(const std::string& table, const test_support::PayrollRow& row) {
        fixture_->insert(table, row);
    }

    // The rubrics are coded from "001" upwards, and the tests rely on those codes.
    void insertRubrics(int count) {
        test_support::insertPendingRubrics(fixture_->session(), count);
    }

    // The result is a picture of the database at the time of the call. Rows changed later do not
    // show in it by themselves, which the tests with an old list depend on.
    PendingList list(std::string_view event) {
        screens::PendingListInputs inputs;
        inputs.companyCode = "001";
        inputs.competence = "03/2024";
        return screens::listPending(fixture_->session(), event, inputs);
    }

    // The run of the listed event with its own builder, or another one.
    RunOutcome run(PendingList& records, RunMode mode,
                   const builders::DispatchRow* builder = nullptr, const SendBar* bar = nullptr) {
        // The list's event name is also the name logged, but the vacation list has a differently
        // written entry in the builder table, so it is translated here. Other names are looked up
        // as they are.
        const std::string event = records.protocolEvent();
        const builders::DispatchRow& chosen =
            builder ? *builder
                    : builders::dispatchRow(event == "S-2230-Férias" ? "S-2230 férias" : event);
        const screens::RunSettings settings{mode, screens::sendGroup(event), 0ms};
        // Kept in a member so that a test can read the memos after the run. The next call replaces
        // it, so run_ shows the latest run only.
        run_ = std::make_unique<SendRun>(fixture_->component(), fixture_->session(),
                                         fixture_->prompt, chosen, fixture_->context, settings);
        run_->refreshCompanyAndCounters = [this] { ++refreshes_; };
        // Gives a test a hook that is called as the run moves on, with the position counted from
        // 1. It is looked up at each call, so it can be set or cleared between runs.
        run_->progress = [this](std::size_t position, std::size_t) {
            if (beforeRecord_) beforeRecord_(position);
        };
        // Without a bar of its own, a test gets the one prepared for the event, mode and list.
        const SendBar shown = bar ? *bar : screens::prepareSendBar(event, mode, records);
        return run_->runRecords(records, shown);
    }

    std::vector<LoggedRow> logged() {
        // The order must be fixed because tests compare by index and use rows.back(). Rows of one
        // record sort by PR_SEQ, whose form "20240110 10:00:00" puts text order and time order in
        // step, down to the second.
        payroll::Query query(fixture_->session(),
                             "SELECT * FROM FOLESOCIAL_PROTOCOL ORDER BY PR_REG, PR_COD, PR_SEQ");
        std::vector<LoggedRow> rows;
        for (const payroll::Record& record : query.records()) {
            rows.push_back({record.text("PR_EMP"), record.text("PR_REG"), record.text("PR_COD"),
                            record.text("PR_DAT"), record.text("PR_HOR"), record.text("PR_SEQ"),
                            record.text("PR_PROTOCOL"), record.text("PR_STATUS"),
                            record.text("PR_RECIBO"), record.text("PR_BLOCO"),
                            record.text("PR_COD_I"), record.text("PR_COD_F")});
        }
        return rows;
    }

    void execute(const std::string& sql) {
        // The statement is not limited to a company or record: an UPDATE without a WHERE touches
        // whatever rows the test has so far.
        fixture_->session().runWrite(
            [&](soci::session&) { payroll::Query(fixture_->session(), sql).execute(); });
    }

    const std::vector<std::string>& messages() const { return fixture_->prompt.messages; }

    std::unique_ptr<BuilderFixture> fixture_;
    std::unique_ptr<test_support::LocalServer> service_;
    std::unique_ptr<SendRun> run_;
    // Adds up over the runs of one test and starts at 0 for the next, since each test gets its own
    // fixture object.
    int refreshes_ = 0;
    // Empty means that nothing happens between records.
    std::function<void(std::size_t)> beforeRecord_;
};

// Matches the whole text, so an empty protocol fails. The second number is 1 for production and 2
// for the trial environment; "1.1.202401.0000000000000000001" fits.
const std::regex protocolNumber(R"(1\.[12]\.\d{6}\.\d+)");
const std::regex shownMoment(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");

// Two rubrics and one worker give three batches and three log rows, over two runs. Both lists go
// through the same steps, which shows that the logging does not depend on the kind of record.
TEST_P(SendRunTest, SendingLogsOneProtocolRowPerRecordAndShowsItInTheGrid) {
    insertRubrics(2);
    test_support::insertWorkerSurroundings(*fixture_);
    test_support::insertWorker(*fixture_);

    for (const char* event : {"S-1010", "S-2200"}) {
        SCOPED_TRACE(event);
        PendingList records = list(event);
        const RunOutcome outcome = run(records, RunMode::Send);
        EXPECT_TRUE(outcome.succeeded()) << outcome.error;
        // Messages of both runs gather in one list, so only the last one belongs to the current
        // run.
        EXPECT_EQ(messages().back(), "Fim da transmissão");
        EXPECT_EQ(run_->memos.shownTab, "Log");
        for (const auto& row : records.filledRows()) {
            EXPECT_TRUE(std::regex_match(row[RecordGrid::Protocol], protocolNumber))
                << row[RecordGrid::Protocol];
            EXPECT_TRUE(std::regex_match(row[RecordGrid::SentAt], shownMoment))
                << row[RecordGrid::SentAt];
            EXPECT_EQ(row[RecordGrid::Mark], "Ok");
        }
    }
    // One refresh per finished run, not per record: the first run had two records.
    EXPECT_EQ(refreshes_, 2);

    const std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 3U);
    // Written in the order logged() returns, by event and then by code, so that it can be compared
    // by index.
    const std::vector<std::pair<std::string, std::string>> sent{
        {"S-1010", "001"}, {"S-1010", "002"}, {"S-2200", test_support::workerCode}};
    const std::string today = [] {
        // Takes the date from the library's local clock and writes it as year-month-day, the form
        // in which the log's date column reads back.
        const esocial::Date date = esocial::localNow().date;
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
        return std::string(text);
    }();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const LoggedRow& row = rows[i];
        EXPECT_EQ(row.company, "001");
        EXPECT_EQ(row.event, sent[i].first);
        EXPECT_EQ(row.code, sent[i].second);
        EXPECT_EQ(row.date, today);
        EXPECT_TRUE(std::regex_match(row.time, std::regex(R"(\d\d:\d\d:\d\d)"))) << row.time;
        // The sequence is the date without its dashes, a space and the time of the same row:
        // 2024-03-05 at 14:07:09 gives "20240305 14:07:09".
        EXPECT_EQ(row.sequence,
                  today.substr(0, 4) + today.substr(5, 2) + today.substr(8, 2) + " " + row.time);
        EXPECT_TRUE(std::regex_match(row.protocol, protocolNumber)) << row.protocol;
        // "0" marks a production send of single records. Block runs log "M" or "A" here, and trial
        // sends "R".
        EXPECT_EQ(row.status, "0");
        EXPECT_EQ(row.receipt, "");
        EXPECT_EQ(row.block, "0");
        // Empty for these two events. Worker changes and vacations do fill this column, to tell
        // several entries of one worker apart.
        EXPECT_EQ(row.first, "");
        EXPECT_EQ(row.last, "");
    }
    // The answer's lines, as the message area shows the last one.
    const auto& lines = run_->memos.MemoDados;
    // The memos are those of the S-2200 run, the latest one, and its row is also the last in the
    // log. The protocol in the final line can therefore be compared with rows.back().
    ASSERT_EQ(lines.size(), 13U);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "Código Retorno: 201");
    EXPECT_EQ(lines[3], "ideEmpregador");
    EXPECT_EQ(lines[4], " - TpInsc: 1");
    EXPECT_EQ(lines[9], "dadosRecepcaoLote");
    EXPECT_EQ(lines[12], " - protocoloEnvio..........: " + rows.back().protocol);
    EXPECT_NE(run_->memos.MemoResp.find("retornoEnvioLoteEventos"), std::string::npos);
}

// Compares every trace a send would leave, in the log, the component and the counters, with the
// files on disk.
TEST_P(SendRunTest, GeneratingWritesFilesOnlyAndCallsNoService) {
    insertRubrics(2);
    auto& component = fixture_->component();
    PendingList records = list("S-1010");
    const RunOutcome outcome = run(records, RunMode::Generate);
    EXPECT_TRUE(outcome.succeeded()) << outcome.error;
    EXPECT_EQ(outcome.batchesSent, 0U);
    // One line per record, two in all.
    EXPECT_EQ(run_->memos.MemoResp, "XML Gerado com Sucesso!\nXML Gerado com Sucesso!\n");
    EXPECT_EQ(run_->memos.shownTab, "Resposta");
    EXPECT_EQ(messages().back(), "XML Gerado com Sucesso!");
    EXPECT_TRUE(logged().empty());
    // A send would leave the text of its request here.
    EXPECT_TRUE(component.WebServices().EnvioLote.TextoEnvelope.empty());
    std::size_t files = 0;
    // Searches subfolders too and counts only XML files, so other files in the save folder do not
    // disturb the number.
    for (const auto& entry : fs::recursive_directory_iterator(service_->saveFolder())) {
        if (entry.path().extension() == ".xml") ++files;
    }
    EXPECT_EQ(files, 2U);
    // The events are cleared after the run; left in place, they would be carried into the next
    // batch built on the same component.
    EXPECT_EQ(component.Eventos().Count(), 0U);
}

// A refused batch still gets its log row, but must not inherit the protocol of the earlier send,
// neither in that row nor on the grid.
TEST_P(SendRunTest, BatchTheServiceRefusesIsLoggedWithoutTheProtocolShownBefore) {
    insertRubrics(1);
    // An earlier send of the rubric whose protocol the list shows.
    insert("FOLESOCIAL_PROTOCOL", {{"PR_EMP", "001"},
                                   {"PR_REG", "S-1010"},
                                   {"PR_COD", "001"},
                                   {"PR_DAT", "2024-01-10"},
                                   {"PR_HOR", "10:00:00"},
                                   {"PR_SEQ", "20240110 10:00:00"},
                                   {"PR_PROTOCOL", "1.1.202401.0000000000000000001"},
                                   {"PR_STATUS", "0"},
                                   {"PR_BLOCO", "0"}});
    // The service holds the batch to its schema: a transmitter number it does not take.
    auto& configuracoes = fixture_->component().Configuracoes;
    configuracoes.Geral.IdTransmissor = "123";
    configuracoes.Geral.ExibirErroSchema = false;

    PendingList records = list("S-1010");
    // Without this the empty protocol checked after the run would prove nothing.
    ASSERT_EQ(records.row(0)[RecordGrid::Protocol], "1.1.202401.0000000000000000001");
    const RunOutcome outcome = run(records, RunMode::Send);
    // A refusal by the service does not stop the run, so it is finished; it only keeps it from
    // counting as a success.
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.batchesRefused, 1U);
    EXPECT_FALSE(outcome.succeeded());
    // The mark stays at "..." and does not become "Ok".
    EXPECT_EQ(records.row(0)[RecordGrid::Mark], "...");
    EXPECT_EQ(records.row(0)[RecordGrid::Protocol], "");

    const std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 2U);
    // The new row is last because today's sequence sorts after the one from January 2024.
    EXPECT_EQ(rows.back().protocol, "");
    const auto& lines = run_->memos.MemoDados;
    ASSERT_GE(lines.size(), 8U);
    EXPECT_EQ(lines[1], "Código Retorno: 402");
    EXPECT_EQ(lines[3], " Ocorrencia 0");
    // The length is in bytes: three spaces, seven for "Código" with its two-byte ó, five dots, two
    // for the colon and space and three for 402 make 20.
    EXPECT_EQ(lines[4].substr(0, 20), "   Código.....: 402");
}

// The fault strikes while rubric 002 is being sent. The test follows that record from the stopped
// run to its recovery and makes sure it is logged once.
TEST_P(SendRunTest, ServiceFaultEndsTheRunAndTheNextRunSendsWhatIsLeft) {
    insertRubrics(3);
    beforeRecord_ = [this](std::size_t position) {
        // Rubric 001 has gone by then, so the stopped run leaves exactly one log row.
        if (position == 2) service_->server->setFault(esocial_sim::Fault::HttpError);
    };
    PendingList first = list("S-1010");
    const RunOutcome stopped = run(first, RunMode::Send);
    EXPECT_FALSE(stopped.finished);
    EXPECT_FALSE(stopped.error.empty());
    EXPECT_EQ(messages().back(), stopped.error);
    // A run that stops early does not refresh the company and counters.
    EXPECT_EQ(refreshes_, 0);
    ASSERT_EQ(logged().size(), 1U);
    // The events of the failed batch are cleared too, so they cannot slip into the next run.
    EXPECT_EQ(fixture_->component().Eventos().Count(), 0U);

    // The receipt of what went is recorded before the list is read again.
    execute("UPDATE FOLESOCIAL_PROTOCOL SET PR_RECIBO = '1.1.0000000000000000001'");
    service_->server->setFault(esocial_sim::Fault::None);
    // The second list also reaches position 2, and the hook would bring the fault back.
    beforeRecord_ = nullptr;
    PendingList second = list("S-1010");
    const RunOutcome rest = run(second, RunMode::Send);
    EXPECT_TRUE(rest.finished) << rest.error;
    // Recovery posted the interrupted batch again; its record waits for its receipt, which
    // the run says instead of reporting success.
    EXPECT_EQ(rest.batchesSent, 2U);
    EXPECT_EQ(rest.passedOver, 1U);
    // A record waiting for its receipt is enough to deny success, although nothing failed.
    EXPECT_FALSE(rest.succeeded());
    std::vector<std::string> codes;
    for (const LoggedRow& row : logged()) codes.push_back(row.code);
    // Only the set of codes matters here. A duplicate of 002 from the recovery would show as a
    // fourth entry.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"001", "002", "003"}));
}

// Two changes of the same worker share event and code, so the date in PR_COD_I is what tells their
// log rows apart.
TEST_P(SendRunTest, EachChangeOfAWorkerIsLoggedUnderItsDate) {
    test_support::insertWorkerSurroundings(*fixture_);
    test_support::insertWorker(*fixture_);
    for (const auto& [date, field] :
         {std::pair{"2024-06-15", "Nome"}, {"2024-07-20", "Logradouro"}}) {
        insert("FOLALTERA_FUNC", {{"AF_EMP", "001"},
                                  {"AF_REG", "S-2205"},
                                  {"AF_ESOCIAL_STA", "0"},
                                  {"AF_DAT", date},
                                  {"AF_HOR", "10:00:00"},
                                  {"AF_COD", test_support::workerCode},
                                  {"AF_CAMPO", field}});
    }
    // One row per worker: the list shows the change read last.
    PendingList later = list("S-2205");
    ASSERT_TRUE(run(later, RunMode::Send).succeeded());
    std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].event, "S-2205");
    // Written as day, month and two-digit year: 2024-07-20 becomes "200724".
    EXPECT_EQ(rows[0].first, "200724");

    // The receipt of that change marks its row; the other change is listed next.
    execute("UPDATE FOLALTERA_FUNC SET AF_ESOCIAL_STA = 1 WHERE AF_CAMPO = 'Logradouro'");
    PendingList earlier = list("S-2205");
    ASSERT_TRUE(run(earlier, RunMode::Send).succeeded());
    std::vector<std::string> dates;
    for (const LoggedRow& row : logged()) dates.push_back(row.first);
    // Both sends can fall within one second and then share a sequence, which leaves their order
    // open; sorting removes that dependence.
    std::sort(dates.begin(), dates.end());
    EXPECT_EQ(dates, (std::vector<std::string>{"150624", "200724"}));
}

// Vacations go through a builder of their own, but are logged under the list's name.
TEST_P(SendRunTest, VacationIsLoggedUnderTheVacationListWithItsYear) {
    test_support::insertWorker(*fixture_, "000001");
    insert("FOLFERIA", {{"RF_EMP", "001"},
                        {"RF_FUN", "000001"},
                        {"RF_ANO", "2023"},
                        {"RF_GO1", "2024-07-10"},
                        {"RF_GO2", "2024-07-29"},
                        {"RF_ESOCIAL_STA", "0"}});
    PendingList records = list("S-2230-Férias");
    ASSERT_TRUE(run(records, RunMode::Send).succeeded());
    const std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].event, "S-2230-Férias");
    EXPECT_EQ(rows[0].code, "000001");
    // The key of a vacation is its year from RF_ANO, not one of its dates.
    EXPECT_EQ(rows[0].first, "2023");
}

// A batch without events must not reach the service, and the record must not look sent. The run
// goes on to the next record and names both in the log memo.
TEST_P(SendRunTest, RecordWithoutEventsIsNeitherSentNorLogged) {
    insertRubrics(2);
    // The usual entry with only the builder exchanged, so the rest of the run behaves as for real
    // rubrics.
    const builders::DispatchRow empty{"cbS1010", "S-1010", buildNothing};
    PendingList records = list("S-1010");
    const RunOutcome outcome = run(records, RunMode::Send, &empty);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.batchesSent, 0U);
    EXPECT_TRUE(logged().empty());
    EXPECT_TRUE(fixture_->component().WebServices().EnvioLote.TextoEnvelope.empty());
    EXPECT_EQ(records.row(0)[RecordGrid::Mark], "");
    // Compares the whole memo: one line per record left out, then the totals.
    EXPECT_EQ(
        run_->memos.memoLog,
        (std::vector<std::string>{"Registro 001 não enviado: nenhum evento foi montado para ele.",
                                  "Registro 002 não enviado: nenhum evento foi montado para ele.",
                                  "0 lote(s) enviado(s), 2 registro(s) não montado(s)."}));
    // Finished but not successful, as in a run with refused batches: records remain that were not
    // sent.
    EXPECT_FALSE(outcome.succeeded());
}

// An alert is a notice, not a refusal: the record is still sent, and the run still counts as a
// success.
TEST_P(SendRunTest, BuilderAlertsAreLoggedBeforeTheSend) {
    insertRubrics(1);
    const builders::DispatchRow alerting{"cbS1010", "S-1010", buildRubricWithAlert};
    PendingList records = list("S-1010");
    const RunOutcome outcome = run(records, RunMode::Send, &alerting);
    EXPECT_TRUE(outcome.succeeded()) << outcome.error;
    // Being the first entry, the alert stands before whatever the send itself writes to the memo.
    EXPECT_EQ(run_->memos.memoLog.front(), "Registro 001: alerta: dscRubr: descrição cortada");
}

// When the log cannot be written, the run has to stop at once; going on would send more batches of
// which the database keeps no protocol.
TEST_P(SendRunTest, RefusedInsertEndsTheRunAfterTheSendItCouldNotLog) {
    insertRubrics(2);
    PendingList records = list("S-1010");
    // Dropped only after the list was read, because the list takes its protocols from this table.
    execute("DROP TABLE FOLESOCIAL_PROTOCOL");
    const RunOutcome outcome = run(records, RunMode::Send);
    EXPECT_FALSE(outcome.finished);
    EXPECT_FALSE(outcome.error.empty());
    EXPECT_EQ(messages().back(), outcome.error);
    // Counted as sent although it was not logged: the service has the batch.
    EXPECT_EQ(outcome.batchesSent, 1U);
    // What went is on the grid; the second record was not sent.
    EXPECT_TRUE(std::regex_match(records.row(0)[RecordGrid::Protocol], protocolNumber));
    EXPECT_EQ(records.row(1)[RecordGrid::Protocol], "");
    // The second record is untouched, with neither a protocol nor a mark.
    EXPECT_EQ(records.row(1)[RecordGrid::Mark], "");
}

// Of four rubrics, 001 lies before the selection and 003 already has a receipt, which leaves 002
// and 004 to send.
TEST_P(SendRunTest, RunStartsAtTheSelectedRecordAndPassesOverReceipts) {
    insertRubrics(4);
    insert("FOLESOCIAL_PROTOCOL", {{"PR_EMP", "001"},
                                   {"PR_REG", "S-1010"},
                                   {"PR_COD", "003"},
                                   {"PR_DAT", "2024-01-10"},
                                   {"PR_HOR", "10:00:00"},
                                   {"PR_SEQ", "20240110 10:00:00"},
                                   {"PR_PROTOCOL", "1.1.202401.0000000000000000001"},
                                   {"PR_RECIBO", "1.1.0000000000000000009"},
                                   {"PR_STATUS", "0"},
                                   {"PR_BLOCO", "0"}});
    PendingList records = list("S-1010");
    // Rows count from 0, so this selects rubric 002.
    records.select(1);
    SendBar bar = screens::prepareSendBar("S-1010", RunMode::Send, records);
    bar.choose(SendBar::FromSelected);
    ASSERT_TRUE(run(records, RunMode::Send, nullptr, &bar).succeeded());
    std::vector<std::string> codes;
    for (const LoggedRow& row : logged()) {
        // The row inserted above is in the log as well; its receipt tells it from the rows of this
        // run.
        if (row.receipt.empty()) codes.push_back(row.code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"002", "004"}));
}

// A block is logged as one row for the whole batch, keyed by the month, with the first and last
// worker as its limits. Single records are logged one row each under their own code.
TEST_P(SendRunTest, BlocksAreSentOneBatchEachAndLoggedUnderTheCompetence) {
    PendingList records("S-1200 - Remuneração do Trabalhador", "S-1200", "001");
    for (const auto& [key, text] :
         {std::pair{"000101", "ANA"}, {"000102", "BRUNO"}, {"000201", "[P] CARLA"}}) {
        records.AddPendingRow(fixture_->session(), key, text);
    }
    screens::BlockPlan plan = screens::PlanBlocks(records);
    // The three workers make two blocks: 000101 with 000102, and 000201 alone.
    ASSERT_EQ(plan.blocks.size(), 2U);
    const builders::DispatchRow testBuilder{"cbS1200", "S-1200", buildBlockForTest};
    const screens::RunSettings settings{RunMode::Send, 3, 0ms};
    SendRun blockRun(fixture_->component(), fixture_->session(), fixture_->prompt, testBuilder,
                     fixture_->context, settings);
    const SendBar bar = screens::prepareSendBar("S-1200", RunMode::Send, records);
    const RunOutcome outcome = blockRun.runBlocks(records, plan, bar);
    ASSERT_TRUE(outcome.succeeded()) << outcome.error;
    EXPECT_EQ(outcome.batchesSent, 2U);

    const std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 2U);
    for (std::size_t block = 0; block < rows.size(); ++block) {
        SCOPED_TRACE(block);
        const LoggedRow& row = rows[block];
        const BlockGrid::Row& shown = plan.grid.rows[block];
        EXPECT_EQ(row.event, "S-1200");
        // The competence 03/2024 as year and month; the workers appear only as limits in the last
        // two columns.
        EXPECT_EQ(row.code, "202403");
        EXPECT_EQ(row.status, "M");
        EXPECT_EQ(row.block, std::to_string(block + 1));
        // The grid and the log must show the same protocol, since the log is what remains once the
        // window is closed.
        EXPECT_EQ(row.protocol, shown[BlockGrid::Protocol]);
        EXPECT_TRUE(std::regex_match(row.protocol, protocolNumber)) << row.protocol;
        EXPECT_TRUE(std::regex_match(shown[BlockGrid::ReceivedAt], shownMoment));
        EXPECT_EQ(shown[BlockGrid::Status], "Ok");
    }
    EXPECT_EQ(rows[0].first, "000101");
    EXPECT_EQ(rows[0].last, "000102");
    // A block of one worker has the same code as first and last.
    EXPECT_EQ(rows[1].first, "000201");
    EXPECT_EQ(rows[1].last, "000201");
    const auto& lines = blockRun.memos.MemoDados;
    ASSERT_GE(lines.size(), 11U);
    // A search that may match only at position 0, so this tests how the line begins and leaves the
    // service's message text open.
    EXPECT_EQ(lines[1].rfind("Código Retorno: 201 - Msg: ", 0), 0U) << lines[1];
    EXPECT_EQ(lines[2], "EMPREGADOR");
    EXPECT_EQ(lines[10], "DADOS DO FUNCIONÁRIO");
    EXPECT_EQ(lines[11], " - Matricula.: 000101");
}

// One refused event costs only its own worker: the rest of the block goes in the same batch, and
// the user is told who was left out.
TEST_P(SendRunTest, AWorkerWhoseEventTheLayoutRefusesIsLeftOutOfItsBlockByName) {
    PendingList records("S-1200 - Remuneração do Trabalhador", "S-1200", "001");
    for (const auto& [key, text] :
         {std::pair{"000101", "ANA"}, {"000102", "BRUNO"}, {"000103", "CARLA"}}) {
        records.AddPendingRow(fixture_->session(), key, text);
    }
    screens::BlockPlan plan = screens::PlanBlocks(records);
    ASSERT_EQ(plan.blocks.size(), 1U);
    const builders::DispatchRow testBuilder{"cbS1200", "S-1200", buildSecondWorkerBroken};
    SendRun blockRun(fixture_->component(), fixture_->session(), fixture_->prompt, testBuilder,
                     fixture_->context, {RunMode::Send, 3, 0ms});
    const RunOutcome outcome = blockRun.runBlocks(
        records, plan, screens::prepareSendBar("S-1200", RunMode::Send, records));
    // The left-out worker is counted in notBuilt and reported as a message, not as an error of the
    // run.
    EXPECT_TRUE(outcome.error.empty()) << outcome.error;
    EXPECT_EQ(outcome.batchesSent, 1U);
    EXPECT_EQ(outcome.notBuilt, 1U);
    ASSERT_FALSE(messages().empty());
    EXPECT_TRUE(messages().front().starts_with(
        "Bloco 1, Funcionário 000102: Falha na validação dos dados do evento"))
        << messages().front();
    // Id 1 is the first batch this test puts in the outbox.
    const auto sent = payroll::Outbox(fixture_->session()).find(1);
    ASSERT_TRUE(sent);
    // The worker list has to match the events that really went, because receipts are later handed
    // out by it.
    EXPECT_EQ(sent->eventWorkers, (std::vector<std::string>{"000101", "000103"}));
}

// The run looks up receipts again when it builds a block, under the key of its own period. Worker
// 000102 has one under "202413" and is left out; 000103 has one only under "202403" and is sent.
TEST_P(SendRunTest, OnlyTheWorkersOfABlockWithoutTheirReceiptAreBuiltAgain) {
    // The 13th salary: its receipts are kept under the year followed by "13".
    fixture_->context.period.kind = "Anual (13º)";
    PendingList records("S-1200 - Remuneração do Trabalhador", "S-1200", "001");
    for (const auto& [key, text] :
         {std::pair{"000101", "ANA"}, {"000102", "BRUNO"}, {"000103", "CARLA"}}) {
        records.AddPendingRow(fixture_->session(), key, text);
    }
    // Another session recorded the receipt of one worker after this list was read; the
    // December receipt of another worker is not the 13th salary's.
    insert("FOLESOCIAL_PROTOCOL_DET", {{"PD_EMP", "001"},
                                       {"PD_REG", "S-1200"},
                                       {"PD_COD", "202413"},
                                       {"PD_FUN", "000102"},
                                       {"PD_PROTOCOL", "1.1.202404.0000000000000000001"},
                                       {"PD_RECIBO", "1.1.0000000000000000001"}});
    insert("FOLESOCIAL_PROTOCOL_DET", {{"PD_EMP", "001"},
                                       {"PD_REG", "S-1200"},
                                       {"PD_COD", "202403"},
                                       {"PD_FUN", "000103"},
                                       {"PD_PROTOCOL", "1.1.202404.0000000000000000002"},
                                       {"PD_RECIBO", "1.1.0000000000000000002"}});
    screens::BlockPlan plan = screens::PlanBlocks(records);
    const builders::DispatchRow testBuilder{"cbS1200", "S-1200", buildBlockForTest};
    SendRun blockRun(fixture_->component(), fixture_->session(), fixture_->prompt, testBuilder,
                     fixture_->context, {RunMode::Send, 3, 0ms});
    const RunOutcome outcome = blockRun.runBlocks(
        records, plan, screens::prepareSendBar("S-1200", RunMode::Send, records));
    ASSERT_TRUE(outcome.succeeded()) << outcome.error;
    EXPECT_EQ(outcome.batchesSent, 1U);
    EXPECT_EQ(outcome.receiptedMeanwhile, 1U);
    // The receipt found during the run is also written to the list, which had been read without
    // it.
    EXPECT_EQ(records.row(1)[RecordGrid::Receipt], "1.1.0000000000000000001");
    const auto kept = payroll::Outbox(fixture_->session()).find(1);
    ASSERT_TRUE(kept);
    // Worker 000103 would be missing here if receipts were looked up by worker and event alone,
    // without the period.
    EXPECT_EQ(kept->eventWorkers, (std::vector<std::string>{"000101", "000103"}));
    const std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].code, "202413");
    // "A" for the annual period, where a monthly block logs "M".
    EXPECT_EQ(rows[0].status, "A");

    // While that batch is open its workers are not built again, by this list or another.
    const RunOutcome again = blockRun.runBlocks(
        records, plan, screens::prepareSendBar("S-1200", RunMode::Send, records));
    EXPECT_EQ(again.batchesSent, 0U);
    // The two workers in the open batch are held back. Worker 000102 has its receipt and is not
    // among those waiting.
    EXPECT_EQ(again.passedOver, 2U);
    EXPECT_FALSE(again.succeeded());
}

// Sends the same two rubrics first to the trial environment and then to production. The trial may
// leave rows in the log, but must not change what is pending.
TEST_P(SendRunTest, ATrialSendMarksNothingAndProductionFindsItsRecordsStillPending) {
    insertRubrics(2);
    // The trial environment holds the employer's S-1000 of its own.
    test_support::ServiceHistory(*service_).inRestrictedProduction().send();
    // A reference into the component's configuration, so the assignments below switch the
    // environment for the runs and receipt searches that follow.
    auto& environment = fixture_->component().Configuracoes.WebServices.Ambiente;
    // Without a delay the results are ready as soon as the receipts are asked for.
    service_->server->setProcessingDelay(0ms);
    std::tm since{};
    // Years count from 1900 and months from 0, so this is 1 January 2000, early enough to take in
    // whatever the test sends.
    since.tm_year = 100;
    since.tm_mday = 1;
    // Lists the sent batches anew at each call, since the production run adds batches after the
    // first search.
    const auto fetchReceipts = [&] {
        screens::SentBatches sent =
            screens::ListSentBatches(fixture_->session(), {"001", "S-1010", since});
        return screens::RecordReceipts(fixture_->component(), fixture_->session(), sent,
                                       screens::ReceiptInputs{"001"}, fixture_->prompt)
            .complete();
    };

    environment = esocial::TAmbiente::taHomologacao;
    PendingList trial = list("S-1010");
    ASSERT_EQ(trial.filledRows().size(), 2U);
    ASSERT_TRUE(run(trial, RunMode::Send).succeeded());
    EXPECT_TRUE(fetchReceipts());
    std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 2U);
    for (const LoggedRow& row : rows) {
        // "R" keeps trial rows apart from production rows, which carry "0". The prefix "1.2."
        // shows that protocol and receipt came from the trial environment.
        EXPECT_EQ(row.status, "R");
        EXPECT_TRUE(row.protocol.starts_with("1.2.")) << row.protocol;
        EXPECT_TRUE(row.receipt.starts_with("1.2.")) << row.receipt;
    }
    // Nothing of the trial counts: both rubrics are still to send, without a receipt.
    PendingList afterTrial = list("S-1010");
    // The trial receipts were recorded, and still both rubrics are listed, without a receipt in
    // the grid.
    ASSERT_EQ(afterTrial.filledRows().size(), 2U);
    for (const auto& row : afterTrial.filledRows()) EXPECT_EQ(row[RecordGrid::Receipt], "");

    environment = esocial::TAmbiente::taProducao;
    const RunOutcome production = run(afterTrial, RunMode::Send);
    ASSERT_TRUE(production.succeeded()) << production.error;
    EXPECT_EQ(production.batchesSent, 2U);
    EXPECT_TRUE(fetchReceipts());
    rows = logged();
    // The two trial rows stay in the log beside the two new ones; production does not overwrite
    // them.
    ASSERT_EQ(rows.size(), 4U);
    // Checks status and prefix together, so a trial row with the wrong status, or a production row
    // with a trial receipt, would not be counted.
    const auto sentForReal = std::count_if(rows.begin(), rows.end(), [](const LoggedRow& row) {
        return row.status == "0" && row.receipt.starts_with("1.1.");
    });
    EXPECT_EQ(sentForReal, 2);
    // Only the production receipts take the rubrics off the list.
    EXPECT_TRUE(list("S-1010").filledRows().empty());
}

// Two lists are read before either is sent, as on two workstations. The run must go by the state
// of the database at the time of sending and not by what its list still shows.
TEST_P(SendRunTest, AListLeftOnScreenSendsNothingThatWentMeanwhile) {
    insertRubrics(2);
    PendingList stale = list("S-1010");
    PendingList elsewhere = list("S-1010");
    ASSERT_TRUE(run(elsewhere, RunMode::Send).succeeded());

    // The batches of the other send are open: this list's records wait for them.
    const RunOutcome waiting = run(stale, RunMode::Send);
    EXPECT_EQ(waiting.batchesSent, 0U);
    // Both records are in open batches. Sending them again could register the same data twice, so
    // they wait, and the run is not a success.
    EXPECT_EQ(waiting.passedOver, 2U);
    EXPECT_FALSE(waiting.succeeded());

    // Their receipts are recorded by the other workstation: the list shows them and sends
    // nothing, and that is a run that did what it was asked.
    service_->server->setProcessingDelay(0ms);
    std::tm since{};
    since.tm_year = 100;
    since.tm_mday = 1;
    screens::SentBatches sent =
        screens::ListSentBatches(fixture_->session(), {"001", "S-1010", since});
    EXPECT_TRUE(screens::RecordReceipts(fixture_->component(), fixture_->session(), sent,
                                        screens::ReceiptInputs{"001"}, fixture_->prompt)
                    .complete());
    // The same old list once more. Now the receipts exist, so nothing is left to wait for: no
    // batch goes out, and the run succeeds.
    const RunOutcome later = run(stale, RunMode::Send);
    EXPECT_TRUE(later.succeeded()) << later.error;
    EXPECT_EQ(later.batchesSent, 0U);
    EXPECT_EQ(later.receiptedMeanwhile, 2U);
    const std::vector<LoggedRow> rows = logged();
    ASSERT_EQ(rows.size(), 2U);
    // The old list receives the recorded receipt during the run, so the screen catches up without
    // being read again.
    EXPECT_EQ(stale.row(0)[RecordGrid::Receipt], rows[0].receipt);
    EXPECT_FALSE(rows[0].receipt.empty());
}

// In generate mode a block that fails is reported and passed over, and the run still ends as a
// success.
TEST_P(SendRunTest, BlockThatDoesNotGenerateIsShownAndTheOthersAreGenerated) {
    PendingList records("S-1200 - Remuneração do Trabalhador", "S-1200", "001");
    records.AddPendingRow(fixture_->session(), "000101", "ANA");
    records.AddPendingRow(fixture_->session(), "000201", "[A] CARLA");
    screens::BlockPlan plan = screens::PlanBlocks(records);
    const builders::DispatchRow testBuilder{"cbS1200", "S-1200", buildFirstBlockBroken};
    SendRun blockRun(fixture_->component(), fixture_->session(), fixture_->prompt, testBuilder,
                     fixture_->context, {RunMode::Generate, 3, 0ms});
    const SendBar bar = screens::prepareSendBar("S-1200", RunMode::Generate, records);
    const RunOutcome outcome = blockRun.runBlocks(records, plan, bar);
    EXPECT_TRUE(outcome.succeeded()) << outcome.error;
    // One message for the block that failed and one at the end of the run.
    ASSERT_EQ(messages().size(), 2U);
    EXPECT_EQ(messages().back(), "XML Gerado com Sucesso!");
    EXPECT_EQ(plan.grid.rows[0][BlockGrid::Status], "");
    EXPECT_EQ(plan.grid.rows[1][BlockGrid::Status], "Ok");
    // One line only, for the second block; the failed one adds none.
    EXPECT_EQ(blockRun.memos.MemoResp, "XML Gerado com Sucesso!\n");
    EXPECT_TRUE(logged().empty());
}

// The bar is set to a single worker but is given no code. The run must stop before it sends
// anything and not fall back to the whole block.
TEST_P(SendRunTest, OneWorkerRunNeedsItsCode) {
    PendingList records("S-1200 - Remuneração do Trabalhador", "S-1200", "001");
    records.AddPendingRow(fixture_->session(), "000101", "ANA");
    screens::BlockPlan plan = screens::PlanBlocks(records);
    const builders::DispatchRow testBuilder{"cbS1200", "S-1200", buildBlockForTest};
    SendRun blockRun(fixture_->component(), fixture_->session(), fixture_->prompt, testBuilder,
                     fixture_->context, {RunMode::Send, 3, 0ms});
    SendBar bar = screens::prepareSendBar("S-1200", RunMode::Send, records);
    bar.choose(SendBar::OnlyWorker);
    const RunOutcome outcome = blockRun.runBlocks(records, plan, bar);
    // The text is both returned as the error and shown to the user, once.
    EXPECT_EQ(outcome.error, "Indique o Funcionário a enviar.");
    EXPECT_EQ(messages(), std::vector<std::string>{"Indique o Funcionário a enviar."});
    EXPECT_TRUE(logged().empty());
}

// Runs the suite on the two backends named here, with the backend in each test's name.
INSTANTIATE_TEST_SUITE_P(Backends, SendRunTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
