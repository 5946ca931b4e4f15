/*
 * Builds the application, the prompt and the main window in that order, since the window keeps
 * references to the first two, then runs the event loop and returns its exit code.
 */
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/qt_user_prompt.h"
#include "app/status_popup.h"
#include "app/token_pin_dialog.h"
#include "shell/application.h"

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
    shell::Application application(settings::SettingsLocation::inFolder(
        settings::SettingsLocation::settingsFolder(programFolder), programFolder));
    app::QtUserPrompt prompt;
    try {
        application.create();
    } catch (const std::exception& error) {
        // Does not end the program: the message appears before setWindow has been called, and the
        // main window is still built.
        prompt.message(error.what());
    }

    app::TMenuPrinc window(application, prompt, arguments);
    prompt.setWindow(&window);
    application.component().OnPedirPin = app::tokenPinDialog(window.runWorker().prompt());
    new app::TfrmStatus(window);
    // Queued because QApplication::exit does nothing until exec() is running, and the request can
    // come earlier, from an activation during show().
    QObject::connect(&window, &app::TMenuPrinc::programEndRequested, &qt, &QApplication::exit,
                     Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}
