/*
 * Excludes events already sent, by means of S-3000, driving the exclusion screen without a window.
 * The command checks the event and the employer, opens the screen on the logged sends and prints
 * them; exclude() then turns the options into choices on that screen and runs them. Choices follow
 * the screen's order: a row first, then a worker or a typed CPF and receipt, then the run. Row
 * numbers index the screen's list, so they hold while that list keeps its order.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "builders/conversions.h"
#include "cli/line_prompt.h"
#include "cli/commands.h"
#include "cli/fault_point_option.h"
#include "cli/screen_command.h"
#include "screens/event_choice.h"
#include "screens/exclusion_screen.h"

namespace cli {

namespace {

using screens::ExclusionList;

constexpr const char* usage =
    "excluir <evento> <formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> "
    "<empresa> --registro CODIGO [--funcionario CODIGO | --todos] [--cpf CPF --recibo RECIBO] "
    "[--desde dd/mm/aaaa] [--enviar]";

// "--desde dd/mm/aaaa"; without it, every send logged.
std::tm firstDay(const std::optional<std::string>& text) {
    // Without a day, the zeroed tm with day 1 means 1 January 1900, since tm_year counts from 1900
    // and tm_mon from 0. Leaving tm_mday at 0 would name the day before.
    if (auto day = dayOption(text, "--desde")) return *day;
    std::tm day{};
    day.tm_mday = 1;
    return day;
}

// The rows of the list logged under the code, oldest first.
std::vector<std::size_t> rowsOf(const ExclusionList& list, const std::string& code) {
    std::vector<std::size_t> rows;
    for (std::size_t index = 0; index < list.rows().size(); ++index) {
        // An empty code matches no row, so leaving out --registro does not pick up rows with an
        // empty key.
        if (!code.empty() && list.rows()[index][ExclusionList::Key] == code) rows.push_back(index);
    }
    return rows;
}

// The block row of the period whose worker range holds the worker.
std::optional<std::size_t> blockOf(const ExclusionList& list, const std::vector<std::size_t>& rows,
                                   const std::string& worker) {
    for (const std::size_t index : rows) {
        const auto& row = list.rows()[index];
        // The codes are compared as text, with both ends included: "0010" lies between "0003" and
        // "0020", but "9" sorts after "10". The code must therefore be typed with the same width
        // as in the list.
        if (row[ExclusionList::FirstCode] <= worker && worker <= row[ExclusionList::LastCode])
            return index;
    }
    return std::nullopt;
}

// Turns a worker code into its position in the current selection, so the worker's row must be
// chosen first. Throws when the code is not there, leaving the choice of worker unchanged.
void chooseWorker(screens::ExclusionScreen& screen, const std::string& worker) {
    const auto& workers = screen.selection.workers;
    for (std::size_t position = 0; position < workers.size(); ++position) {
        if (workers[position] == worker) {
            screen.chooseWorker(position);
            return;
        }
    }
    throw std::runtime_error("O funcionário " + worker + " não tem recibo nesse envio.");
}

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::puts(line.c_str());
}

// Runs the exclusions chosen on the screen (the interactive one, or those of the selection line)
// and prints what the run wrote in the message area.
screens::RunOutcome runShown(screens::ExclusionScreen& screen, bool interactive,
                             screens::RunMode mode) {
    // A typed CPF and receipt go through exclude(), a choice made from the list through run();
    // both leave their text in the same memos, printed below.
    const screens::RunOutcome outcome = interactive ? screen.exclude() : screen.run();
    if (mode == screens::RunMode::Generate) std::fputs(screen.memos.MemoResp.c_str(), stdout);
    printLines(screen.memos.MemoDados);
    printLines(screen.memos.memoLog);
    return outcome;
}

// The exclusions the options ask for, each run in turn; the outcomes, in order.
std::vector<screens::RunOutcome> exclude(screens::ExclusionScreen& screen, const Options& options,
                                         const std::string& event, screens::RunMode mode) {
    const std::string code = builders::trimmed(options.value("--registro").value_or(""));
    const auto rows = rowsOf(screen.list, code);
    const bool inBlocks = screens::sentInBlocks(event);
    const auto cpf = options.value("--cpf");
    if (cpf || options.value("--recibo")) {
        // The row gives the event and, for S-1200 and S-1210, the period.
        if (rows.empty() && (inBlocks || screen.list.filledRows().empty())) {
            throw std::runtime_error("Nenhum envio com recibo do " + event +
                                     (code.empty() ? "" : " registrado como " + code) + ".");
        }
        // The last match is the latest send. Row 0 stands in when no row matches, which the check
        // above allows just for events not sent in blocks and with some filled row in the list.
        screen.chooseRow(rows.empty() ? 0 : rows.back());
        screen.leaveCpf(cpf.value_or(""));
        screen.typeReceipt(options.value("--recibo").value_or(""));
        // Asked after both fields are set, because it judges the row, CPF and receipt together;
        // nothing is run when it refuses.
        if (!screen.canExclude()) {
            throw std::runtime_error(
                "Informe o --cpf de um funcionário da empresa e o --recibo "
                "de 23 caracteres.");
        }
        return {runShown(screen, true, mode)};
    }
    if (rows.empty()) {
        throw std::runtime_error("Nenhum envio com recibo do " + event + " registrado como " +
                                 code + ".");
    }
    if (!inBlocks) {
        // An event not sent in blocks needs no worker. Of several sends under the same code, the
        // latest is excluded.
        screen.chooseRow(rows.back());
        return {runShown(screen, false, mode)};
    }
    if (options.flag("--todos")) {
        std::vector<screens::RunOutcome> outcomes;
        for (const std::size_t row : rows) {
            screen.chooseRow(row);
            // A block with no workers to choose has no position 0, so it is passed over and adds
            // no outcome.
            if (screen.selection.workers.empty()) continue;
            screen.chooseWorker(0);
            outcomes.push_back(runShown(screen, false, mode));
        }
        return outcomes;
    }
    const auto worker = options.value("--funcionario");
    if (!worker) throw std::runtime_error("Informe --funcionario CODIGO ou --todos.");
    // The range tells which block could hold the worker, not that it does: a code between the
    // first and last may have no receipt there, and chooseWorker() then throws before anything
    // runs.
    const auto block = blockOf(screen.list, rows, *worker);
    if (!block) {
        throw std::runtime_error("Nenhum bloco de " + code + " tem o funcionário " + *worker + ".");
    }
    screen.chooseRow(*block);
    chooseWorker(screen, *worker);
    return {runShown(screen, false, mode)};
}

}  // namespace

int runExclusionCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    ScreenCommand command(arguments, context,
                          {"--registro", "--funcionario", "--cpf", "--recibo", "--desde"},
                          {"--todos", "--enviar"}, usage);
    const std::string& event = command.event();
    // An event the screen cannot exclude is refused here, before the screen is built and opened.
    const auto& events = screens::excludableEvents();
    if (std::none_of(events.begin(), events.end(), [&](const screens::ExcludableEvent& excludable) {
            return excludable.code == event;
        })) {
        throw std::runtime_error("O evento " + event + " não é excluído pelo S-3000 desta tela.");
    }
    // Sending has to be asked for with --enviar; by default the run just generates the exclusion
    // and prints it.
    const screens::RunMode mode =
        command.options().flag("--enviar") ? screens::RunMode::Send : screens::RunMode::Generate;
    shell::Application& application = command.application();
    screens::EventChoiceInputs choiceInputs;
    choiceInputs.employerNumber = application.settingsScreen().edtIdEmpregador;
    choiceInputs.event = "S-3000";
    choiceInputs.mode = mode;
    // Applies the event choice's own checks to S-3000 with the configured employer number. An
    // answer other than the exclusion screen stops the command with that choice's message.
    const screens::EventChoice choice = screens::chooseEvent(choiceInputs);
    if (choice.next != screens::EventChoice::Next::ExclusionScreen) {
        throw std::runtime_error(choice.message);
    }

    LinePrompt prompt;
    const screens::RunSettings settings{
        mode, screens::sendGroup("S-3000"),
        std::chrono::milliseconds(application.settingsScreen().seEsperaAposEnvio)};
    screens::ExclusionScreen screen(application.component(), command.session(), prompt,
                                    application.buildContext(), settings);
    screen.refreshCompanyAndCounters = [&] {
        application.mainScreen().refreshCompanyAndCounters();
    };
    // Set before the run starts, so that the sends made by it can reach the point.
    screen.faultPoint = faultPointFromEnvironment();
    // Opening comes before choosing the event, and both come before the list is printed and
    // searched by exclude().
    screen.open(firstDay(command.options().value("--desde")));
    screen.chooseEvent(event);
    printGrid(screen.list);

    bool succeeded = true;
    // The exclusions have all run by the time this loop starts, so a failed outcome does not stop
    // later blocks; it just turns the exit status to 1.
    for (const screens::RunOutcome& outcome : exclude(screen, command.options(), event, mode)) {
        succeeded = succeeded && outcome.succeeded();
    }
    return succeeded ? 0 : 1;
}

}  // namespace cli
