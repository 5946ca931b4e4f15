/*
 * Runs the settings command in one of two exclusive modes: printing an example settings text to
 * stdout, or reading a certificate password and handing it to the settings store.
 */
#include <cstdio>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/options.h"
#include "settings/settings_example.h"

namespace cli {

int runSettingsCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    const Options options(arguments, {"--senha-certificado"}, {"--exemplo"});
    const auto password = options.value("--senha-certificado");
    // Equal values mean both modes were asked for, or neither: true == true and false == false
    // both throw, so exactly one remains below.
    if (options.flag("--exemplo") == password.has_value() || !options.positional().empty()) {
        throw std::runtime_error(
            "use: esocial-cli configuracao --exemplo | --senha-certificado ARQUIVO|-");
    }
    if (options.flag("--exemplo")) {
        std::fputs(settings::exampleSettingsText(context.programFolder).c_str(), stdout);
        return 0;
    }
    const settings::SettingsStore store(context.settings);
    store.StoreCertificatePassword(readPassword(password));
    std::fprintf(stderr, "Senha do certificado gravada, cifrada, em %s\n",
                 store.location().settingsFile.string().c_str());
    return 0;
}

}  // namespace cli
