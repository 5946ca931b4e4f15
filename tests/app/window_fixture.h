#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "builders/user_prompt.h"
#include "shell/application.h"
#include "support/test_database.h"

namespace app_test {

// The messages the window showed, in order; inputs are answered from a queue, then cancelled.
class ScriptedPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override {
        if (onMessage) onMessage(text);
        messages.push_back(text);
    }
    std::optional<std::string> input(const std::string&, const std::string&) override {
        if (answers.empty()) return std::nullopt;
        std::string answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> answers;
    // Called as each message is shown, while the window shows it.
    std::function<void(const std::string&)> onMessage;
};

// A settings folder of its own with the settings file given, a SQLite payroll database, the
// application on them and the main window, not yet started.
class WindowFixture {
  public:
    static constexpr const char* plainSettings =
        "[Geral]\r\nIdEmpregador=11111111000191\r\nVersaoDF=5\r\n";
    // OpenSSL for signing and TLS, as the local eSocial service needs.
    static constexpr const char* serviceSettings =
        "[Certificado]\r\nSSLLib=1\r\nCryptLib=1\r\nHttpLib=3\r\nXmlSignLib=1\r\n"
        "[Geral]\r\nVersaoDF=5\r\n[WebService]\r\nSSLType=5\r\n";

    explicit WindowFixture(const char* settingsText = plainSettings);
    ~WindowFixture();

    std::filesystem::path folder() const { return folder_; }
    test_support::TestDatabase& database() { return *database_; }
    shell::Application& application() { return *application_; }
    // The window, made with the eight start arguments of company "001" on first use.
    app::TMenuPrinc& window();
    ScriptedPrompt prompt;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<test_support::TestDatabase> database_;
    std::unique_ptr<shell::Application> application_;
    std::unique_ptr<app::TMenuPrinc> window_;
};

// Lets the window handle its events until the condition holds; false after the time-out.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Writes what the widget shows to the screenshots folder under the name.
void saveScreenshot(QWidget& widget, const std::string& name);

// A widget of the window by its objectName; fails the test when missing.
template <typename Widget>
Widget* child(QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(name);
    if (!found) ADD_FAILURE() << "no " << name;
    return found;
}

}  // namespace app_test
