/*
 * Works the S-2240 window from the command line with one of four actions: list the pending
 * records, generate, send or fetch receipts. The action stands where other commands take the
 * event, so ScreenCommand can parse the line and start the application unchanged. Filters,
 * callback and fault point are set on the window before it loads, and the run or the receipt query
 * follows the load. The same grids and answer text are printed at the end for every action, and
 * only generating and sending can return 1.
 */
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/line_prompt.h"
#include "cli/commands.h"
#include "cli/fault_point_option.h"
#include "cli/screen_command.h"
#include "screens/event_choice.h"
#include "screens/s2240_window.h"
#include "shell/application.h"

namespace cli {

namespace {

constexpr const char* usage =
    "s2240 pendentes|gerar|enviar|recibos <formato-data> <provedor> <servidor> <porta> <banco> "
    "<usuario> <senha> <empresa> [--funcionario-inicial CODIGO] [--funcionario-final CODIGO] "
    "[--funcao-inicial CODIGO] [--funcao-final CODIGO] [--por-funcao]";

void printCells(const std::vector<std::string>& cells) {
    std::string line;
    // The separator depends on the position and not on the text so far, so an empty first cell
    // keeps its place: an empty cell and "A" give " | A".
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i == 0 ? "" : " | ") + cells[i];
    std::puts(line.c_str());
}

void printBlocks(const screens::BlockGrid& grid) {
    // The cells are copied into a vector because printCells takes no other container.
    printCells({grid.headings.begin(), grid.headings.end()});
    for (const auto& row : grid.rows) printCells({row.begin(), row.end()});
}

void printReturn(const screens::ReturnGrid& grid) {
    // With no returns to show, the headings are left out as well.
    if (grid.rows.empty()) return;
    printCells({grid.headings.begin(), grid.headings.end()});
    for (const auto& row : grid.rows) printCells({row.begin(), row.end()});
}

}  // namespace

int runS2240Command(const std::vector<std::string>& arguments, const CommandContext& context) {
    ScreenCommand command(
        arguments, context,
        {"--funcionario-inicial", "--funcionario-final", "--funcao-inicial", "--funcao-final"},
        {"--por-funcao"}, usage);
    // The first positional argument is the action here. It is checked after the application has
    // started, since the constructor above does both the parsing and the start.
    const std::string& action = command.event();
    if (action != "pendentes" && action != "gerar" && action != "enviar" && action != "recibos") {
        throw std::runtime_error(std::string("uso: ") + usage);
    }
    shell::Application& application = command.application();
    // Listing and fetching receipts also run in Send mode, so for them, as for sending, the role
    // options are accepted but not applied.
    const auto mode = action == "gerar" ? screens::RunMode::Generate : screens::RunMode::Send;
    const screens::RunSettings settings{
        mode, screens::sendGroup("S-2240"),
        std::chrono::milliseconds(application.settingsScreen().seEsperaAposEnvio)};
    LinePrompt prompt;
    screens::S2240Window window(application.component(), command.session(), prompt,
                                application.buildContext(), settings);
    const auto& options = command.options();
    window.filters.cod1 = options.value("--funcionario-inicial").value_or("");
    window.filters.cod2 = options.value("--funcionario-final").value_or("");
    // The role filters belong to the generate-only mode, as in the window.
    if (mode == screens::RunMode::Generate) {
        window.filters.fun1 = options.value("--funcao-inicial").value_or("");
        window.filters.fun2 = options.value("--funcao-final").value_or("");
        window.filters.byRole = options.flag("--por-funcao");
    }
    // The lambda refers to the application owned by command, which is declared before the window
    // and so outlives it.
    window.refreshCompanyAndCounters = [&] {
        application.mainScreen().refreshCompanyAndCounters();
    };
    window.faultPoint = faultPointFromEnvironment();
    window.load();
    // Stays true for the actions that do not run anything.
    bool succeeded = true;
    if (action == "gerar" || action == "enviar") {
        const screens::S2240Outcome outcome = window.run();
        // Finishing is not enough: a run of a hundred records with one refused, not built, passed
        // over or unanswered gives status 1.
        succeeded = outcome.finished && outcome.refused == 0 && outcome.notBuilt == 0 &&
                    outcome.passedOver == 0 && outcome.unanswered == 0;
    } else if (action == "recibos") {
        window.fetchReceipts();
    }
    printGrid(window.records);
    printBlocks(window.plan.grid);
    printReturn(window.retorno);
    std::fputs(window.resposta.c_str(), stdout);
    return succeeded ? 0 : 1;
}

}  // namespace cli
