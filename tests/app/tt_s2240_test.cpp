/*
 * Opens the S-2240 window once in generate mode and once in send mode, and checks that its lists
 * stay empty until the window is first shown and that its controls fit the mode. The set-up fills
 * the database before it asks the fixture for the main window, then waits until that window has
 * started. Each tested window shares the fixture's application, prompt and database with it.
 */
#include "app/tt_s2240.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

#include "app/main_window.h"
#include "support/counter_fixture.h"
#include "window_fixture.h"

namespace {

class TT_S2240Test : public testing::Test {
  protected:
    void SetUp() override {
        auto session = fixture.database().connect();
        test_support::createCounterFixture(session);
        app::TMenuPrinc& window = fixture.window();
        window.show();
        // The wait runs the event loop, so the start can go on meanwhile. A failed assertion in
        // SetUp keeps the test body from running.
        ASSERT_TRUE(app_test::waitUntil([&] { return window.started(); }));
    }
    app_test::WindowFixture fixture;
};

TEST_F(TT_S2240Test, TheListsLoadWhenTheWindowIsFirstShownWithTheControlsOfTheMode) {
    struct Case {
        screens::RunMode mode;
        const char* action;
        bool roleFilters;
    };
    for (const Case c : {Case{screens::RunMode::Generate, "Gerar Agora", true},
                         Case{screens::RunMode::Send, "Enviar Agora", false}}) {
        SCOPED_TRACE(c.action);
        app::TT_S2240 window(fixture.application(), fixture.prompt,
                             "S-2240 - Condições Ambientais do Trabalho - Fatores de Risco", c.mode,
                             2, &fixture.window());
        // Read before show(), so a filled row here would mean that the constructor had already
        // loaded the lists.
        EXPECT_TRUE(window.screen().records.filledRows().empty());
        for (const char* name : {"consulta", "consulta2"})
            ASSERT_NE(app_test::child<QTableView>(window, name), nullptr);
        for (const char* name : {"cod1", "cod2", "fun1", "fun2"})
            ASSERT_NE(app_test::child<QLineEdit>(window, name), nullptr);
        ASSERT_NE(app_test::child<QTextEdit>(window, "resposta"), nullptr);
        ASSERT_NE(app_test::child<QTableWidget>(window, "retorno"), nullptr);
        ASSERT_NE(app_test::child<QComboBox>(window, "ordem"), nullptr);
        ASSERT_NE(app_test::child<QPushButton>(window, "buscar_recibo"), nullptr);
        window.show();
        // The enabled button is taken as the sign that loading has ended; the row and plan checks
        // below depend on it.
        ASSERT_TRUE(app_test::waitUntil([&] { return window.enviar_agora->isEnabled(); }));
        EXPECT_EQ(window.enviar_agora->text().toStdString(), c.action);
        // Qt reports a widget as visible only when its parents are shown too, so this must come
        // after show().
        EXPECT_EQ(window.fun1->isVisible(), c.roleFilters);
        EXPECT_EQ(window.ordem->isVisible(), c.roleFilters);
        EXPECT_FALSE(window.screen().records.filledRows().empty());
        EXPECT_EQ(window.screen().plan.grid.rows.size(), 1u);
        if (c.roleFilters) app_test::saveScreenshot(window, "janela-s2240.png");
        window.close();
    }
    // The prompt is shared by both modes, so one message from either fails here.
    EXPECT_TRUE(fixture.prompt.messages.empty());
}

}  // namespace
