/*
 * Runs the receipt search, which asks the service about sent batches, writes receipts to the log
 * and flags source rows as sent, and the display of one batch's answer. Tests share a path: insert
 * source rows, send events, log the batch under the protocol returned, list it in a SentBatches
 * browser, let the service finish, then call RecordReceipts or ShowBatchResult and compare the
 * tables, browser rows and prompt messages. Until finishProcessing is called, a consultation finds
 * the batch still in processing. The second fixture adds payroll for batches that carry one event
 * per worker.
 */
#include "screens/receipts.h"

#include <gtest/gtest.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/pending_list.h"
#include "service_fixture.h"
#include "support/representative_events.h"

using esocial::TTipoEvento;
using screens::SentBatches;
using test_support::Backend;
using test_support::PayrollRow;
using test_support::ServiceFixture;

namespace {

// A row to insert before the batch is sent. Its columns are kept as name and value pairs, so one
// test can copy a row and change just the company column.
struct SourceRow {
    const char* table;
    PayrollRow row;
};

// A flag read back: "<column> AS VALOR FROM <table> WHERE ..." and the value expected.
struct FlagCheck {
    std::string select;
    std::string expected;
};

// One event's marking rule as data: the rows to insert, the log entry that names the record, and
// the flags expected once the receipt is in. stillListed is the number of source rows of the same
// key that the receipt must leave alone: S-2205 has two changes for worker 000010 and one is
// marked, so one stays listed.
struct MarkingCase {
    std::string event;  // as the log names it
    std::string key;
    std::string detail;  // PR_COD_I, as the run writes it
    // Where there are two rows, they share the log key and differ in the date, type or worker that
    // detail has to tell apart.
    std::vector<SourceRow> sources;
    std::vector<FlagCheck> flags;
    std::size_t stillListed;  // rows of the key left in the pending list
};

// Builds a pending change of worker 000010 in company 001. The two change tables have the same
// columns under different prefixes, so "AF_" gives AF_EMP, AF_REG, AF_DAT and so on. Two calls for
// one event differ in day and field only, which leaves the date as the sole way to pick the right
// row.
PayrollRow change(const char* prefix, const char* event, const char* day, const char* field) {
    const std::string p(prefix);
    return {{p + "EMP", "001"},  {p + "REG", event},      {p + "ESOCIAL_STA", "0"},
            {p + "DAT", day},    {p + "HOR", "08:00:00"}, {p + "COD", "000010"},
            {p + "CAMPO", field}};
}

// The table is static because one test keeps pointers to its elements; returning a fresh vector
// would leave them dangling. Tests insert rows of many cases into one database, so a new case
// needs a key and flag conditions that do not match another case's rows.
const std::vector<MarkingCase>& markingCases() {
    // The detail takes a different form by event: "20/03/2024" selects the S-2205 change of
    // 2024-03-20, "010324" the leave of 2024-03-01, "2023" the holiday whose RF_ANO is 2023, and
    // "000010" the claimant of a lawsuit. It is empty where the key alone finds the row. The flag
    // column can differ too: S-2500 sets E_STA and S-2501 sets E_STA2 of the same table, so both
    // are checked to show that the other one stays 0.
    static const std::vector<MarkingCase> cases{
        {"S-1010",
         "001",
         "",
         {{"FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}, {"E_ESOCIAL_STA", "0"}}}},
         {{"E_ESOCIAL_STA AS VALOR FROM FOLEVENT WHERE E_COD = '001'", "1"}},
         0},
        {"S-2200",
         "000099",
         "",
         {{"FOLFUNCI",
           {{"FP_EMP", "001"}, {"FP_COD", "000099"}, {"FP_NOM", "BETO"}, {"F_ESOCIAL_STA", "0"}}}},
         {{"F_ESOCIAL_STA AS VALOR FROM FOLFUNCI WHERE FP_COD = '000099'", "1"}},
         0},
        // Two changes of one worker: the receipt marks the one whose date the log row keeps.
        {"S-2205",
         "000010",
         "20/03/2024",
         {{"FOLALTERA_FUNC", change("AF_", "S-2205", "2024-03-10", "NOME")},
          {"FOLALTERA_FUNC", change("AF_", "S-2205", "2024-03-20", "ENDERECO")}},
         {{"AF_ESOCIAL_STA AS VALOR FROM FOLALTERA_FUNC WHERE AF_CAMPO = 'NOME'", "0"},
          {"AF_ESOCIAL_STA AS VALOR FROM FOLALTERA_FUNC WHERE AF_CAMPO = 'ENDERECO'", "1"}},
         1},
        {"S-2206",
         "000010",
         "10/03/2024",
         {{"FOLALTERA_CONTRATO", change("AC_", "S-2206", "2024-03-10", "SALARIO")},
          {"FOLALTERA_CONTRATO", change("AC_", "S-2206", "2024-03-20", "CARGO")}},
         {{"AC_ESOCIAL_STA AS VALOR FROM FOLALTERA_CONTRATO WHERE AC_CAMPO = 'SALARIO'", "1"},
          {"AC_ESOCIAL_STA AS VALOR FROM FOLALTERA_CONTRATO WHERE AC_CAMPO = 'CARGO'", "0"}},
         1},
        {"S-2210",
         "000010",
         "05/02/2024",
         {{"FOLACIDENTE",
           {{"A_EMP", "001"},
            {"A_COD", "000010"},
            {"A_DAT", "2024-02-01"},
            {"A_ESOCIAL_STA", "0"}}},
          {"FOLACIDENTE",
           {{"A_EMP", "001"},
            {"A_COD", "000010"},
            {"A_DAT", "2024-02-05"},
            {"A_ESOCIAL_STA", "0"}}}},
         {{"A_ESOCIAL_STA AS VALOR FROM FOLACIDENTE WHERE A_DAT < '2024-02-03'", "0"},
          {"A_ESOCIAL_STA AS VALOR FROM FOLACIDENTE WHERE A_DAT > '2024-02-03'", "1"}},
         1},
        {"S-2221",
         "000010",
         "10/01/2024",
         {{"FOLTOXICOLOGICO",
           {{"T_EMP", "001"},
            {"T_COD", "000010"},
            {"T_TIPO", "0"},
            {"T_DCOLET", "2024-01-10"},
            {"T_ESOCIAL_STA", "0"}}},
          {"FOLTOXICOLOGICO",
           {{"T_EMP", "001"},
            {"T_COD", "000010"},
            {"T_TIPO", "1"},
            {"T_DCOLET", "2024-01-20"},
            {"T_ESOCIAL_STA", "0"}}}},
         {{"T_ESOCIAL_STA AS VALOR FROM FOLTOXICOLOGICO WHERE T_TIPO = 0", "1"},
          {"T_ESOCIAL_STA AS VALOR FROM FOLTOXICOLOGICO WHERE T_TIPO = 1", "0"}},
         1},
        // The leave of the log row's date; the worker's return goes on its own.
        {"S-2230",
         "000010",
         "010324",
         {{"FOLTROCA",
           {{"T_EMP", "001"},
            {"T_COD", "000010"},
            {"T_DAT", "2024-03-01"},
            {"T_TIP", "A"},
            {"T_ESOCIAL_STA", "0"}}},
          {"FOLTROCA",
           {{"T_EMP", "001"},
            {"T_COD", "000010"},
            {"T_DAT", "2024-03-20"},
            {"T_TIP", "R"},
            {"T_ESOCIAL_STA", "0"}}}},
         {{"T_ESOCIAL_STA AS VALOR FROM FOLTROCA WHERE T_TIP = 'A'", "1"},
          {"T_ESOCIAL_STA AS VALOR FROM FOLTROCA WHERE T_TIP = 'R'", "0"}},
         1},
        {"S-2230-Férias",
         "000010",
         "2023",
         {{"FOLFERIA",
           {{"RF_EMP", "001"},
            {"RF_FUN", "000010"},
            {"RF_GO1", "2024-01-02"},
            {"RF_GO2", "2024-01-31"},
            {"RF_ANO", "2023"},
            {"RF_ESOCIAL_STA", "0"}}}},
         {{"RF_ESOCIAL_STA AS VALOR FROM FOLFERIA WHERE RF_FUN = '000010'", "1"}},
         0},
        {"S-2250",
         "000010",
         "",
         {{"FOLAVISOPREVIO",
           {{"AV_EMP", "001"}, {"AV_COD", "000010"}, {"AV_AVI", "2024-03-01"}, {"AV_STA", "4"}}}},
         {{"AV_STA AS VALOR FROM FOLAVISOPREVIO WHERE AV_COD = '000010'", "1"}},
         0},
        {"S-2298",
         "000010",
         "",
         {{"FOLREINTEGRACAO",
           {{"R_EMP", "001"},
            {"R_COD", "000010"},
            {"R_REI", "2024-03-01"},
            {"R_ESOCIAL_STA", "0"}}}},
         {{"R_ESOCIAL_STA AS VALOR FROM FOLREINTEGRACAO WHERE R_COD = '000010'", "1"}},
         0},
        {"S-2299",
         "000010",
         "",
         {{"FOLRESCI",
           {{"RE_EMP", "001"},
            {"RE_FUN", "000010"},
            {"RE_AFA", "2024-03-31"},
            {"RE_ESOCIAL_STA", "0"}}}},
         {{"RE_ESOCIAL_STA AS VALOR FROM FOLRESCI WHERE RE_FUN = '000010'", "1"}},
         0},
        // Lawsuits are keyed by their lawsuit number, not by the process number of S-1070; the
        // receipt marks the claimant of the log row, the other claimant goes on its own.
        {"S-2500",
         "00012345620245020001",
         "000010",
         {{"FOLPROCE",
           {{"P_EMP", "001"},
            {"P_NUM", "PROC-A"},
            {"E_NUM", "00012345620245020001"},
            {"P_TIPO", "1"},
            {"P_CODIGO", "000010"},
            {"E_STA", "0"},
            {"E_STA2", "0"}}},
          {"FOLPROCE",
           {{"P_EMP", "001"},
            {"P_NUM", "PROC-C"},
            {"E_NUM", "00012345620245020001"},
            {"P_TIPO", "1"},
            {"P_CODIGO", "000020"},
            {"E_STA", "0"},
            {"E_STA2", "0"}}}},
         {{"E_STA AS VALOR FROM FOLPROCE WHERE P_NUM = 'PROC-A'", "1"},
          {"E_STA2 AS VALOR FROM FOLPROCE WHERE P_NUM = 'PROC-A'", "0"},
          {"E_STA AS VALOR FROM FOLPROCE WHERE P_NUM = 'PROC-C'", "0"}},
         1},
        {"S-2501",
         "00098765420245020001",
         "000010",
         {{"FOLPROCE",
           {{"P_EMP", "001"},
            {"P_NUM", "PROC-B"},
            {"E_NUM", "00098765420245020001"},
            {"P_TIPO", "1"},
            {"P_CODIGO", "000010"},
            {"E_STA", "0"},
            {"E_STA2", "0"}}}},
         {{"E_STA2 AS VALOR FROM FOLPROCE WHERE P_NUM = 'PROC-B'", "1"},
          {"E_STA AS VALOR FROM FOLPROCE WHERE P_NUM = 'PROC-B'", "0"}},
         0},
    };
    return cases;
}

// Gives each test its own ServiceFixture on the backend of the parameter, with one company and one
// worker already present. The helpers read back the two places where a receipt shows: the log row
// and the pending list.
class ReceiptsTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        // Has to come before the fixture is built, so that nothing is opened for a backend that
        // this run cannot use.
        REQUIRE_BACKEND(GetParam());
        fixture = std::make_unique<ServiceFixture>(GetParam());
        fixture->insert("CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA UM"}, {"E_ATIVA2", "S"}});
        // Worker 000010 starts with the flag at 1, as already sent. The S-2200 case therefore
        // brings its own worker, 000099, with the flag at 0.
        fixture->insert(
            "FOLFUNCI",
            {{"FP_EMP", "001"}, {"FP_COD", "000010"}, {"FP_NOM", "ANA"}, {"F_ESOCIAL_STA", "1"}});
    }

    // Counts the rows that the real pending list of company 001 shows for the key, which is
    // matched against the first column. Going through listPending checks that the flag written by
    // the receipt is the one the list filters on, not just that a column changed.
    std::size_t listedRows(const std::string& event, const std::string& key) {
        screens::PendingListInputs inputs;
        inputs.companyCode = "001";
        const auto rows = screens::listPending(fixture->session(), event, inputs).filledRows();
        return static_cast<std::size_t>(std::count_if(
            rows.begin(), rows.end(), [&](const auto& row) { return row[0] == key; }));
    }

    // Reads a single cell, so it suits tests where the event has one log row or where the rows are
    // expected to hold the same value.
    std::string loggedReceipt(const std::string& event) {
        return fixture->cell("PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = '" +
                             event + "'");
    }

    // Logs one accepted per-record batch of the event and returns the browser listing it.
    SentBatches loggedBatch(const std::string& event, const std::string& key, int worker) {
        // The event sent is an S-1010 whatever name is logged. The worker number varies the event
        // built, so batches of one test should use different numbers.
        const std::string protocol = fixture->send(TTipoEvento::teS1010, 1, {worker});
        fixture->log(ServiceFixture::loggedRow(event, key, protocol));
        return fixture->list(event);
    }

    std::unique_ptr<ServiceFixture> fixture;
};

// Puts the cases in one database and sends their batches before any is consulted, so each receipt
// has to find its own row among those of the other events. The checks follow the receipt from the
// browser to the log, the source flag and the pending list.
TEST_P(ReceiptsTest, EachReceiptMarksItsSourceRowAndTheRecordLeavesThePendingList) {
    const auto& cases = markingCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const MarkingCase& marking = cases[i];
        for (const SourceRow& source : marking.sources) fixture->insert(source.table, source.row);
        // The batch carries S-2200 events whatever the case is about; the event name in the log
        // row is what decides which table gets marked. The case index serves as the worker number
        // and keeps the batches distinct.
        const std::string protocol = fixture->send(TTipoEvento::teS2200, 2, {static_cast<int>(i)});
        fixture->log(
            ServiceFixture::loggedRow(marking.event, marking.key, protocol, marking.detail));
    }
    // One call is enough because the batches were sent above; from here on a consultation brings a
    // final answer.
    fixture->finishProcessing();

    for (const MarkingCase& marking : cases) {
        SCOPED_TRACE(marking.event);
        SentBatches batches = fixture->list(marking.event);
        // The prompt collects messages across searches, so without clearing it the second case
        // would see two closing messages.
        fixture->prompt.messages.clear();
        screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                                fixture->prompt);

        EXPECT_EQ(fixture->prompt.messages, std::vector<std::string>{"Fim da Busca."});
        // Each event name is logged once in this test, so its batch is row 0 of the browser.
        const std::string receipt = batches.row(0)[SentBatches::Receipt];
        EXPECT_FALSE(receipt.empty());
        EXPECT_EQ(loggedReceipt(marking.event), receipt);
        for (const FlagCheck& flag : marking.flags) {
            // The flags expected to stay 0 matter as much as the 1: they fail if the update
            // matches on the key alone and marks the neighbouring row as well.
            EXPECT_EQ(fixture->cell(flag.select), flag.expected) << flag.select;
        }
        EXPECT_EQ(listedRows(marking.event, marking.key), marking.stillListed);
    }
}

// Shows that the update filters by company. Each source row gets a twin that differs only in the
// company column, so an update that leaves out that condition would flag both.
TEST_P(ReceiptsTest, AReceiptMarksOnlyTheRowsOfTheBatchsCompany) {
    // Every source row of the cases again, as another company's row with the same key.
    std::vector<const MarkingCase*> shared;
    for (const MarkingCase& marking : markingCases()) {
        const screens::ReceiptMarking* rule = screens::receiptMarking(marking.event);
        // Some tables have no company column in their rule. Their rows cannot be told apart by
        // company, so those cases are left out here.
        if (rule->companyColumn.empty()) continue;
        for (const SourceRow& source : marking.sources) {
            fixture->insert(source.table, source.row);
            PayrollRow twin = source.row;
            // The column name comes from the marking rule, since it changes with the table, for
            // instance FP_EMP or RF_EMP. The other columns stay equal, key and date included.
            for (auto& [column, value] : twin) {
                if (column == rule->companyColumn) value = "002";
            }
            fixture->insert(source.table, twin);
        }
        const std::string protocol =
            fixture->send(TTipoEvento::teS2200, 2, {static_cast<int>(shared.size())});
        fixture->log(
            ServiceFixture::loggedRow(marking.event, marking.key, protocol, marking.detail));
        shared.push_back(&marking);
    }
    fixture->finishProcessing();

    for (const MarkingCase* marking : shared) {
        SCOPED_TRACE(marking->event);
        SentBatches batches = fixture->list(marking->event);
        screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                                fixture->prompt);
        const screens::ReceiptMarking* rule = screens::receiptMarking(marking->event);
        // Counts a company's rows whose flag is 1, using the table and columns of the rule. For
        // 001 it is enough that the count is not 0, since the number of rows marked per case is
        // checked in the previous test; for 002 it must be exactly 0.
        const auto flagged = [&](const char* company) {
            return fixture->cell("COUNT(*) AS VALOR FROM " + std::string(rule->table) + " WHERE " +
                                 std::string(rule->companyColumn) + " = '" + company + "' AND " +
                                 std::string(rule->flagColumn) + " = 1");
        };
        EXPECT_NE(flagged("001"), "0");
        EXPECT_EQ(flagged("002"), "0");
    }
}

// Runs the same search twice over one browser, before and after the service finishes. A batch in
// processing must leave no trace the first time and be picked up the second, while a row without
// protocol is passed over both times without ending the search.
TEST_P(ReceiptsTest, BatchesStillInProcessingOrNotTakenAreLeftForLater) {
    fixture->insert("FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}, {"E_ESOCIAL_STA", "0"}});
    fixture->insert("FOLEVENT", {{"E_COD", "002"}, {"E_DES", "FERIAS"}, {"E_ESOCIAL_STA", "0"}});
    // A batch the service did not take is logged without a protocol.
    fixture->log(ServiceFixture::loggedRow("S-1010", "001", ""));
    // The row without protocol was logged first, so it is row 0, and this batch is row 1.
    SentBatches batches = loggedBatch("S-1010", "002", 0);
    int consultations = 0;
    fixture->component().OnStatusChange = [&] {
        // Counts only changes to a busy status. The component goes busy once per consultation and
        // then back to idle, so counting every change would count each consultation twice.
        if (fixture->component().Status() != esocial::TStatusWebService::stIdle) ++consultations;
    };

    // Still processing: the search says it is not done.
    EXPECT_FALSE(screens::RecordReceipts(fixture->component(), fixture->session(), batches,
                                         fixture->inputs, fixture->prompt)
                     .complete());

    // Two rows are listed but one consultation is made: the row without protocol never reaches the
    // service.
    EXPECT_EQ(consultations, 1);
    // The closing message appears even though a batch is still pending. Only complete() on the
    // returned search tells the caller that there is more to fetch.
    EXPECT_EQ(fixture->prompt.messages, std::vector<std::string>{"Fim da Busca."});
    EXPECT_EQ(loggedReceipt("S-1010"), "");
    EXPECT_EQ(batches.row(1)[SentBatches::Receipt], "");
    EXPECT_EQ(listedRows("S-1010", "002"), 1U);

    fixture->finishProcessing();
    // The window is shown each batch before it is consulted: that row selected, no receipt yet.
    std::vector<std::pair<std::size_t, std::string>> shown;
    screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                            fixture->prompt, [&](const SentBatches& consulting) {
                                const std::size_t row = consulting.selectedRow();
                                shown.emplace_back(row, consulting.row(row)[SentBatches::Receipt]);
                            });
    // A single entry, for row 1, shows that the callback is not called for the skipped row. The
    // empty receipt shows that it runs before the answer is written into the browser.
    EXPECT_EQ(shown, (std::vector<std::pair<std::size_t, std::string>>{{1, ""}}));
    EXPECT_EQ(consultations, 2);
    EXPECT_FALSE(batches.row(1)[SentBatches::Receipt].empty());
    EXPECT_EQ(batches.row(0)[SentBatches::Receipt], "");
    EXPECT_EQ(listedRows("S-1010", "002"), 0U);
    EXPECT_EQ(listedRows("S-1010", "001"), 1U);
}

// One logged record may travel as several events in one batch. Its source row is flagged only if
// each event kept in the outbox has an accepted answer; a refusal or a missing answer leaves the
// flag at 0 and the log without receipt.
TEST_P(ReceiptsTest, ARecordOfSeveralEventsIsSentOnlyWhenTheServiceTookThemAll) {
    struct Case {
        const char* name;
        bool secondRefused;
        bool answerShort;  // the service answers for fewer events than were sent
        const char* flag;
        std::string_view state;
    };
    // The S-1200 events built below refer to rubrics, which are sent first so that the service
    // already holds them.
    fixture->history().representativeRubrics().send();
    const std::vector<Case> cases{
        {"every event taken", false, false, "1", payroll::outbox_state::received},
        {"one event refused", true, false, "0", payroll::outbox_state::refused},
        {"an event missing from the answer", false, true, "0", payroll::outbox_state::sent},
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string key = "00" + std::to_string(n + 1);
        fixture->insert("FOLEVENT", {{"E_COD", key}, {"E_DES", "RUBRICA"}, {"E_ESOCIAL_STA", "0"}});
        for (const int event : {0, 1}) {
            // Gives each case two workers of its own: case 0 uses 0 and 1, case 1 uses 2 and 3,
            // case 2 uses 4 and 5. No event repeats one from an earlier batch.
            test_support::addRepresentativeEvent(fixture->component(), TTipoEvento::teS1200,
                                                 static_cast<int>(2 * n) + event);
        }
        if (c.secondRefused) {
            auto& refused = fixture->component().Eventos().Periodicos.S1200[1];
            // A rectification must name a receipt that the service issued. This number was never
            // given out, so the service refuses the second event and accepts the first.
            refused.ideEvento.indRetif = esocial::TpIndRetif::ireRetificacao;
            refused.ideEvento.nrRecibo = "1.2.0000000000000000099";
        }
        payroll::OutboxBatch source;
        source.companyCode = "001";
        // The batch is filed as the S-1010 record of this key although it carries S-1200 events.
        // The receipt therefore marks FOLEVENT, while the number of events in the batch is free to
        // vary.
        source.event = "S-1010";
        source.code = key;
        source.group = 3;
        const std::string protocol = fixture->sendKept(source);
        if (c.answerShort) {
            // Adds a third event to the kept batch after it was sent. The service knows of two, so
            // its answer covers two of the three that the outbox expects, and the record must not
            // count as sent.
            fixture->session().runWrite([&](soci::session&) {
                payroll::Query(fixture->session(),
                               "INSERT INTO ESOCIAL_LOTE_EVENTO (LE_LOTE, LE_ORDEM, LE_ID, LE_FUN) "
                               "SELECT LO_NUM, 3, 'ID1999999999999992024031510000000001', '' "
                               "FROM ESOCIAL_LOTE WHERE LO_PROTOCOL = :protocol")
                    .bind(protocol)
                    .execute();
            });
        }
        fixture->finishProcessing();
        SentBatches batches = fixture->list("S-1010");
        const screens::ReceiptSearch search = screens::RecordReceipts(
            fixture->component(), fixture->session(), batches, fixture->inputs, fixture->prompt);

        // A refusal is a final answer, so that search is complete. Only the short answer leaves it
        // open, and the batch then stays in the sent state so that it can be consulted again.
        EXPECT_EQ(search.complete(), !c.answerShort);
        EXPECT_EQ(fixture->cell("E_ESOCIAL_STA AS VALOR FROM FOLEVENT WHERE E_COD = '" + key + "'"),
                  c.flag);
        // The receipt and the flag go together: the log holds a receipt exactly when the source
        // row is flagged 1.
        EXPECT_EQ(
            fixture
                ->cell("PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_COD = '" + key + "'")
                .empty(),
            std::string(c.flag) == "0");
        EXPECT_EQ(payroll::Outbox(fixture->session()).findByProtocol(protocol)->state, c.state);
    }
}

// A row with an empty key marks the end of the list, unlike a row with no protocol, which is
// merely skipped. Clearing the key of row 0 must keep the search from reaching row 1, although
// that batch is logged, processed and ready to give its receipt.
TEST_P(ReceiptsTest, TheSearchStopsAtTheFirstEmptyRow) {
    for (const auto& [key, worker] : {std::pair{"001", 0}, std::pair{"002", 1}}) {
        fixture->log(ServiceFixture::loggedRow("S-1010", key,
                                               fixture->send(TTipoEvento::teS1010, 1, {worker})));
    }
    fixture->finishProcessing();
    SentBatches batches = fixture->list("S-1010");
    batches.row(0)[SentBatches::Key].clear();
    int statusChanges = 0;
    fixture->component().OnStatusChange = [&] { ++statusChanges; };
    int shown = 0;

    screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                            fixture->prompt, [&](const SentBatches&) { ++shown; });

    // No status change at all means that the service was never called; the closing message is
    // still shown.
    EXPECT_EQ(statusChanges, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(fixture->prompt.messages, std::vector<std::string>{"Fim da Busca."});
    EXPECT_EQ(batches.row(1)[SentBatches::Receipt], "");
}

// The browser holds a copy of the log taken when it was listed, so a log row can vanish before its
// receipt arrives. The user is told which protocol was affected, the search goes on to its end,
// and neither the source flag nor the browser row changes.
TEST_P(ReceiptsTest, AReceiptForAProtocolTheLogDoesNotHoldChangesNothing) {
    fixture->insert("FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}, {"E_ESOCIAL_STA", "0"}});
    SentBatches batches = loggedBatch("S-1010", "001", 0);
    // Read before the log is emptied, because the expected message quotes it.
    const std::string protocol = batches.row(0)[SentBatches::Protocol];
    fixture->session().runWrite([&](soci::session&) {
        payroll::Query(fixture->session(), "DELETE FROM FOLESOCIAL_PROTOCOL").execute();
    });
    fixture->finishProcessing();

    screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                            fixture->prompt);

    EXPECT_EQ(fixture->prompt.messages,
              (std::vector<std::string>{"O protocolo " + protocol +
                                            " não consta dos envios registrados: o recibo não "
                                            "foi gravado.",
                                        "Fim da Busca."}));
    EXPECT_EQ(fixture->cell("E_ESOCIAL_STA AS VALOR FROM FOLEVENT"), "0");
    EXPECT_EQ(batches.row(0)[SentBatches::Receipt], "");
}

// Each batch is recorded on its own: an error in the second must not undo the first. The error
// takes the place of the closing message, so the user does not read the search as finished.
TEST_P(ReceiptsTest, AFailingUpdateIsShownAndEndsTheSearchKeepingWhatWasRecorded) {
    fixture->insert("FOLEVENT", {{"E_COD", "001"}, {"E_DES", "SALARIO"}, {"E_ESOCIAL_STA", "0"}});
    fixture->insert("FOLEVENT", {{"E_COD", "002"}, {"E_DES", "FERIAS"}, {"E_ESOCIAL_STA", "0"}});
    for (const auto& [key, worker] : {std::pair{"001", 0}, std::pair{"002", 1}}) {
        fixture->log(ServiceFixture::loggedRow("S-1010", key,
                                               fixture->send(TTipoEvento::teS1010, 1, {worker})));
    }
    SentBatches batches = fixture->list("S-1010");
    fixture->finishProcessing();
    // The rubric table goes away while the second batch is consulted.
    int statusChanges = 0;
    fixture->component().OnStatusChange = [&] {
        // A consultation changes the status twice, to busy and back to idle. Changes 1 and 2
        // belong to the first batch, so the third comes as the second consultation starts, when
        // the receipt of 001 is already stored and that of 002 is not.
        if (++statusChanges == 3) {
            fixture->session().runWrite([&](soci::session& sql) { sql << "DROP TABLE FOLEVENT"; });
        }
    };

    screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                            fixture->prompt);

    // Must be an assertion that stops the test, because the next line indexes the vector.
    ASSERT_EQ(fixture->prompt.messages.size(), 1U);
    EXPECT_NE(fixture->prompt.messages[0], "Fim da Busca.");
    EXPECT_FALSE(batches.row(0)[SentBatches::Receipt].empty());
    EXPECT_EQ(batches.row(1)[SentBatches::Receipt], "");
    EXPECT_EQ(fixture->cell("PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_COD = '001'"),
              batches.row(0)[SentBatches::Receipt]);
    // The flag update failed, and the log has no receipt for 002 either. The log never claims a
    // receipt whose source row could not be marked, so a later search can still pick the batch up.
    EXPECT_EQ(fixture->cell("PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_COD = '002'"),
              "");
}

// Shows the answer of a one-record batch before and after processing. This view only displays: the
// last check finds the log still without a receipt, which only RecordReceipts writes for such a
// batch.
TEST_P(ReceiptsTest, ThePerRecordResultShowsTheBatchAndEachEvent) {
    SentBatches batches = loggedBatch("S-1010", "001", 0);
    const std::string protocol = batches.row(0)[SentBatches::Protocol];

    const auto waiting = screens::ShowBatchResult(fixture->component(), fixture->session(), batches,
                                                  fixture->inputs);
    ASSERT_EQ(waiting.size(), 2U);
    EXPECT_EQ(waiting[0], "");
    // With start position 0, rfind matches only at the beginning, so this tests the prefix. The
    // text after code 101 comes from the service and is left unchecked.
    EXPECT_EQ(waiting[1].rfind("Código/Mensagem: 101  ", 0), 0U) << waiting[1];

    fixture->finishProcessing();
    const auto lines = screens::ShowBatchResult(fixture->component(), fixture->session(), batches,
                                                fixture->inputs);
    // The expected lines are built from the answer the component keeps from the last consultation,
    // so it has to be read after the call above.
    const auto& answer = fixture->component().WebServices().ConsultaLote.RetConsultaLote();
    ASSERT_EQ(answer.retornoEventos.size(), 1U);
    const auto& event = answer.retornoEventos[0];
    const auto& processed = event.processamento.dhProcessamento;
    // The text takes 19 characters, as in 15/03/2024 08:00:00, plus the terminator.
    char when[32];
    std::snprintf(when, sizeof when, "%02d/%02d/%04d %02d:%02d:%02d", processed.date.day,
                  processed.date.month, processed.date.year, processed.hour, processed.minute,
                  processed.second);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "",
                         "Código/Mensagem: 201  " + answer.status.descResposta,
                         "Empresa: " + answer.ideEmpregador.nrInsc,
                         "Protocolo de Envio: " + protocol,
                         " - resposta : 201  Sucesso.",
                         std::string(" - Data/hora do Processamento: ") + when,
                         "Recibo",
                         " - nrRecibo: " + event.recibo.nrRecibo,
                         " - hash....: " + event.recibo.hash,
                     }));
    // The expected lines quote these fields, so two empty values would match each other. These
    // checks make sure the comparison above had real content.
    EXPECT_FALSE(answer.ideEmpregador.nrInsc.empty());
    EXPECT_FALSE(event.recibo.nrRecibo.empty());
    EXPECT_EQ(fixture->cell("PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL"), "");
}

TEST_P(ReceiptsTest, ABatchLoggedWithoutProtocolShowsNothing) {
    fixture->log(ServiceFixture::loggedRow("S-1010", "001", ""));
    const SentBatches batches = fixture->list("S-1010");
    EXPECT_TRUE(
        screens::ShowBatchResult(fixture->component(), fixture->session(), batches, fixture->inputs)
            .empty());
}

// A block of remuneration events: the payroll rows of 03/2024 within its codes give the
// workers its events are paired with, in order.
class BlockReceiptsTest : public ReceiptsTest {
  protected:
    // Pays workers 000101, 000103, 000104 and 000105 in 03/2024 and gives 000102 a gross of 0. For
    // the block 000101 to 000104 that leaves three workers: 000102 is in range but unpaid, 000105
    // is paid but out of range.
    void SetUp() override {
        ReceiptsTest::SetUp();
        // A skip in the base SetUp ends only that function, not this one. Without this return the
        // lines below would use a fixture that was never created.
        if (IsSkipped()) return;
        fixture->history().representativeRubrics().send();
        fixture->insert("FOLCONDI", {{"C_CO", "01"}, {"C_AT", "0"}, {"C_ACIDENTE", "N"}});
        for (const auto& [code, gross] : {std::pair{"000101", "1000.00"},
                                          {"000102", "0"},
                                          {"000103", "2000.00"},
                                          {"000104", "3000.00"},
                                          {"000105", "4000.00"}}) {
            fixture->insert("FOLFUNCI", {{"FP_EMP", "001"}, {"FP_COD", code}, {"FP_NOM", code}});
            fixture->insert("FOLMOVIM", {{"F_EMP", "001"},
                                         {"F_COD", code},
                                         {"F_ANO", "2024"},
                                         {"F_MES", "03"},
                                         {"F_TPR", gross},
                                         {"F_TDE", "0"},
                                         {"F_CON", "01"}});
        }
    }

    // One batch for the three paid workers of the block 000101 to 000104, kept in the outbox as
    // the run keeps it; the second event rectifies a receipt the service never gave, and is
    // refused.
    SentBatches loggedBlock() {
        const std::vector<std::string> workers{"000101", "000103", "000104"};
        return sentBlock(workers);
    }

    // A block whose events were built, in this order, for the workers; returns the browser.
    SentBatches sentBlock(const std::vector<std::string>& workers) {
        for (std::size_t worker = 0; worker < workers.size(); ++worker) {
            esocial::TeSocialEvento& event = test_support::addRepresentativeEvent(
                fixture->component(), TTipoEvento::teS1200, static_cast<int>(worker));
            // Ties the event to its worker. The worker code need not follow the payroll order or
            // lie in the block's range, so this is what lets a receipt be traced back to its
            // worker.
            event.Origem = workers[worker];
            // Keeps the CPF that went into the body, to be compared later with the one the service
            // stored under the receipt.
            builtFor[workers[worker]] =
                std::get<std::string>(event.body().value("ideTrabalhador/cpfTrab"));
        }
        auto& refused = fixture->component().Eventos().Periodicos.S1200[1];
        refused.ideEvento.indRetif = esocial::TpIndRetif::ireRetificacao;
        refused.ideEvento.nrRecibo = "1.2.0000000000000000099";
        payroll::OutboxBatch source;
        source.companyCode = "001";
        source.event = "S-1200";
        source.code = "202403";
        source.logStatus = "M";
        source.block = 1;
        source.firstCode = "000101";
        source.lastCode = "000104";
        source.group = 3;
        fixture->sendKept(source);
        fixture->finishProcessing();
        return fixture->list("S-1200");
    }

    // The worker's CPF the service took the event of the receipt for, from its own records.
    std::string receivedFor(const std::string& receipt) {
        soci::session state(soci::sqlite3, fixture->serviceState().string());
        std::string cpf;
        state << "SELECT cpf_trabalhador FROM eventos WHERE recibo = :recibo", soci::use(receipt),
            soci::into(cpf);
        return cpf;
    }

    std::map<std::string, std::string> builtFor;  // worker -> the CPF of the event built for it

    // Gives each stored receipt as "000101 <receipt>", ordered by worker. Callers split the text
    // by position: six characters of code, one space, then the receipt. A worker stored twice
    // would show up twice.
    std::vector<std::string> workerReceipts() {
        std::vector<std::string> rows;
        for (const auto& row :
             payroll::Query(fixture->session(),
                            "SELECT PD_FUN, PD_RECIBO FROM FOLESOCIAL_PROTOCOL_DET ORDER BY PD_FUN")
                 .records()) {
            rows.push_back(row.text("PD_FUN") + " " + row.text("PD_RECIBO"));
        }
        return rows;
    }

    static std::string shownMoment(const esocial::DateTime& moment) {
        char text[32];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", moment.date.day,
                      moment.date.month, moment.date.year, moment.hour, moment.minute,
                      moment.second);
        return text;
    }

    // The lines of one worker's event of the answer.
    static std::vector<std::string> workerLines(const esocial::TRetEventosCollectionItem& event,
                                                const std::string& worker) {
        std::vector<std::string> lines{
            std::string(123, '-'), "FUNCIONÁRIO: " + worker,
            "  Resposta: " + std::to_string(event.processamento.cdResposta) + "  " +
                event.processamento.descResposta,
            "  Data/hora do Processamento: " + shownMoment(event.processamento.dhProcessamento)};
        if (!event.processamento.ocorrencias.empty()) {
            lines.push_back("  Ocorrencias do Processamento");
            for (const auto& occurrence : event.processamento.ocorrencias) {
                lines.push_back("    Código/Descrição: " + std::to_string(occurrence.codigo) + " " +
                                occurrence.descricao);
                lines.push_back("    TipoLocalização: " + std::to_string(occurrence.tipo) + " " +
                                occurrence.localizacao);
            }
        }
        for (const auto& totalizer : event.tot) {
            lines.push_back("  Tipo: " + totalizer.tipo);
            lines.push_back("    Id...........: " + totalizer.evento->evento().Id);
            lines.push_back("    nrRecArqBase.: " + event.recibo.nrRecibo);
        }
        lines.insert(lines.end(), {"  RECIBO", "    nrRecibo: " + event.recibo.nrRecibo,
                                   "    hash....: " + event.recibo.hash});
        return lines;
    }
};

// Unlike the one-record view, showing a block also stores the receipts of its workers. The batch
// is shown twice to prove that the second time neither changes the text nor adds rows, and then
// once more with only the refused events.
TEST_P(BlockReceiptsTest, TheResultPairsEachEventWithItsWorkerAndKeepsTheirReceiptsOnce) {
    const SentBatches batches = loggedBlock();

    const auto lines = screens::ShowBatchResult(fixture->component(), fixture->session(), batches,
                                                fixture->inputs);

    const auto& answer = fixture->component().WebServices().ConsultaLote.RetConsultaLote();
    ASSERT_EQ(answer.retornoEventos.size(), 3U);
    const auto& events = answer.retornoEventos;
    // The second event was refused, so worker 000103 has a section in the text but no stored
    // receipt.
    EXPECT_EQ(events[1].processamento.cdResposta, 401);
    ASSERT_EQ(events[0].tot.size(), 1U);
    std::vector<std::string> expected{
        "Código/Mensagem: 201  " + answer.status.descResposta,
        "Empresa: " + answer.ideEmpregador.nrInsc,
        "Protocolo de Envio: " + batches.row(0)[SentBatches::Protocol]};
    for (const auto& [index, worker] :
         {std::pair{0, "000101"}, std::pair{1, "000103"}, std::pair{2, "000104"}}) {
        const auto section = workerLines(events[static_cast<std::size_t>(index)], worker);
        expected.insert(expected.end(), section.begin(), section.end());
    }
    EXPECT_EQ(lines, expected);
    const std::vector<std::string> kept{"000101 " + events[0].recibo.nrRecibo,
                                        "000104 " + events[2].recibo.nrRecibo};
    EXPECT_EQ(workerReceipts(), kept);
    // A consultation replaces the answer read: what the rejected worker shows, kept now.
    std::vector<std::string> onlyRejected(expected.begin(), expected.begin() + 3);
    const auto section = workerLines(events[1], "000103");
    onlyRejected.insert(onlyRejected.end(), section.begin(), section.end());

    EXPECT_EQ(screens::ShowBatchResult(fixture->component(), fixture->session(), batches,
                                       fixture->inputs),
              expected);
    // Still two rows after the second showing: a receipt already stored is not inserted again.
    EXPECT_EQ(workerReceipts(), kept);

    fixture->inputs.onlyRejected = true;
    const auto rejected = screens::ShowBatchResult(fixture->component(), fixture->session(),
                                                   batches, fixture->inputs);
    EXPECT_EQ(rejected, onlyRejected);
}

// The log has room for one receipt per batch, so a block leaves its last one there and the rest in
// the table by worker.
TEST_P(BlockReceiptsTest, RecordingKeepsEachWorkersReceiptAndTheLastOneInTheLog) {
    SentBatches batches = loggedBlock();

    screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                            fixture->prompt);

    const auto& events =
        fixture->component().WebServices().ConsultaLote.RetConsultaLote().retornoEventos;
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(fixture->prompt.messages, std::vector<std::string>{"Fim da Busca."});
    // The refused event in the middle does not hold back the batch's receipt, in contrast to a
    // single record made of several events, where one refusal leaves the log empty.
    EXPECT_EQ(loggedReceipt("S-1200"), events[2].recibo.nrRecibo);
    EXPECT_EQ(batches.row(0)[SentBatches::Receipt], events[2].recibo.nrRecibo);
    EXPECT_EQ(workerReceipts(), (std::vector<std::string>{"000101 " + events[0].recibo.nrRecibo,
                                                          "000104 " + events[2].recibo.nrRecibo}));
}

// Guards against working out the workers from the payroll when the answer comes. After the changes
// below, the paid workers in range are 000102, 000103 and 000104, none of them in the position of
// the event sent, so pairing by position would hand receipts to the wrong people.
TEST_P(BlockReceiptsTest, EachReceiptGoesToTheWorkerItsEventWasBuiltForWhateverThePayrollSaysNow) {
    // Built out of code order, for a partner beside two employees; between the send and the
    // consultation the payroll of the first worker is gone and a new worker appears in range.
    SentBatches batches = sentBlock({"000104", "000201", "000101"});
    payroll::Query(fixture->session(), "DELETE FROM FOLMOVIM WHERE F_COD = '000101'").execute();
    payroll::Query(fixture->session(), "UPDATE FOLMOVIM SET F_TPR = 10 WHERE F_COD = '000102'")
        .execute();

    screens::RecordReceipts(fixture->component(), fixture->session(), batches, fixture->inputs,
                            fixture->prompt);

    std::map<std::string, std::string> receiptOf;
    for (const std::string& row : workerReceipts()) {
        // Splits "000104 <receipt>" at the space in position 6.
        receiptOf[row.substr(0, 6)] = row.substr(7);
    }
    // The partner's event was refused: no receipt goes to anyone in its place.
    ASSERT_EQ(receiptOf.size(), 2U);
    for (const char* worker : {"000104", "000101"}) {
        SCOPED_TRACE(worker);
        ASSERT_TRUE(receiptOf.count(worker));
        // Follows the receipt back through the service: the CPF it was issued for must be the one
        // put into this worker's event.
        EXPECT_EQ(receivedFor(receiptOf[worker]), builtFor[worker]);
    }
}

// A derived fixture is a suite of its own to GoogleTest and needs its own instantiation. It runs
// only the tests declared with its name, not those of ReceiptsTest a second time.
INSTANTIATE_TEST_SUITE_P(Backends, BlockReceiptsTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

// Runs each test once per backend, with the backend's name as suffix so that a failure shows which
// database it came from.
INSTANTIATE_TEST_SUITE_P(Backends, ReceiptsTest,
                         testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
