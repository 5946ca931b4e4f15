/*
 * Renders the main window without a display and saves it as a picture, using the same eight start
 * arguments as the payroll system. It prepares the platform, the Qt application, the settings and
 * the window in that order, then activates the window and grabs its contents. The exit status is 0
 * for help or a saved picture, 1 when the window does not start or the picture cannot be saved,
 * and 2 for a wrong number of arguments.
 */
#include <QApplication>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "shell/application.h"

namespace {

constexpr const char* usage =
    "uso: esocial-captura ARQUIVO.png <formato-data> <provedor> <servidor> <porta> <banco> "
    "<usuario> <senha> <empresa>\n"
    "Abre a janela principal fora da tela, como o sistema de folha a abre com os oito argumentos "
    "de início, e grava sua imagem (empresa e contadores de pendentes) em ARQUIVO.png. As "
    "configurações vêm de ESOCIAL_CONFIG_DIR, como na janela.\n";

// Without anyone in front of the window, its messages go to the standard error.
class ErrorOutputPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    // Ten entries are the program name, the picture file and the eight start arguments.
    if (argc != 10) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Qt chooses its platform plugin while QApplication is constructed, so the variable must be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[1]);
    // Skips the program name and the picture, so the window receives only the start arguments.
    const std::vector<std::string> arguments(argv + 2, argv + argc);

    const std::string programFolder = QApplication::applicationDirPath().toStdString() + "/";
    shell::Application application(settings::SettingsLocation::inFolder(
        settings::SettingsLocation::settingsFolder(programFolder), programFolder));
    ErrorOutputPrompt prompt;
    try {
        application.create();
    } catch (const std::exception& error) {
        // A failure here is reported but does not end the program; started() below decides whether
        // there is a window worth saving.
        prompt.message(error.what());
    }

    app::TMenuPrinc window(application, prompt, arguments);
    window.show();
    window.FormActivate();
    if (!window.started()) return 1;
    // Handles the events queued by showing and activating the window before its picture is taken.
    QApplication::processEvents();
    // save() picks the image format from the file suffix and returns false when it cannot write
    // the file.
    if (!window.grab().save(picture)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", argv[1]);
        return 1;
    }
    return 0;
}
