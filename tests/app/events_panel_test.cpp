/*
 * Drives the events panel from the main window: first what it lists and refuses, then whole runs
 * against a local eSocial service. Two fixtures serve this. EventsPanelTest uses the counter data
 * and sends nothing, while RunTest fills six rubrics, connects the component to the service and
 * starts the window. A run goes on while the event loop turns, so the tests click, wait for a
 * condition and only then compare the grid, the bar and the prompt messages with the protocols in
 * the database.
 */
#include "app/events_panel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <map>

#include "app/main_window.h"
#include "payroll/records.h"
#include "support/counter_fixture.h"
#include "support/local_service.h"
#include "support/payroll_rows.h"
#include "support/representative_events.h"
#include "window_fixture.h"

namespace {

using namespace std::chrono_literals;

// Finds the button by its object name, so the names in the tests must match those set in the
// window.
QRadioButton* radio(app::TMenuPrinc& window, const char* name) {
    return app_test::child<QRadioButton>(window, name);
}

// True only when all four controls are enabled; one disabled control is enough for false.
bool mainControlsEnabled(app::TMenuPrinc& window) {
    return window.pgcEventos->isEnabled() && window.pgWebservice->isEnabled() &&
           window.todas_as_empresas->isEnabled() && window.Panel1->isEnabled();
}

class EventsPanelTest : public testing::Test {
  protected:
    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createCounterFixture(session);
        // The digits 0001 after the first eight mark a head office. A branch, such as 0002 in the
        // refusal test, is turned away.
        fixture.application().settingsScreen().edtIdEmpregador = "11111111000191";
        window().show();
        window().FormActivate();
        ASSERT_TRUE(window().started());
    }
    app::TMenuPrinc& window() { return fixture.window(); }

    app_test::WindowFixture fixture;
};

TEST_F(EventsPanelTest, ChoosingAnEventListsItsPendingRowsOverTheWindow) {
    radio(window(), "cbS2200")->click();
    QTest::mouseClick(window().btnGerarEnviar, Qt::LeftButton);

    app::EventsPanel& panel = *window().tela3;
    ASSERT_FALSE(panel.isHidden());
    EXPECT_TRUE(fixture.prompt.messages.empty());
    EXPECT_EQ(panel.titulo->text(), QString::fromUtf8("S-2200 - Evento Admissão"));
    // The expected number comes from the same table as the counters, so the list and the counter
    // of S-2200 must agree.
    const auto expected = static_cast<int>(test_support::pendingCountsOf001().at("S-2200"));
    EXPECT_EQ(static_cast<int>(panel.records().filledRows().size()), expected);
    const QAbstractItemModel& model = *panel.consulta->model();
    for (int row = 0; row < expected; ++row) {
        EXPECT_FALSE(model.data(model.index(row, 0)).toString().isEmpty()) << row;
    }
    EXPECT_TRUE(panel.consulta2->isHidden()) << "only the remuneration events go in blocks";
    EXPECT_EQ(panel.enviar_agora->text(), "Enviar Agora");
    EXPECT_TRUE(panel.enviar_agora->isEnabled());
    EXPECT_EQ(panel.apartir->currentText(), "<todos>");
    EXPECT_TRUE(panel.unico->isHidden());
    EXPECT_FALSE(mainControlsEnabled(window()));

    // Escape on the grid closes the panel and gives the main controls back.
    QTest::keyClick(panel.consulta, Qt::Key_Escape);
    EXPECT_TRUE(panel.isHidden());
    EXPECT_TRUE(mainControlsEnabled(window()));
}

// What the action buttons refuse before anything is listed.
struct Refusal {
    const char* name;
    const char* button;  // the event radio button checked, if any
    const char* employer;
    const char* message;
};

TEST_F(EventsPanelTest, TheActionButtonsRefuseWhatCannotBeListed) {
    // The order matters: a checked radio button stays checked, so the case without an event has to
    // run first.
    const Refusal refusals[] = {
        {"no event", nullptr, "11111111000191", "Nenhum evento selecionado."},
        {"branch office", "cbS2200", "11111111000291", "Empresa não é Matriz."},
        {"no competence", "cbS1200", "11111111000191", "Informe a Competência."},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        fixture.prompt.messages.clear();
        // Set between clicks without a new start: the action button must work with the current
        // value of the settings screen.
        fixture.application().settingsScreen().edtIdEmpregador = refusal.employer;
        if (refusal.button) radio(window(), refusal.button)->click();
        QTest::mouseClick(window().btnGerar, Qt::LeftButton);
        // Exactly one message is expected, so a refusal must end the action before a second check
        // speaks up.
        EXPECT_EQ(fixture.prompt.messages, std::vector<std::string>{refusal.message});
        EXPECT_TRUE(window().tela3->isHidden());
        EXPECT_TRUE(mainControlsEnabled(window()));
    }
}

TEST_F(EventsPanelTest, ThePeriodInputsFollowTheChosenEvent) {
    app::PeriodInputsPanel& period = *window().periodInputs;
    radio(window(), "cbS1210")->click();
    EXPECT_FALSE(period.gr1200->isHidden());
    EXPECT_TRUE(period.data_pagto->isEnabled());
    EXPECT_FALSE(period.data_13->isHidden());
    EXPECT_TRUE(period.comp_patrao1->isHidden());

    QTest::keyClicks(period.comp_1200, "03/2023");
    QTest::keyClicks(period.data_pagto, "05/04/2023");
    // Typing alone leaves the focus in the field, so the signal for the end of editing is emitted
    // by hand before the summary label is read.
    emit period.data_pagto->editingFinished();
    EXPECT_EQ(period.msg_1200_1200->text(), "[Folha: 03/2023 Pagto: 05/04/2023]");

    QTest::keyClicks(period.comp_1200, "13/2023");
    // The field still held 03/2023 when the keys were typed; setText() makes sure that exactly
    // 13/2023 is validated.
    period.comp_1200->setText("13/2023");
    emit period.comp_1200->editingFinished();
    EXPECT_EQ(period.inputs().competence, "") << "a month that does not exist is emptied";

    // S-1280 swaps the inputs: comp_patrao1 is enabled and the payment date disabled. S-2206 hides
    // the whole group.
    radio(window(), "cbS1280")->click();
    EXPECT_TRUE(period.comp_patrao1->isEnabled());
    EXPECT_FALSE(period.data_pagto->isEnabled());
    radio(window(), "cbS2206")->click();
    EXPECT_TRUE(period.gr1200->isHidden());
}

// The run against the local eSocial service, with rubrics to send one per batch.
class RunTest : public testing::Test {
  protected:
    // With one rubric per batch, six leave several batches unsent when the run is stopped during
    // the second.
    static constexpr int rubrics = 6;

    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createPayrollTables(session);
        test_support::insertPendingRubrics(session, rubrics);
        shell::Application& application = fixture.application();
        service.connect(application.component());
        application.settingsScreen().edtIdEmpregador =
            test_support::representativeEmployer().headOffice;
        // Each batch lasts long enough for the window to be seen working.
        application.settingsScreen().seEsperaAposEnvio = 400;
        window().show();
        window().FormActivate();
        ASSERT_TRUE(window().started());
    }
    app::TMenuPrinc& window() { return fixture.window(); }

    // The protocols logged for the rubrics, by rubric.
    std::map<std::string, std::string> logged() {
        auto session = fixture.database().connect();
        payroll::Query query(session,
                             "SELECT PR_COD, PR_PROTOCOL FROM FOLESOCIAL_PROTOCOL "
                             "WHERE PR_REG = 'S-1010'");
        std::map<std::string, std::string> rows;
        // Rows with the same PR_COD share one entry and the later one wins, so the size of the map
        // counts distinct rubrics, not log rows.
        for (const payroll::Record& record : query.records()) {
            rows[record.text("PR_COD")] = record.text("PR_PROTOCOL");
        }
        return rows;
    }

    app_test::WindowFixture fixture{app_test::WindowFixture::serviceSettings};
    test_support::LocalServer service;
};

TEST_F(RunTest, TheWindowKeepsWorkingDuringARunAndPararStopsAfterTheBatchInFlight) {
    radio(window(), "cbS1010")->click();
    QTest::mouseClick(window().btnGerarEnviar, Qt::LeftButton);
    app::EventsPanel& panel = *window().tela3;
    ASSERT_EQ(static_cast<int>(panel.records().filledRows().size()), rubrics);

    // The ticker fires only while this thread's event loop runs. At 10 ms a tick, more than 20
    // ticks stand for some 200 ms of event handling during the run.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QTest::mouseClick(panel.enviar_agora, Qt::LeftButton);
    ASSERT_TRUE(panel.running());
    EXPECT_FALSE(panel.enviar_agora->isEnabled());
    EXPECT_FALSE(panel.strip->fechar->isEnabled());
    EXPECT_FALSE(panel.parar->isHidden());
    EXPECT_FALSE(mainControlsEnabled(window()));

    // Stop while the second batch is in flight.
    ASSERT_TRUE(app_test::waitUntil([&] { return panel.barra->value() >= 1 || !panel.running(); }));
    // The bar counts finished batches, so a value of 1 means that batch 2 is on its way and the
    // text must begin with "2 de 6".
    const int inFlight = panel.barra->value() + 1;

    EXPECT_TRUE(panel.progresso->text().startsWith(QString("%1 de %2").arg(inFlight).arg(rubrics)))
        << panel.progresso->text().toStdString();
    app_test::saveScreenshot(window(), "envio-em-andamento.png");
    QTest::mouseClick(panel.parar, Qt::LeftButton);
    ASSERT_TRUE(app_test::waitUntil([&] { return !panel.running(); }));
    EXPECT_GT(ticks, 20) << "the window went on handling its events during the run";

    const auto sent = logged();
    // Stopping lets the batch in flight finish: when Parar is clicked during batch 2, two rubrics
    // are logged and four are not.
    EXPECT_EQ(static_cast<int>(sent.size()), inFlight);
    for (const auto& row : panel.records().filledRows()) {
        SCOPED_TRACE(row[screens::RecordGrid::Key]);
        // The grid and the log must tell the same story: a rubric missing from the log has no
        // protocol in its row, and a logged one shows that very protocol and "Ok".
        const auto found = sent.find(row[screens::RecordGrid::Key]);
        if (found == sent.end()) {
            EXPECT_TRUE(row[screens::RecordGrid::Protocol].empty());
            continue;
        }
        EXPECT_FALSE(found->second.empty());
        EXPECT_EQ(row[screens::RecordGrid::Protocol], found->second);
        EXPECT_EQ(row[screens::RecordGrid::Mark], "Ok");
    }
    EXPECT_TRUE(std::find(fixture.prompt.messages.begin(), fixture.prompt.messages.end(),
                          "Fim da transmissão") == fixture.prompt.messages.end())
        << "a stopped run does not close as a finished one";
    EXPECT_TRUE(panel.enviar_agora->isEnabled());
    EXPECT_TRUE(panel.strip->fechar->isEnabled());
    EXPECT_FALSE(window().memoLog->toPlainText().isEmpty());

    // Enter on a sent record shows the result of its batch, consulted on the worker.
    service.server->setProcessingDelay(0ms);
    panel.consulta->setFocus();
    // The first row is rubric "001", whose protocol is looked up in the answer below.
    panel.consulta->setCurrentIndex(panel.consulta->model()->index(0, 0));
    QTest::keyClick(panel.consulta, Qt::Key_Return);
    ASSERT_TRUE(app_test::waitUntil([&] { return !panel.resposta->toPlainText().isEmpty(); }));
    const QString answer = panel.resposta->toPlainText();
    EXPECT_TRUE(answer.contains("Código/Mensagem: 201")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("Protocolo de Envio: " + QString::fromStdString(sent.at("001"))))
        << answer.toStdString();
    EXPECT_TRUE(answer.contains(" - nrRecibo: ")) << answer.toStdString();

    // Sent again from the same list while the other batches still wait for their processing:
    // their records are passed over, and the run does not pass for a finished one.
    service.server->setProcessingDelay(1h);
    QTest::mouseClick(panel.enviar_agora, Qt::LeftButton);
    ASSERT_TRUE(app_test::waitUntil([&] { return !panel.running(); }));
    EXPECT_EQ(panel.progresso->text(), "Concluído com pendências: veja o Log.");
    EXPECT_TRUE(panel.progresso->toolTip().contains("ainda em lote aberto"))
        << panel.progresso->toolTip().toStdString();
    app_test::saveScreenshot(window(), "envio-com-pendencias.png");
}

TEST_F(RunTest, TheClosingMessageComesAfterTheGridAndTheBarShowEveryRecord) {
    // Replaces the wait of 400 from SetUp, since this run is not watched while it works.
    fixture.application().settingsScreen().seEsperaAposEnvio = 0;
    radio(window(), "cbS1010")->click();
    QTest::mouseClick(window().btnGerarEnviar, Qt::LeftButton);
    app::EventsPanel& panel = *window().tela3;
    std::vector<std::string> unsentWhenClosing;
    // The bar cannot reach -1 here, so the value left unchanged tells that the closing message
    // never came.
    int barWhenClosing = -1;
    // Takes the state of the grid and the bar at the instant the message appears; looking after
    // the run would not show which came first. It refers to locals of this test, so the run has to
    // end before the test returns.
    fixture.prompt.onMessage = [&](const std::string& text) {
        if (text != "Fim da transmissão") return;
        for (const auto& row : panel.records().filledRows()) {
            if (row[screens::RecordGrid::Protocol].empty()) {
                unsentWhenClosing.push_back(row[screens::RecordGrid::Key]);
            }
        }
        barWhenClosing = panel.barra->value();
    };
    QTest::mouseClick(panel.enviar_agora, Qt::LeftButton);
    ASSERT_TRUE(app_test::waitUntil([&] { return !panel.running(); }));

    // Checked first, because without the message the list of unsent records would be empty and the
    // next check would pass with nothing observed.
    ASSERT_NE(barWhenClosing, -1) << "the run closes with its message";
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // entry.
    EXPECT_TRUE(unsentWhenClosing.empty()) << unsentWhenClosing.front();
    EXPECT_EQ(barWhenClosing, panel.barra->maximum());
    EXPECT_EQ(panel.progresso->text(), "Concluído.");
}

}  // namespace
