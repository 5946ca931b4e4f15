/*
 * Runs two of the screens' queries from the command line, the S-1200 conference and the search for
 * pending employees, and prints their results as text. Both commands parse their options, start
 * the application with the eight positional arguments, and query through the main screen's session
 * with the company taken from the build context. With --csv the same result is also saved to a
 * file, after it has been printed.
 */
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/screen_command.h"
#include "screens/csv_export.h"
#include "screens/pending_employees.h"
#include "screens/s1200_conference.h"

namespace cli {

namespace {

// The eight positional arguments in the order startedApplication receives them; started() checks
// their count against this list.
constexpr const char* startArguments =
    "<formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> <empresa>";

std::unique_ptr<shell::Application> started(const Options& options, const CommandContext& context,
                                            const std::string& usage) {
    // Checked before the application starts, so a missing argument gives the usage line instead of
    // an error from the start itself.
    if (options.positional().size() != 8) throw std::runtime_error("uso: esocial-cli " + usage);
    return startedApplication(context, options.positional());
}

void printLine(const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& cell : cells) line += (line.empty() ? "" : " | ") + cell;
    std::puts(line.c_str());
}

void saveWhenAsked(const Options& options, const screens::TextTable& table) {
    // Both commands call this last: if the file cannot be written, the result is already on
    // standard output.
    if (const auto file = options.value("--csv")) screens::writeCsvFile(*file, table);
}

}  // namespace

int runS1200ConferenceCommand(const std::vector<std::string>& arguments,
                              const CommandContext& context) {
    const std::string usage = std::string("conferencia-s1200 ") + startArguments +
                              " --competencia MM/AAAA [--tipo M|A] [--funcionario CODIGO] "
                              "[--csv ARQUIVO]";
    const Options options(arguments, {"--competencia", "--tipo", "--funcionario", "--csv"}, {});
    if (!options.value("--competencia")) throw std::runtime_error("uso: esocial-cli " + usage);
    // An absent --tipo passes. A given value is compared exactly, so "m" is refused like any other
    // text.
    if (const auto kind = options.value("--tipo"); kind && *kind != "M" && *kind != "A") {
        throw std::runtime_error("--tipo espera M ou A: " + *kind);
    }
    const builders::PeriodInputs period = periodInputs(options);
    const auto application = started(options, context, usage);
    const builders::BuildContext current = application->buildContext();
    // The company code and flag come from the context built after the start, while the period,
    // kind and worker come from the options.
    const auto grid = screens::s1200Conference(application->mainScreen().session(),
                                               {current.companyCode, current.consolidationFlag,
                                                period.competence, period.kind, period.onlyWorker});
    // A missing grid is treated as a missing period. A grid without rows is a valid answer and
    // prints just its headings.
    if (!grid) throw std::runtime_error("informe a competência: --competencia MM/AAAA");
    printLine(grid->headings);
    for (const auto& row : grid->rows) printLine(row);
    saveWhenAsked(options, *grid);
    return 0;
}

int runPendingEmployeesCommand(const std::vector<std::string>& arguments,
                               const CommandContext& context) {
    const std::string usage =
        std::string("pendentes-admissao ") + startArguments + " [--csv ARQUIVO]";
    const Options options(arguments, {"--csv"}, {});
    const auto application = started(options, context, usage);
    const builders::BuildContext current = application->buildContext();
    screens::PendingEmployeesProgress progress;
    // The search reports through this callback, so lines appear as employees are found; the CSV
    // table is built later from the complete returned list.
    progress.found = [](const screens::PendingEmployee& employee) {
        std::puts(screens::pendingEmployeeLine(employee).c_str());
    };
    const auto pending =
        screens::searchPendingEmployees(application->mainScreen().session(), current.companyCode,
                                        current.consolidationFlag, progress);
    // Printed by its length, so the message needs no ending zero; "%.*s" expects that length as an
    // int, hence the cast.
    std::printf("%.*s\n", static_cast<int>(screens::searchEndMessage.size()),
                screens::searchEndMessage.data());
    saveWhenAsked(options, screens::pendingEmployeesTable(pending));
    return 0;
}

}  // namespace cli
