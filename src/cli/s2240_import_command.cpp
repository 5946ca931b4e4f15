/*
 * Reads S-2240 XML files, prints the rows assembled from them and, if the screen allows it, adds
 * their agents, equipment and responsibles through the payroll session. The application is started
 * first because the import needs its component and session. A single file that is not "Ok", or one
 * rejected during the import, makes the status 1 even when other data went in.
 */
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/line_prompt.h"
#include "cli/commands.h"
#include "cli/screen_command.h"
#include "screens/s2240_import.h"

namespace cli {

namespace {

// The arguments are split at this position: those before it start the application and the rest are
// file names.
constexpr std::size_t startArgumentCount = 8;

void printRow(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i == 0 ? "" : " | ") + cells[i];
    std::puts(line.c_str());
}

}  // namespace

int runS2240ImportCommand(const std::vector<std::string>& arguments,
                          const CommandContext& context) {
    // Equality is refused too, as at least one file is needed: eight arguments show the usage,
    // nine import one file.
    if (arguments.size() <= startArgumentCount) {
        throw std::runtime_error(
            "uso: s2240-importar <formato-data> <provedor> <servidor> <porta> <banco> <usuario> "
            "<senha> <empresa> <arquivo.xml>...");
    }
    const auto application =
        startedApplication(context, {arguments.begin(), arguments.begin() + startArgumentCount});
    LinePrompt prompt;
    screens::S2240Import import(application->component(), prompt);
    import.choose({arguments.begin() + startArgumentCount, arguments.end()});
    import.assemble();
    // The rows are printed before the import is decided on, so they are shown even when nothing
    // can be imported.
    printRow(screens::S2240Import::headings());
    for (const auto& row : import.rows()) printRow(row);

    bool failed = false;
    // A file with another status marks the command as failed but does not by itself stop the
    // import, which canImport decides.
    for (const auto& file : import.files()) failed = failed || file.status != "Ok";
    if (import.canImport()) {
        const screens::S2240ImportReport report =
            import.import(application->mainScreen().session());
        std::printf(
            "Incluídos: %d agentes (FOLFUNCA_FATOR), %d equipamentos (FOLFUNCA_EPI), %d "
            "responsáveis (FOLFUNCA_RESP)\n",
            report.agentsAdded, report.equipmentAdded, report.responsiblesAdded);
        // Keeps a failure found earlier, even if the import rejected no file.
        failed = failed || !report.rejectedFiles.empty();
    }
    return failed ? 1 : 0;
}

}  // namespace cli
