/*
 * Checks the main window from its start-up to the choice of events, on a database filled with the
 * counter fixture. The first tests start the fixture's window, by showing it or by calling
 * FormActivate, and then read its title, counters and radio buttons. Where a test changes the
 * configuration, it calls showCompanyAndCounters so that the window takes up the new values. The
 * last test builds a window of its own from bad arguments and follows the message, the request to
 * end the program and what the next activation does.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QApplication>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>

#include "screens/pending_counter_labels.h"
#include "support/shared_folder.h"
#include "support/counter_fixture.h"
#include "window_fixture.h"

namespace {

class MainWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        // The counters are read from these rows at start-up, so they are stored before a test
        // starts the window.
        auto session = fixture.database().connect();
        test_support::createCounterFixture(session);
    }
    app_test::WindowFixture fixture;
};

TEST_F(MainWindowTest, StartUpShowsTheCompanyAndThePendingCountersOnceShown) {
    app::TMenuPrinc& window = fixture.window();
    // Shown without being activated, as without a window manager: the window loads anyway.
    window.show();
    // The load comes some time after show(), so the test waits for it instead of checking at once.
    ASSERT_TRUE(app_test::waitUntil([&] { return window.started(); }));
    EXPECT_TRUE(fixture.prompt.messages.empty());
    EXPECT_EQ(window.windowTitle(), "eSocial");
    ASSERT_GE(window.todas_as_empresas->count(), 2);
    EXPECT_TRUE(window.todas_as_empresas->currentText().startsWith("001  "))
        << window.todas_as_empresas->currentText().toStdString();
    // Compares each label with the count the fixture is known to hold for its event. A count of 0
    // must hide the label, and a count above 0 must show it.
    for (const screens::CounterLabel& counter : screens::pendingCounterLabels()) {
        SCOPED_TRACE(std::string(counter.name));
        const long long expected =
            test_support::pendingCountsOf001().at(std::string(counter.event));
        const QLabel* label = window.pgcEventos->counterLabel(std::string(counter.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), screens::counterText(expected));
        // isHidden tells whether the label itself was hidden. isVisible would also be false for a
        // label on a tab that is not the current one.
        EXPECT_EQ(!label->isHidden(), expected > 0);
    }
    app_test::saveScreenshot(window, "janela-principal.png");
}

TEST_F(MainWindowTest, TheTrialEnvironmentIsToldInTheTitleAndTheStatusBar) {
    app::TMenuPrinc& window = fixture.window();
    window.show();
    window.FormActivate();
    ASSERT_TRUE(window.started());
    EXPECT_TRUE(window.statusBar()->currentMessage().endsWith("Ambiente: Produção"))
        << window.statusBar()->currentMessage().toStdString();

    // The environment is changed after the start, so the refresh below has to bring both the title
    // and the status bar up to date.
    fixture.application().component().Configuracoes.WebServices.Ambiente =
        esocial::TAmbiente::taHomologacao;
    window.showCompanyAndCounters();
    EXPECT_EQ(window.windowTitle(), "eSocial - PRODUÇÃO RESTRITA");
    EXPECT_TRUE(window.statusBar()->currentMessage().endsWith("Ambiente: Produção restrita"))
        << window.statusBar()->currentMessage().toStdString();
    app_test::saveScreenshot(window, "janela-producao-restrita.png");
}

// The choices of events that the configured layout version does not publish cannot be made, say
// why, and show no counter; under a 2.x layout the same choices are there.
TEST_F(MainWindowTest, EventsTheConfiguredLayoutLacksCannotBeChosen) {
    app::TMenuPrinc& window = fixture.window();
    window.show();
    window.FormActivate();
    ASSERT_TRUE(window.started());
    esocial::TConfiguracoeseSocial& settings = fixture.application().component().Configuracoes;
    // Pairs the object name of a choice with the name of its counter label.
    const std::vector<std::pair<const char*, const char*>> droppedWithS1{
        {"cbS1030", "sta_1030"}, {"cbS1050", "sta_1050"}, {"cbS1060", "sta_1060"}, {"cbS1250", ""}};
    // The S-1.2 layout comes first and 2.5 second on the same window, so the second pass also
    // proves that choices disabled before are enabled again.
    for (const esocial::TVersaoeSocial version :
         {esocial::TVersaoeSocial::veS01_02_00, esocial::TVersaoeSocial::ve02_05_00}) {
        const bool s1 = version == esocial::TVersaoeSocial::veS01_02_00;
        SCOPED_TRACE(std::string(esocial::versionName(version)));
        settings.Geral.VersaoDF = version;
        // Version and schema folder are changed together, before the refresh, so that the window
        // sees a matching pair.
        settings.Arquivos.PathSchemas.set(test_support::schemaFolder(version).string());
        window.showCompanyAndCounters();
        for (const auto& [button, counter] : droppedWithS1) {
            SCOPED_TRACE(button);
            const auto* radio = window.findChild<QRadioButton*>(button);
            ASSERT_NE(radio, nullptr);
            EXPECT_EQ(radio->isEnabled(), !s1);
            EXPECT_EQ(radio->toolTip().contains("não tem este evento"), s1)
                << radio->toolTip().toStdString();
            // Checked under the S-1.2 layout only, since under 2.5 the label may be shown or
            // hidden. A choice for which no label is found is passed over.
            if (const QLabel* label = window.pgcEventos->counterLabel(counter); label && s1) {
                EXPECT_TRUE(label->isHidden());
            }
        }
        // These two events are in both layouts. They guard against a change that would disable
        // every choice.
        EXPECT_TRUE(window.findChild<QRadioButton*>("cbS1010")->isEnabled());
        EXPECT_TRUE(window.findChild<QRadioButton*>("cbS2240")->isEnabled());
    }
}

TEST_F(MainWindowTest, EveryEventCaptionFitsTheWindowAtItsDefaultSize) {
    app::TMenuPrinc& window = fixture.window();
    window.show();
    window.FormActivate();
    ASSERT_TRUE(window.started());
    for (int tab = 0; tab < window.pgcEventos->count(); ++tab) {
        window.pgcEventos->setCurrentIndex(tab);
        // Lets the layout of the tab just selected settle, since the sizes read below are not
        // reliable before that.
        QApplication::processEvents();
        auto* scroll = qobject_cast<QScrollArea*>(window.pgcEventos->widget(tab));
        ASSERT_NE(scroll, nullptr);
        for (const QRadioButton* radio : scroll->widget()->findChildren<QRadioButton*>()) {
            SCOPED_TRACE(radio->objectName().toStdString());
            // Positions are taken relative to the viewport, the part the clerk sees. A button at x
            // 20 and 300 wide needs a viewport of at least 320, or the clerk would have to scroll
            // sideways.
            const QPoint left = radio->mapTo(scroll->viewport(), QPoint(0, 0));
            EXPECT_LE(left.x() + radio->width(), scroll->viewport()->width());
            EXPECT_GE(radio->width(), radio->sizeHint().width()) << "the caption is cut";
        }
    }
    app_test::saveScreenshot(window, "janela-eventos-nao-periodicos.png");
}

}  // namespace

// Start-ups that cannot go through: what the clerk is told, and whether the program ends or
// tries again at the next activation.
struct FailedStart {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Taken by position: the fourth is the port and the fifth the database file.
    std::vector<std::string> arguments;
    // A part of the expected message, looked for anywhere in the text shown.
    std::string message;
    bool ends;
};

class FailedStartTest : public testing::TestWithParam<FailedStart> {};

TEST_P(FailedStartTest, TellsTheClerkAndEndsOnlyWithoutAConnection) {
    app_test::WindowFixture fixture;
    // A second window on the fixture's application, so that the case's own arguments are used at
    // start-up.
    app::TMenuPrinc window(fixture.application(), fixture.prompt, GetParam().arguments);
    // A spy records only what is emitted after it is made, so it comes before FormActivate.
    QSignalSpy ended(&window, &app::TMenuPrinc::programEndRequested);
    window.FormActivate();

    EXPECT_FALSE(window.started());
    ASSERT_EQ(fixture.prompt.messages.size(), 1u);
    EXPECT_NE(fixture.prompt.messages[0].find(GetParam().message), std::string::npos)
        << fixture.prompt.messages[0];
    EXPECT_EQ(ended.count(), GetParam().ends ? 1 : 0);
    EXPECT_EQ(window.todas_as_empresas->count(), 0);

    // A bad port leaves the start-up to the next activation.
    window.FormActivate();
    // After a request to end, a second activation stays silent and the count remains 1. After a
    // bad port the start is tried again and fails again, which makes 2 messages.
    EXPECT_EQ(fixture.prompt.messages.size(), GetParam().ends ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Window, FailedStartTest,
    testing::Values(FailedStart{"NoDatabase",
                                {"DD/MM/YYYY", "SQLITE", "", "0", "/nonexistent-folder/folha.db",
                                 "", "", "001"},
                                "Falha em estabelecer conexão com o Servidor de Dados.",
                                true},
                    FailedStart{"PortNotANumber",
                                {"DD/MM/YYYY", "SQLITE", "", "porta", "folha.db", "", "", "001"},
                                "não é um número inteiro válido para a porta.",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });
