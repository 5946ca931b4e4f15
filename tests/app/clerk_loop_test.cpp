// The clerk's whole loop by clicks on the main window, against the local eSocial service in this
// process: two pending admissions are counted, listed, sent, answered, receipted and leave the
// counter.

#include <gtest/gtest.h>

#include <QTabBar>
#include <QTest>
#include <chrono>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "builders/worker_event_rows.h"
#include "builders/worker_rows.h"
#include "payroll/records.h"
#include "screens/record_grid.h"
#include "support/local_service.h"
#include "support/payroll_rows.h"
#include "support/representative_events.h"
#include "window_fixture.h"

namespace {

using namespace std::chrono_literals;
using screens::RecordGrid;

// Holds a started main window over a payroll with two unsent admissions, with the component
// already connected to the local service. Each test gets its own database and its own service.
class ClerkLoopTest : public testing::Test {
  protected:
    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createPayrollTables(session);
        test_support::insertRow(session, "CTBEMPR2",
                                {{"E_CO", "001"}, {"E_NO", "EMPRESA UM LTDA"}, {"E_ATIVA2", "S"}});
        insertAdmissions(session);
        shell::Application& application = fixture.application();
        service.connect(application.component());
        // The employer is the head office of the representative data, set before the window starts
        // and before anything is listed.
        application.settingsScreen().edtIdEmpregador =
            test_support::representativeEmployer().headOffice;
        window().show();
        // Called directly, so the start is over when started() is checked on the next line; no
        // wait on the event loop is needed.
        window().FormActivate();
        ASSERT_TRUE(window().started()) << testing::PrintToString(fixture.prompt.messages);
    }

    // Workers "000123" and "000124", admitted and not yet sent.
    static void insertAdmissions(payroll::PayrollSession& session) {
        test_support::insertWorkerSurroundings(session);
        test_support::insertWorker(session);
        const test_support::RepresentativeWorker second = test_support::representativeWorker(1);
        // The row gives the second worker a code, name, CPF and PIS of its own; the first worker
        // is inserted with no such row.
        test_support::insertWorker(
            session, test_support::PayrollRow{{"FP_COD", "000124"},
                                              {"FP_NOM", "JOSE"},
                                              {"FP_COMPLETO", second.name},
                                              {"FP_CIC", test_support::maskedCpf(second.cpf)},
                                              {"FP_PIS", second.nis}});
    }

    app::TMenuPrinc& window() { return fixture.window(); }
    QLabel& counter() { return *window().pgcEventos->counterLabel("sta_2200"); }

    // Reads through the view's model, so the tests compare the text the clerk sees and not the
    // panel's internal records.
    static std::string shown(const QTableView& grid, int row, RecordGrid::Column column) {
        return grid.model()->index(row, column).data().toString().toStdString();
    }

    // Handles window events while it waits, for at most 60000 ms. It returns false when the worker
    // is still busy by then, so callers must check the result.
    bool waitForWorker() {
        return QTest::qWaitFor([&] { return !window().runWorker().busy(); }, 60000);
    }

    app_test::WindowFixture fixture{app_test::WindowFixture::serviceSettings};
    test_support::LocalServer service;
};

TEST_F(ClerkLoopTest, AdmissionsAreListedSentAnsweredReceiptedAndLeaveTheCounter) {
    test_support::ServiceHistory(service).send();
    EXPECT_FALSE(counter().isHidden());
    // The counter is three digits wide: two pending admissions give "[002]".
    EXPECT_EQ(counter().text(), "[002]");

    // Choose S-2200 on its tab and list it.
    QTabBar& tabs = *window().pgcEventos->tabBar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {},
                      tabs.tabRect(app::EventTabs::NonPeriodic).center());
    ASSERT_EQ(tabs.tabText(tabs.currentIndex()), QString::fromUtf8("Eventos Não Periódicos"));
    QTest::mouseClick(app_test::child<QRadioButton>(window(), "cbS2200"), Qt::LeftButton);
    QTest::mouseClick(window().btnGerarEnviar, Qt::LeftButton);
    app::EventsPanel& run = *window().tela3;
    // Compared by address: the open panel must be this one. On failure the recorded prompt
    // messages tell why the listing was refused.
    ASSERT_EQ(window().openPanel(), &run) << testing::PrintToString(fixture.prompt.messages);
    const std::vector<std::string> workers{"000123", "000124"};
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(shown(*run.consulta, row, RecordGrid::Key), workers[row]);
        // An empty protocol shows that the record has not been sent yet.
        EXPECT_EQ(shown(*run.consulta, row, RecordGrid::Protocol), "");
    }

    // Send, and read the service's answer.
    QTest::mouseClick(run.enviar_agora, Qt::LeftButton);
    ASSERT_TRUE(run.running());
    // The click only begins the run, so the grid is read after the wait, which keeps the event
    // loop turning.
    ASSERT_TRUE(app_test::waitUntil([&] { return !run.running(); }));
    std::vector<std::string> protocols;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(workers[row]);
        EXPECT_EQ(shown(*run.consulta, row, RecordGrid::Mark), "Ok");
        // Kept in row order, so protocols[0] belongs to "000123" and protocols[1] to "000124" when
        // the browser is checked later.
        protocols.push_back(shown(*run.consulta, row, RecordGrid::Protocol));
        EXPECT_FALSE(protocols.back().empty());
    }
    // A protocol belongs to a batch, so two different ones mean that each admission went out in a
    // batch of its own.
    EXPECT_NE(protocols[0], protocols[1]);
    // The last answer as received, and what each answer says.
    const QString answer = window().MemoResp->toPlainText();
    // MemoResp holds the last answer, hence the protocol of the last row; MemoDados gathers the
    // text of both answers, hence the count of 2 below.
    EXPECT_TRUE(answer.contains(QString::fromStdString(protocols.back()))) << answer.toStdString();
    const QString said = window().MemoDados->toPlainText();
    EXPECT_EQ(said.count("Lote Recebido com Sucesso"), 2) << said.toStdString();
    app_test::saveScreenshot(window(), "envio-s2200.png");
    QTest::mouseClick(run.strip->fechar, Qt::LeftButton);
    EXPECT_EQ(window().openPanel(), nullptr);
    app_test::saveScreenshot(window(), "resposta-s2200.png");

    // The service ends its processing; the receipts are fetched from the sent-batch browser.
    service.server->setProcessingDelay(0ms);
    // Emptied so that the comparison after the receipt search can demand exactly one message.
    fixture.prompt.messages.clear();
    app::SentBatchesPanel& browser = *window().tela3_envios;
    QTest::mouseClick(window().btnEnvios, Qt::LeftButton);
    ASSERT_EQ(window().openPanel(), &browser);
    EXPECT_LE(window().width(), 1024) << "the browser fits the smallest screen the window is for";
    browser.con_eve->setCurrentText("S-2200");
    // setCurrentText() does not emit activated(), which Qt reserves for a choice made by the user,
    // so the test emits it to have the list filled.
    emit browser.con_eve->activated(browser.con_eve->currentIndex());
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(workers[row]);
        EXPECT_EQ(shown(*browser.consulta, row, RecordGrid::Key), workers[row]);
        EXPECT_EQ(shown(*browser.consulta, row, RecordGrid::Protocol), protocols[row]);
        // The batches are accepted but no receipt has been fetched, so this column is still empty;
        // it is filled by the click on buscar_recibo.
        EXPECT_EQ(shown(*browser.consulta, row, RecordGrid::Receipt), "");
    }
    QTest::mouseClick(browser.buscar_recibo, Qt::LeftButton);
    ASSERT_TRUE(waitForWorker());
    EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{"Fim da Busca."});
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(workers[row]);
        EXPECT_FALSE(shown(*browser.consulta, row, RecordGrid::Receipt).empty());
    }
    // With both receipts stored nothing is pending, and the label is hidden instead of showing a
    // zero.
    EXPECT_TRUE(counter().isHidden()) << counter().text().toStdString();
    app_test::saveScreenshot(window(), "recibos-s2200.png");

    payroll::PayrollSession session = fixture.database().connect();
    // Checks the database as well as the window: both workers must carry status 1.
    EXPECT_EQ(
        payroll::Query(session, "SELECT COUNT(*) AS VALOR FROM FOLFUNCI WHERE F_ESOCIAL_STA = 1")
            .first()
            ->text("VALOR"),
        "2");
}

}  // namespace
