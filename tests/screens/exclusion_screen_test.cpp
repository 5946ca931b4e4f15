// The S-3000 exclusion screen against the local eSocial service: the sends it lists, the
// selection line and the interactive group, each exclusion sent through the outbox and logged,
// and what an accepted exclusion gives back to the pending lists once its receipt is recorded.

#include "screens/exclusion_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "esocial/model/date_time.h"
#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/pending_list.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"
#include "service_fixture.h"
#include "support/representative_events.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using screens::ExclusionScreen;
using screens::RunMode;
using test_support::ServiceFixture;

// Gives the local date with the time fields at zero. std::tm counts years from 1900 and months
// from 0, so both are shifted. The tests that really send rely on this day to find their own
// batches again.
std::tm today() {
    const esocial::Date date = esocial::localNow().date;
    std::tm day{};
    day.tm_year = date.year - 1900;
    day.tm_mon = date.month - 1;
    day.tm_mday = date.day;
    return day;
}

// Takes the month as people write it: day(2024, 2, 1) stores year 124 and month 1. The weekday and
// day of the year are left at 0.
std::tm day(int year, int month, int dayOfMonth) {
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = dayOfMonth;
    return moment;
}

// A worker of company "001" who is the representative worker of the index.
test_support::RepresentativeWorker insertPerson(ServiceFixture& fixture, int index) {
    // The same index must be used when an event is added for this worker, so that the database row
    // and the event carry the same code and CPF.
    const auto person = test_support::representativeWorker(index);
    // The flag starts at "0". It reads "1" once the admission's receipt is recorded, and an
    // accepted exclusion has to bring it back to "0".
    fixture.insert("FOLFUNCI", {{"FP_EMP", "001"},
                                {"FP_COD", person.matricula},
                                {"FP_NOM", person.name},
                                {"FP_CIC", person.cpf},
                                {"FP_PIS", person.nis},
                                {"F_ESOCIAL_STA", "0"}});
    return person;
}

class ExclusionScreenTest : public testing::TestWithParam<test_support::Backend> {
  protected:
    void SetUp() override {
        REQUIRE_BACKEND(GetParam());
        fixture = std::make_unique<ServiceFixture>(GetParam());
    }

    ExclusionScreen& screen(RunMode mode) {
        // Replaces the screen of an earlier call, so a reference kept from that call is no longer
        // valid. The fixture, with its session and prompt, stays the same, and logged rows and
        // messages carry over.
        screen_ = std::make_unique<ExclusionScreen>(fixture->component(), fixture->session(),
                                                    fixture->prompt, fixture->context,
                                                    screens::RunSettings{mode, 2, 0ms});
        // The list starts from today. Tests whose log rows are dated 2024 must call changeSince to
        // see them, while tests that send during the run need not.
        screen_->open(today());
        return *screen_;
    }

    // "Buscar Recibo de Entrega" over the event's sends of today.
    void recordReceipts(const std::string& event) {
        // Finds the batches by company, event and day, then fetches their receipts. Callers run
        // finishProcessing first, so that the service has an answer to give.
        screens::SentBatches sent =
            screens::ListSentBatches(fixture->session(), {"001", event, today()});
        screens::RecordReceipts(fixture->component(), fixture->session(), sent, fixture->inputs,
                                fixture->prompt);
    }

    // The S-3000 log rows: worker, PR_COD_I, PR_COD_F, status and whether a protocol is held.
    std::vector<std::string> exclusionRows() {
        // An ordinary row reads "000100 S-2200 S-2200 0": the worker, the excluded event twice,
        // then the status. The suffix for a missing protocol makes the comparison fail if a send
        // was logged without one. Sorting by worker keeps the expected order fixed.
        std::vector<std::string> rows;
        for (const auto& row : payroll::Query(fixture->session(),
                                              "SELECT PR_COD, PR_COD_I, PR_COD_F, PR_STATUS, "
                                              "PR_PROTOCOL FROM FOLESOCIAL_PROTOCOL WHERE PR_REG "
                                              "= 'S-3000' ORDER BY PR_COD")
                                   .records()) {
            rows.push_back(row.text("PR_COD") + " " + row.text("PR_COD_I") + " " +
                           row.text("PR_COD_F") + " " + row.text("PR_STATUS") +
                           (row.text("PR_PROTOCOL").empty() ? " sem protocolo" : ""));
        }
        return rows;
    }

    // An admission of the worker the service took and whose receipt is recorded.
    void admitted(const test_support::RepresentativeWorker& person, int index) {
        // The event is put in the component first, and the batch below then describes it for the
        // log. Sending, processing and fetching the receipt must follow in that order, since each
        // step works on what the one before left.
        test_support::addRepresentativeEvent(fixture->component(), esocial::TTipoEvento::teS2200,
                                             index);
        payroll::OutboxBatch source;
        source.companyCode = "001";
        source.event = "S-2200";
        source.code = person.matricula;
        // The same group that sendGroup gives for S-2200; S-1200 needs 3 instead.
        source.group = 2;
        fixture->sendKept(source);
        fixture->finishProcessing();
        recordReceipts("S-2200");
    }

    std::string admissionFlag(const std::string& worker) {
        return fixture->cell("F_ESOCIAL_STA AS VALOR FROM FOLFUNCI WHERE FP_COD = '" + worker +
                             "'");
    }

    // Declared before the screen so that it is destroyed after it: the screen is built on the
    // fixture's component, session, prompt and context.
    std::unique_ptr<ServiceFixture> fixture;
    std::unique_ptr<ExclusionScreen> screen_;
};

TEST_P(ExclusionScreenTest, ListsTheSendsWithAReceiptSinceTheDayAndABlankRowChoosesNothing) {
    const auto person = insertPerson(*fixture, 0);
    // Three sends are logged: this one with a receipt, one without, and one with a receipt but
    // dated January. Just the first may be listed, so both the receipt and the day are put to the
    // test.
    auto receipted = ServiceFixture::loggedRow("S-2200", person.matricula, "1.2.202403.1");
    receipted.receipt = "1.1.0000000000000000001";
    fixture->log(receipted);
    fixture->log(ServiceFixture::loggedRow("S-2200", "000777", "1.2.202403.2"));
    auto older = ServiceFixture::loggedRow("S-2200", "000778", "1.2.202401.3");
    older.sentAt = day(2024, 1, 10);
    older.receipt = "1.1.0000000000000000002";
    fixture->log(older);

    ExclusionScreen& exclusion = screen(RunMode::Send);
    // The day comes before the event here. 1 February lets the send of 15 March through and drops
    // the one of 10 January.
    exclusion.changeSince(day(2024, 2, 1));
    exclusion.chooseEvent("S-2200");
    EXPECT_EQ(exclusion.description(), "Admissão / Ingresso de Trabalhador");
    const auto rows = exclusion.list.filledRows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0][screens::ExclusionList::Key], person.matricula);
    EXPECT_EQ(rows[0][screens::ExclusionList::Text], person.name);
    EXPECT_EQ(rows[0][screens::ExclusionList::SentAt], "15/03/2024 10:00:00");
    EXPECT_EQ(rows[0][screens::ExclusionList::Receipt], "1.1.0000000000000000001");
    EXPECT_EQ(rows[0][screens::ExclusionList::Mark], "0");
    // A send for a single worker fills the selection line at once and enables the action, with no
    // worker left to pick.
    exclusion.chooseRow(0);
    EXPECT_EQ(exclusion.selection.workers, std::vector<std::string>{person.matricula});
    EXPECT_EQ(exclusion.selection.receipt, "1.1.0000000000000000001");
    EXPECT_TRUE(exclusion.actionEnabled);

    // Nothing since a later day: a click on the blank row leaves the line empty.
    exclusion.changeSince(day(2024, 4, 1));
    // The event was not chosen again, so changing the day must itself reload the list.
    EXPECT_TRUE(exclusion.list.filledRows().empty());
    exclusion.chooseRow(0);
    EXPECT_FALSE(exclusion.selection.rowChosen());
    EXPECT_FALSE(exclusion.actionEnabled);
    // A disabled action can still be called from code; run then answers with a message instead of
    // sending.
    exclusion.run();
    EXPECT_EQ(fixture->prompt.messages.back(), "Indique o Funcionário a Excluir.");
}

TEST_P(ExclusionScreenTest, ExcludeIsEnabledOnlyWithAReceiptOf23CharactersACpfAndARowChosen) {
    const auto person = insertPerson(*fixture, 0);
    auto receipted = ServiceFixture::loggedRow("S-2299", person.matricula, "1.2.202403.1");
    receipted.receipt = "1.1.0000000000000000001";
    fixture->log(receipted);
    struct Case {
        const char* name;
        std::string receipt;
        std::string cpf;
        bool rowChosen;
        bool enabled;
    };
    // "1.1." and nineteen digits make 23 characters. It differs from the logged receipt, which
    // ends in 1, so the button depends on the length typed and not on a match with the chosen row.
    const std::string receipt23 = "1.1.0000000000000000009";
    // The second case satisfies all three conditions and is the one that enables the button; the
    // others each break one of them.
    const std::vector<Case> cases{
        {"22 caracteres", receipt23.substr(0, 22), person.cpf, true, false},
        {"23 caracteres", receipt23, person.cpf, true, true},
        {"sem cpf", receipt23, "", true, false},
        {"cpf de ninguém", receipt23, "99999999999", true, false},
        {"sem linha escolhida", receipt23, person.cpf, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, so no row, CPF or receipt is left from the one before.
        ExclusionScreen& exclusion = screen(RunMode::Send);
        exclusion.changeSince(day(2024, 1, 1));
        exclusion.chooseEvent("S-2299");
        if (c.rowChosen) exclusion.chooseRow(0);
        exclusion.leaveCpf(c.cpf);
        exclusion.typeReceipt(c.receipt);
        EXPECT_EQ(exclusion.canExclude(), c.enabled);
    }
    // The prompt is shared by all five cases, so this one message comes from the CPF that belongs
    // to nobody. An empty CPF disables the button without a word.
    EXPECT_EQ(fixture->prompt.messages, std::vector<std::string>{"Funcionario não existe."});
}

TEST_P(ExclusionScreenTest, TheInteractiveExclusionInGenerateOnlyModeWritesFilesAndSendsNothing) {
    const auto person = insertPerson(*fixture, 0);
    auto receipted = ServiceFixture::loggedRow("S-2200", person.matricula, "1.2.202403.1");
    receipted.receipt = "1.1.0000000000000000001";
    fixture->log(receipted);
    // Read from the component's settings, because the generated XML is looked for wherever they
    // point.
    const fs::path folder = fixture->component().Configuracoes.Arquivos.PathSalvar.get();

    ExclusionScreen& exclusion = screen(RunMode::Generate);
    EXPECT_EQ(exclusion.actionCaption(), "Gerar Agora");
    exclusion.changeSince(day(2024, 1, 1));
    exclusion.chooseEvent("S-2200");
    exclusion.chooseRow(0);
    exclusion.leaveCpf(person.cpf);
    exclusion.typeReceipt("1.1.0000000000000000001");
    ASSERT_TRUE(exclusion.canExclude());
    const screens::RunOutcome outcome = exclusion.exclude();

    // Success does not imply a send: the run succeeds with a count of 0. The empty envelope, log
    // and outbox below confirm that nothing went out or was kept for sending.
    EXPECT_TRUE(outcome.succeeded()) << outcome.error;
    EXPECT_EQ(outcome.batchesSent, 0U);
    EXPECT_EQ(fixture->prompt.messages.back(), "XML Gerado com Sucesso!");
    EXPECT_TRUE(fixture->component().WebServices().EnvioLote.TextoEnvelope.empty());
    EXPECT_TRUE(exclusionRows().empty());
    EXPECT_TRUE(payroll::Outbox(fixture->session()).summaries("001").empty());
    std::vector<std::string> documents;
    // The search goes into subfolders and takes XML files alone, so the test does not depend on
    // how the folder is laid out.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") continue;
        std::ifstream file(entry.path());
        documents.emplace_back(std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>());
    }
    ASSERT_EQ(documents.size(), 1U);
    // Inside the exclusion, tpEvento names the event being excluded, not S-3000 itself. The
    // receipt and CPF must be those given in the interactive group.
    EXPECT_EQ(test_support::elementText(documents[0], "tpEvento"), "S-2200");
    EXPECT_EQ(test_support::elementText(documents[0], "nrRecEvt"), "1.1.0000000000000000001");
    EXPECT_EQ(test_support::elementText(documents[0], "cpfTrab"), person.cpf);
}

TEST_P(ExclusionScreenTest, AnAcceptedExclusionOfAnAdmissionMakesTheWorkerPendingAgain) {
    // By the list and by the interactive group: each is logged, its receipt fetched, and the
    // admission it excluded is to send again, its log row kept with its receipt.
    const std::vector<bool> interactively{false, true};
    // Both passes use one database, so the second sees what the first left behind. That is why
    // rows are found by worker or by receipt and not by position.
    for (std::size_t index = 0; index < interactively.size(); ++index) {
        SCOPED_TRACE(interactively[index] ? "interativa" : "pela lista");
        const auto person = insertPerson(*fixture, static_cast<int>(index));
        admitted(person, static_cast<int>(index));
        ASSERT_EQ(admissionFlag(person.matricula), "1");
        // Read before the exclusion and used twice: typed into the interactive group, and later to
        // find the admission's log row again.
        const std::string admission = fixture->cell(
            "PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = 'S-2200' "
            "AND PR_COD = '" +
            person.matricula + "'");
        ASSERT_FALSE(admission.empty());

        ExclusionScreen& exclusion = screen(RunMode::Send);
        EXPECT_EQ(exclusion.actionCaption(), "Enviar Agora");
        exclusion.chooseEvent("S-2200");
        const auto rows = exclusion.list.filledRows();
        // More than one row may be listed by the second pass, so the worker's own row is searched
        // for and its distance from the start becomes the row number.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& listed) {
            return listed[screens::ExclusionList::Key] == person.matricula;
        });
        ASSERT_NE(row, rows.end());
        exclusion.chooseRow(static_cast<std::size_t>(row - rows.begin()));
        // Drops the messages of the admission steps; the comparison after the run expects exactly
        // one.
        fixture->prompt.messages.clear();
        screens::RunOutcome outcome;
        if (interactively[index]) {
            // This path goes through the typed CPF and receipt and calls exclude; the other sends
            // the selection line with run. Both must end in the same state.
            exclusion.leaveCpf(person.cpf);
            exclusion.typeReceipt(admission);
            outcome = exclusion.exclude();
        } else {
            outcome = exclusion.run();
        }
        EXPECT_TRUE(outcome.succeeded()) << outcome.error;
        EXPECT_EQ(outcome.batchesSent, 1U);
        EXPECT_FALSE(exclusion.lastProtocol.empty());
        EXPECT_EQ(fixture->prompt.messages, std::vector<std::string>{"Fim da transmissão"});

        // Sending gives no more than a protocol. The admission is released once the exclusion has
        // been processed and its own receipt recorded.
        fixture->finishProcessing();
        recordReceipts("S-3000");
        EXPECT_FALSE(fixture
                         ->cell("PR_RECIBO AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = "
                                "'S-3000' AND PR_COD = '" +
                                person.matricula + "'")
                         .empty());
        EXPECT_EQ(admissionFlag(person.matricula), "0");
        // The row is looked up by its receipt, so finding "E" shows both that the status changed
        // and that the receipt was kept.
        EXPECT_EQ(fixture->cell("PR_STATUS AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = "
                                "'S-2200' AND PR_RECIBO = '" +
                                admission + "'"),
                  "E");
        screens::PendingListInputs inputs;
        inputs.companyCode = "001";
        const screens::PendingList pending =
            screens::listPending(fixture->session(), "S-2200", inputs);
        const auto again = pending.filledRows();
        const auto listed = std::find_if(again.begin(), again.end(), [&](const auto& pendingRow) {
            return pendingRow[screens::RecordGrid::Key] == person.matricula;
        });
        ASSERT_NE(listed, again.end());
        // The log still holds the old receipt, yet the pending list must show none, or the worker
        // would look as if already sent.
        EXPECT_EQ((*listed)[screens::RecordGrid::Receipt], "");
    }
    // Checked after both passes: one row for each way of excluding, with the protocol held in
    // both.
    EXPECT_EQ(exclusionRows(),
              (std::vector<std::string>{"000100 S-2200 S-2200 0", "000101 S-2200 S-2200 0"}));
}

TEST_P(ExclusionScreenTest, EveryWorkerOfARemunerationBlockGoesAloneAndIsOfferedAgainAfterward) {
    constexpr int workers = 3;
    fixture->history().representativeRubrics().send();
    fixture->insert("CTBEMPR2", {{"E_CO", "001"}, {"E_NO", "EMPRESA"}, {"E_ATIVA2", "S"}});
    fixture->insert("FOLCONDI", {{"C_CO", "01"}, {"C_DE", "TRABALHANDO"}, {"C_AT", "0"}});
    std::vector<std::string> codes;
    for (int index = 0; index < workers; ++index) {
        const auto person = insertPerson(*fixture, index);
        codes.push_back(person.matricula);
        // The month is written in three ways in this test: year and month apart here, "202403" as
        // the batch code, and "03/2024" for the pending list. They must name the same month, or
        // the workers are not offered at the end.
        fixture->insert("FOLMOVIM", {{"F_EMP", "001"},
                                     {"F_ANO", "2024"},
                                     {"F_MES", "03"},
                                     {"F_COD", person.matricula},
                                     {"F_TPR", "2000"},
                                     {"F_TDE", "0"},
                                     {"F_CON", "01"}});
        // The event carries the worker's code as its origin, which ties each of the three events
        // in the shared batch to its worker.
        test_support::addRepresentativeEvent(fixture->component(), esocial::TTipoEvento::teS1200,
                                             index)
            .Origem = person.matricula;
    }
    payroll::OutboxBatch block;
    block.companyCode = "001";
    block.event = "S-1200";
    // For a block the code is the month, not a worker; the workers are given by the first and last
    // codes further down.
    block.code = "202403";
    block.logStatus = "M";
    block.block = 1;
    block.firstCode = codes.front();
    block.lastCode = codes.back();
    block.group = 3;
    fixture->sendKept(block);
    fixture->finishProcessing();
    recordReceipts("S-1200");
    // One batch was sent, but its receipts are kept per worker, so the detail table has three
    // rows.
    ASSERT_EQ(fixture->cell("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL_DET"),
              std::to_string(workers));

    ExclusionScreen& exclusion = screen(RunMode::Send);
    exclusion.chooseEvent("S-1200");
    // Three workers appear as a single list row, because the log holds the block and not its
    // members.
    ASSERT_EQ(exclusion.list.filledRows().size(), 1U);
    EXPECT_EQ(exclusion.list.row(0)[screens::ExclusionList::Text],
              " 1) " + codes.front() + " a " + codes.back());
    exclusion.chooseRow(0);
    std::vector<std::string> box{"<todos>"};
    box.insert(box.end(), codes.begin(), codes.end());
    EXPECT_EQ(exclusion.selection.workers, box);
    EXPECT_TRUE(exclusion.selection.workerBoxEnabled);
    EXPECT_FALSE(exclusion.actionEnabled);
    exclusion.chooseWorker(0);
    ASSERT_TRUE(exclusion.actionEnabled);
    fixture->prompt.messages.clear();
    const screens::RunOutcome outcome = exclusion.run();
    EXPECT_TRUE(outcome.succeeded()) << outcome.error;
    // The block went out as one batch, but its exclusion makes three, each with its own worker,
    // protocol and log row.
    EXPECT_EQ(outcome.batchesSent, static_cast<std::size_t>(workers));
    std::vector<std::string> logged;
    for (const std::string& code : codes) logged.push_back(code + " S-1200 S-1200 0");
    EXPECT_EQ(exclusionRows(), logged);

    // Each exclusion's receipt releases its worker: the month's list offers them again.
    fixture->finishProcessing();
    recordReceipts("S-3000");
    // Recording the exclusion receipts removes the detail rows, from three down to 0, which frees
    // the workers for the month's list.
    EXPECT_EQ(fixture->cell("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL_DET"), "0");
    EXPECT_EQ(fixture->cell("COUNT(*) AS VALOR FROM FOLESOCIAL_PROTOCOL WHERE PR_REG = 'S-3000' "
                            "AND PR_RECIBO IS NOT NULL"),
              std::to_string(workers));
    screens::PendingListInputs inputs;
    inputs.companyCode = "001";
    inputs.competence = "03/2024";
    const screens::PendingList month = screens::listPending(fixture->session(), "S-1200", inputs);
    // All three are back, and their receipts must be blank although the block was once accepted.
    ASSERT_EQ(month.filledRows().size(), static_cast<std::size_t>(workers));
    for (const auto& row : month.filledRows()) {
        EXPECT_EQ(row[screens::RecordGrid::Receipt], "") << row[screens::RecordGrid::Key];
    }
}

// Runs each test once per backend. The names become part of the test names, so GoogleTest needs
// them to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ExclusionScreenTest,
                         testing::ValuesIn(test_support::allBackends()),
                         [](const auto& info) { return test_support::backendName(info.param); });

}  // namespace
