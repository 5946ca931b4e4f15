/*
 * Gives each window test its own temporary folder, database and application, and helps it wait on
 * Qt events and save pictures. The constructor builds these in the order they depend on each
 * other; the main window comes only on first request, so that a test can fill the database before
 * it.
 */
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <fstream>

namespace fs = std::filesystem;

namespace app_test {

WindowFixture::WindowFixture(const char* settingsText) {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("esocial-window-" + std::string(test->test_suite_name()) + "-" + test->name());
    // Clears what an interrupted run of the same test may have left behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The unnamed stream closes at the end of this statement, so the settings are on disk before
    // the application is made.
    std::ofstream(folder_ / "esocial.ini") << settingsText;
    database_ = std::make_unique<test_support::TestDatabase>(test_support::Backend::SQLite);
    application_ = std::make_unique<shell::Application>(
        settings::SettingsLocation{folder_ / "esocial.ini", folder_ / "chave.bin",
                                   folder_.string()},
        database_->odbc());
    application_->create();
}

WindowFixture::~WindowFixture() {
    // The window goes before the application it refers to, and the database, a member, outlives
    // both.
    window_.reset();
    application_.reset();
    fs::remove_all(folder_);
}

app::TMenuPrinc& WindowFixture::window() {
    if (!window_) {
        window_ = std::make_unique<app::TMenuPrinc>(*application_, prompt,
                                                    database_->startArguments("001"));
    }
    return *window_;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        // The condition is tested before the deadline, so one that already holds succeeds even
        // with a zero time-out.
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

void saveScreenshot(QWidget& widget, const std::string& name) {
    const fs::path folder = ESOCIAL_SCREENSHOT_DIR;
    fs::create_directories(folder);
    const QString file = QString::fromStdString((folder / name).string());
    // Layouts settle in posted events; the picture shows them settled.
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget.grab().save(file)) << file.toStdString();
}

}  // namespace app_test
