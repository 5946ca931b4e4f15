/*
 * Drives the popup from a worker job while the test thread looks at the window. The job sets a
 * status and then holds until the test thread has stored that step's number in an atomic counter,
 * so no status is overwritten before it was checked. The steps alternate between a call and rest,
 * which covers showing, hiding and showing again.
 */
#include "app/status_popup.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "esocial/services/web_service.h"
#include "window_fixture.h"

namespace {

using esocial::TStatusWebService;

TEST(StatusPopupTest, FollowsTheStatusOfTheCallsOfARunAndGoesAtRest) {
    app_test::WindowFixture fixture;
    app::TMenuPrinc& window = fixture.window();
    window.show();
    auto* popup = new app::TfrmStatus(window);

    const struct {
        TStatusWebService status;
        bool shown;
        QString text;
    } steps[] = {
        {TStatusWebService::stEnvLoteEventos, true, "Enviando lote do eSocial..."},
        {TStatusWebService::stIdle, false, ""},
        {TStatusWebService::stConsultaLote, true, "Consultando lote do eSocial..."},
        {TStatusWebService::stIdle, false, ""},
    };
    // The run's thread changes the status and waits for the window to have shown each step.
    std::atomic<int> seen = -1;
    // Created before the job starts, so the end signal cannot be missed.
    QSignalSpy finished(&window.runWorker(), &app::RunWorker::finished);
    ASSERT_TRUE(window.runWorker().run([&](shell::Application& application) {
        for (int step = 0; step < static_cast<int>(std::size(steps)); ++step) {
            application.component().SetStatus(steps[step].status);
            // The limit lets the job end even if the test thread never confirms the step.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (seen < step && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
    }));
    for (int step = 0; step < static_cast<int>(std::size(steps)); ++step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible() == steps[step].shown; }));
        if (steps[step].shown) {
            EXPECT_EQ(popup->lblStatus->text(), steps[step].text);
            EXPECT_EQ(popup->lblTitulo->text(), "Status");
            EXPECT_EQ(popup->size(), QSize(481, 53));
            const QPoint offset = popup->frameGeometry().center() - window.frameGeometry().center();
            // A distance of up to 2 pixels allows for rounding when odd sizes such as 481 by 53
            // are centred.
            EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
            EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
        }
        // Releases the job: storing 0 ends its wait at step 0, and it moves on to set the status
        // of step 1.
        seen = step;
    }
    // The job refers to local variables of this test, so the test must not return before it has
    // finished.
    ASSERT_TRUE(finished.wait(10000));
}

}  // namespace
