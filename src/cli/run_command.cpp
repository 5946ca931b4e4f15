/*
 * Generates or sends the pending records of one event; the two commands share a single path and
 * differ in the run mode and the usage text. The event must first have a builder and then pass the
 * event choice, and only after that are its records listed. Depending on the event they run one by
 * one or grouped in blocks, with the starting line or the single worker set on the send bar
 * beforehand. Grids and memos are printed after the run. The status is 0 when the run succeeded or
 * when nothing was pending.
 */
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "builders/dispatch.h"
#include "cli/commands.h"
#include "cli/fault_point_option.h"
#include "cli/screen_command.h"
#include "screens/block_plan.h"
#include "screens/event_choice.h"
#include "screens/protocol_log.h"
#include "screens/send_run.h"

namespace cli {

namespace {

constexpr const char* startArguments =
    "<formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> <empresa>";

// The run's messages, as the window shows them in message boxes.
class PrintingPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override { std::puts(text.c_str()); }
};

// The builder of the event as the clerk names it; an unknown code is refused with the codes
// the clerk can use.
const builders::DispatchRow& chosenBuilder(const std::string& event) {
    // The vacation protocol event has a different name in the dispatch table, so it is translated
    // before the lookup; other names go through unchanged. Only out_of_range becomes the message
    // for the clerk, and other exceptions pass on as they are.
    try {
        return builders::dispatchRow(event == screens::vacationProtocolEvent ? "S-2230 férias"
                                                                             : event);
    } catch (const std::out_of_range&) {
        throw std::runtime_error("Evento desconhecido: " + event +
                                 ". Informe o código do evento, como S-1010, S-2200 ou "
                                 "S-2230-Férias.");
    }
}

// Why the command line cannot go on with an event the window would not list.
std::string refusal(const screens::EventChoice& choice, const std::string& event) {
    using Next = screens::EventChoice::Next;
    switch (choice.next) {
        case Next::Refused:
            return choice.message;
        case Next::Nothing:
            return "O evento " + event + " não tem lista de pendentes.";
        case Next::S2240Window:
            return "O S-2240 é enviado pela sua própria janela.";
        case Next::ExclusionScreen:
            return "O S-3000 é enviado pela tela de exclusão.";
        // A pending list is no refusal. It leaves the switch and gives an empty text, and runEvent
        // calls this function only for the other values.
        case Next::PendingList:
            break;
    }
    return {};
}

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::puts(line.c_str());
}

void printBlockGrid(const screens::BlockGrid& grid) {
    // Generic, so that the headings and the rows may be different container types as long as their
    // cells are strings.
    const auto print = [](const auto& cells) {
        std::string line;
        for (const std::string& cell : cells) line += (line.empty() ? "" : " | ") + cell;
        std::puts(line.c_str());
    };
    print(grid.headings);
    for (const auto& row : grid.rows) print(row);
}

// A line of the printed grid (from 1), as the row or block the run starts at.
std::size_t startLine(const std::string& text, std::size_t count) {
    // Zero is no valid line, so text that cannot be converted leaves it in place and fails the
    // same range check as a number out of range.
    std::size_t line = 0;
    try {
        line = std::stoul(text);
    } catch (const std::exception&) {
    }
    if (line < 1 || line > count) {
        throw std::runtime_error("--a-partir espera uma linha de 1 a " + std::to_string(count) +
                                 ": " + text);
    }
    // The clerk counts from 1 and the grids from 0: with five lines, "3" gives index 2, while "0"
    // and "6" have been refused above.
    return line - 1;
}

int runEvent(const std::vector<std::string>& arguments, const CommandContext& context,
             screens::RunMode mode, const std::string& usage) {
    // Only the options particular to these two commands are named here; ScreenCommand adds those
    // of the pending list. Its constructor also starts the application, so everything below can
    // use the session.
    ScreenCommand command(arguments, context, {"--a-partir", "--unico"}, {}, usage);
    shell::Application& application = command.application();
    const std::string& event = command.event();
    const builders::DispatchRow& builder = chosenBuilder(event);

    screens::EventChoiceInputs choiceInputs;
    choiceInputs.employerNumber = application.settingsScreen().edtIdEmpregador;
    choiceInputs.event = event;
    choiceInputs.mode = mode;
    // Reading the inputs also checks the period options, so a bad period throws before any record
    // is listed.
    const screens::PendingListInputs listInputs = command.pendingListInputs();
    choiceInputs.periodic = command.periodInputs();
    const screens::EventChoice choice = screens::chooseEvent(choiceInputs);
    if (choice.next != screens::EventChoice::Next::PendingList) {
        throw std::runtime_error(refusal(choice, event));
    }

    screens::PendingList records = screens::listPending(command.session(), event, listInputs);
    screens::SendBar bar = screens::prepareSendBar(event, mode, records);
    // With sending disabled the command ends here, before --a-partir and --unico are looked at,
    // and so their values are not checked.
    if (!bar.enviarAgoraEnabled) {
        printGrid(records);
        std::puts("Nenhum registro pendente.");
        return 0;
    }
    // For an event that is not sent in blocks the plan stays empty and is neither printed nor
    // passed to the run.
    const bool inBlocks = screens::sentInBlocks(event);
    screens::BlockPlan plan = inBlocks ? screens::PlanBlocks(records) : screens::BlockPlan{};
    if (const auto from = command.options().value("--a-partir")) {
        bar.choose(screens::SendBar::FromSelected);
        // The line counts blocks for an event sent in blocks and filled rows for the others. "2"
        // therefore starts at the second block of an S-1200, whatever number of workers the first
        // one holds.
        const std::size_t start =
            startLine(*from, inBlocks ? plan.blocks.size() : records.filledRows().size());
        if (inBlocks) {
            plan.grid.selected = start;
        } else {
            records.select(start);
        }
    }
    // Handled after --a-partir, so with both options given OnlyWorker is the later choice made on
    // the bar.
    if (const auto worker = command.options().value("--unico")) {
        if (!inBlocks) throw std::runtime_error("--unico vale só para o S-1200 e o S-1210.");
        bar.choose(screens::SendBar::OnlyWorker);
        bar.typeWorker(*worker);
    }

    PrintingPrompt prompt;
    screens::RunSettings settings{
        mode, screens::sendGroup(event),
        std::chrono::milliseconds(application.settingsScreen().seEsperaAposEnvio)};
    builders::BuildContext buildContext = application.buildContext();
    // The builders get the same period the event choice was given. It has to be set before the
    // context is handed to SendRun.
    buildContext.period = choiceInputs.periodic;
    screens::SendRun run(application.component(), command.session(), prompt, builder, buildContext,
                         settings);
    // The callback keeps a reference to the application, which command owns. Command is declared
    // before run and outlives it.
    run.refreshCompanyAndCounters = [&] { application.mainScreen().refreshCompanyAndCounters(); };
    run.faultPoint = faultPointFromEnvironment();
    const screens::RunOutcome outcome =
        inBlocks ? run.runBlocks(records, plan, bar) : run.runRecords(records, bar);

    printGrid(records);
    if (inBlocks) printBlockGrid(plan.grid);
    // The response memo is one text, written with no line break added, and only when generating;
    // the other two memos are lists printed line by line in both modes.
    if (mode == screens::RunMode::Generate) std::fputs(run.memos.MemoResp.c_str(), stdout);
    printLines(run.memos.MemoDados);
    printLines(run.memos.memoLog);
    return outcome.succeeded() ? 0 : 1;
}

}  // namespace

// The usage text built here is what ScreenCommand shows when the number of arguments is wrong.
int runGenerateCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    return runEvent(
        arguments, context, screens::RunMode::Generate,
        std::string("gerar <evento> ") + startArguments + " [--a-partir LINHA | --unico CODIGO]");
}

int runSendCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    return runEvent(
        arguments, context, screens::RunMode::Send,
        std::string("enviar <evento> ") + startArguments + " [--a-partir LINHA | --unico CODIGO]");
}

}  // namespace cli
