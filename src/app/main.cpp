#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "shell/application.h"

namespace {

// The screens' messages and questions as plain dialogs over the main window.
class DialogPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override {
        QMessageBox::information(QApplication::activeWindow(), "eSocial",
                                 QString::fromStdString(text));
    }
    std::optional<std::string> input(const std::string& title, const std::string& label) override {
        bool accepted = false;
        const QString text =
            QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(title),
                                  QString::fromStdString(label), QLineEdit::Normal, {}, &accepted);
        if (!accepted) return std::nullopt;
        return text.toStdString();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Started by hand without the payroll system's arguments: nothing to connect to.
    if (argc < 2) {
        std::fputs(
            "uso: esocial <formato-data> <provedor> <servidor> <porta> <banco> <usuario> "
            "<senha> <empresa>\n",
            stderr);
        return 2;
    }
    QApplication qt(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    const std::string programFolder = QApplication::applicationDirPath().toStdString() + "/";
    const char* configured = std::getenv("ESOCIAL_CONFIG_DIR");
    const std::string settingsFolder = configured && *configured ? configured : programFolder;
    shell::Application application(
        settings::SettingsLocation::inFolder(settingsFolder, programFolder));
    DialogPrompt prompt;
    try {
        application.create();
    } catch (const std::exception& error) {
        prompt.message(error.what());
    }

    app::TMenuPrinc window(application, prompt, arguments);
    QObject::connect(&window, &app::TMenuPrinc::programEndRequested, &qt, &QApplication::exit,
                     Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
