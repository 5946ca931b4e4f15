/*
 * Checks the browser of sent batches against a local service that has already processed two
 * rubrics. The fixture sends them, keeps the rows of that run for comparison and opens the panel
 * for their event. The receipt search and the double click run on the worker, so the tests wait
 * for it before they read the grid, the answer or the database. A send without a receipt, stored
 * directly in the log, then shows what may be deleted and how sorting treats whole rows.
 */
#include "app/sent_batches_panel.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QHeaderView>
#include <QTest>
#include <ctime>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "payroll/records.h"
#include "screens/protocol_log.h"
#include "service_window.h"

namespace {

using screens::RecordGrid;

// The browser laid over a started window whose two pending rubrics went to the local service
// in a run of their own, each in a batch; the service has processed them.
class SentBatchesPanelTest : public testing::Test {
  protected:
    void SetUp() override {
        sent = service.sendPendingRubrics().filledRows();
        panel = service.window().tela3_envios;
        // Chosen before the click, so that the panel already lists this event when it opens.
        panel->con_eve->setCurrentText("S-1010");
        service.window().btnEnvios->click();
        ASSERT_EQ(service.window().openPanel(), panel);
    }

    // A cell as the grid shows it.
    std::string shown(int row, RecordGrid::Column column) const {
        // Reads the model, so it does not matter whether the cell is scrolled into view. A line
        // below the last send reads as an empty string, which the tests use to find the end of the
        // list.
        return panel->consulta->model()->index(row, column).data().toString().toStdString();
    }

    void fetchReceipts() {
        QTest::mouseClick(panel->buscar_recibo, Qt::LeftButton);
        ASSERT_TRUE(panel->working());
        ASSERT_TRUE(service.waitForWorker());
        ASSERT_EQ(service.fixture.prompt.messages, std::vector<std::string>{"Fim da Busca."});
        // Emptied so that a test can later check that nothing more was told to the clerk.
        service.fixture.prompt.messages.clear();
    }

    std::string rubricsMarkedAsSent() {
        // Uses a session of its own, so it reads what was really stored and not what the window
        // holds.
        payroll::PayrollSession session = service.fixture.database().connect();
        return payroll::Query(session,
                              "SELECT COUNT(*) AS VALOR FROM FOLEVENT WHERE E_ESOCIAL_STA = 1")
            .first()
            ->text("VALOR");
    }

    app_test::ServiceWindow service;
    std::vector<RecordGrid::Row> sent;       // the run's list
    // Belongs to the window, so it must not be deleted here or used after the service is gone.
    app::SentBatchesPanel* panel = nullptr;  // the window's, once laid over it
};

TEST_F(SentBatchesPanelTest, ListsTheRunsBatchesAndTheReceiptSearchFillsTheirReceipts) {
    const std::string today = QDate::currentDate().toString("dd/MM/yyyy").toStdString();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(shown(row, RecordGrid::Key), sent.at(row)[RecordGrid::Key]);
        EXPECT_EQ(shown(row, RecordGrid::Protocol), sent.at(row)[RecordGrid::Protocol]);
        // The date as dd/MM/yyyy takes 10 characters. The time after it is left out because the
        // test cannot know it.
        EXPECT_EQ(shown(row, RecordGrid::SentAt).substr(0, 10), today);
        EXPECT_EQ(shown(row, RecordGrid::Receipt), "");
    }
    // The third line is empty, so the run gave exactly two batches.
    EXPECT_EQ(shown(2, RecordGrid::Key), "");
    EXPECT_EQ(panel->titulo->text(), "Consulta Envios");
    EXPECT_TRUE(panel->buscar_recibo->isEnabled());
    EXPECT_FALSE(service.window().pgcEventos->counterLabel("sta_1010")->isHidden());

    fetchReceipts();

    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(shown(row, RecordGrid::Receipt).empty());
    }
    // Two different receipts show that the answer for one batch was not written to both rows.
    EXPECT_NE(shown(0, RecordGrid::Receipt), shown(1, RecordGrid::Receipt));
    EXPECT_EQ(rubricsMarkedAsSent(), "2");
    EXPECT_TRUE(service.window().pgcEventos->counterLabel("sta_1010")->isHidden())
        << "the counter falls once the receipts are recorded";
    EXPECT_TRUE(panel->con_eve->isEnabled());

    // A later day lists nothing and leaves nothing to search.
    panel->con_dat->setDate(QDate::currentDate().addDays(1));
    panel->ListSentBatches();
    EXPECT_EQ(shown(0, RecordGrid::Key), "");
    EXPECT_FALSE(panel->buscar_recibo->isEnabled());
}

TEST_F(SentBatchesPanelTest, ADoubleClickShowsTheAnswerOfTheRowsBatch) {
    fetchReceipts();
    // The second row is used on purpose: a panel that took the first row regardless would show
    // another protocol and receipt.
    const QRect second = panel->consulta->visualRect(panel->consulta->model()->index(1, 0));
    // A real double click begins with a single one, which selects the row.
    QTest::mouseClick(panel->consulta->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(panel->consulta->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(panel->working());
    ASSERT_TRUE(service.waitForWorker());

    const QString answer = panel->resposta->toPlainText();
    for (const std::string& line : {std::string("Código/Mensagem: 201"),
                                    "Protocolo de Envio: " + shown(1, RecordGrid::Protocol),
                                    " - nrRecibo: " + shown(1, RecordGrid::Receipt)}) {
        EXPECT_TRUE(answer.contains(QString::fromStdString(line))) << line << "\n"
                                                                   << answer.toStdString();
    }
    EXPECT_TRUE(service.fixture.prompt.messages.empty());
    app_test::saveScreenshot(service.window(), "lotes-enviados.png");
}

// "Excluir Protocolo" is offered for a send without a receipt only, and a heading click sorts
// whole rows.
TEST_F(SentBatchesPanelTest, OnlyASendWithoutAReceiptCanBeDeletedAndSortingKeepsRowsWhole) {
    fetchReceipts();
    // Its receipt is left unset. That is the one thing that sets this send apart from the two
    // above it.
    screens::ProtocolRow unanswered;
    unanswered.companyCode = "001";
    unanswered.event = "S-1010";
    unanswered.code = "003";
    const std::time_t now = std::time(nullptr);
    // localtime returns a pointer to storage it may use again, so the value is copied at once.
    unanswered.sentAt = *std::localtime(&now);
    unanswered.protocol = "1.1.202412.0000000000000009999";
    {
        // The block ends this session before the panel lists the sends again.
        payroll::PayrollSession session = service.fixture.database().connect();
        screens::insertProtocolRow(session, unanswered);
    }
    panel->ListSentBatches();
    ASSERT_EQ(shown(2, RecordGrid::Key), "003");

    // A set ignores the order of the rows but keeps key, protocol and receipt together. If sorting
    // moved one column without the others, the triples would differ from those listed before.
    const auto rowsShown = [&] {
        std::set<std::tuple<std::string, std::string, std::string>> rows;
        for (int row = 0; row < 3; ++row) {
            rows.emplace(shown(row, RecordGrid::Key), shown(row, RecordGrid::Protocol),
                         shown(row, RecordGrid::Receipt));
        }
        return rows;
    };
    const auto listed = rowsShown();
    // The heading is clicked a few pixels inside the left edge of the receipt column, in the
    // coordinates of the header's viewport.
    QTest::mouseClick(
        panel->consulta->horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(
            panel->consulta->horizontalHeader()->sectionViewportPosition(RecordGrid::Receipt) + 4,
            4));
    EXPECT_EQ(shown(0, RecordGrid::Key), "003") << "the send without a receipt sorts first";
    EXPECT_EQ(rowsShown(), listed);

    struct Offer {
        int row;
        bool enabled;
    };
    for (const Offer offer : {Offer{0, true}, Offer{1, false}, Offer{2, false}, Offer{3, false}}) {
        SCOPED_TRACE(offer.row);
        panel->consulta->selectRow(offer.row);
        panel->PopupMenu1Popup();
        EXPECT_EQ(panel->exc_protocolo->isEnabled(), offer.enabled);
    }

    panel->consulta->selectRow(0);
    // Has to run after the row is selected and before the trigger, because it sets whether the
    // action is enabled and Qt ignores a trigger on a disabled action.
    panel->PopupMenu1Popup();
    panel->exc_protocolo->trigger();
    // The rows with receipts move up one line and keep their order, and the third line is empty
    // again.
    EXPECT_EQ(shown(0, RecordGrid::Key), "001");
    EXPECT_EQ(shown(1, RecordGrid::Key), "002");
    EXPECT_EQ(shown(2, RecordGrid::Key), "");
}

}  // namespace
