/*
 * Prints the pending records of one event and company as a grid; failures leave as exceptions for
 * main to report.
 */
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/screen_command.h"
#include "screens/pending_list.h"

namespace cli {

int runPendingCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    ScreenCommand command(arguments, context, {}, {},
                          "pendentes <evento> <formato-data> <provedor> <servidor> <porta> "
                          "<banco> <usuario> <senha> <empresa>");
    const screens::PendingList list =
        screens::listPending(command.session(), command.event(), command.pendingListInputs());
    printGrid(list);
    // An empty list is a normal answer, so it gets a message and still exits with 0.
    if (list.filledRows().empty()) std::puts("Nenhum registro pendente.");
    return 0;
}

}  // namespace cli
