/*
 * Lists the batches sent for one event since a given day and works on that list. Both commands
 * open a ScreenCommand, derive a filter and consultation inputs from it through browser(), and
 * load a SentBatches list that later steps update or select in. The receipts command searches for
 * missing receipts and prints the list afterwards, while the batches command can delete one batch,
 * print, and then consult one. Deleting and consulting act on the selected row, so selectProtocol
 * has to come first.
 */
#include <cstdio>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/line_prompt.h"
#include "cli/commands.h"
#include "cli/screen_command.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"

namespace cli {

namespace {

constexpr const char* startArguments =
    "<formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> <empresa>";

// "--desde dd/mm/aaaa", today when not given.
std::tm firstDay(const std::optional<std::string>& text) {
    if (auto day = dayOption(text, "--desde")) return *day;
    const std::time_t now = std::time(nullptr);
    // localtime returns a pointer to a shared buffer, so the date is copied out. The other fields
    // stay zero, giving midnight, the same form dayOption returns.
    const std::tm* local = std::localtime(&now);
    std::tm day{};
    day.tm_year = local->tm_year;
    day.tm_mon = local->tm_mon;
    day.tm_mday = local->tm_mday;
    return day;
}

// The browser of the command's event and company, and what its consultations depend on.
struct Browser {
    screens::SentBatchFilter filter;
    screens::ReceiptInputs inputs;
};

// Checks the event before any list is loaded, so an unknown code ends with a message and not with
// an empty list. Only the batches command declares --rejeitados, so onlyRejected stays false for
// the receipts command.
Browser browser(ScreenCommand& command) {
    if (!screens::isSentBatchEvent(command.event())) {
        throw std::runtime_error("Evento desconhecido: " + command.event() +
                                 ". Use um dos códigos da consulta de envios, como S-2200 ou "
                                 "S-2230-Férias.");
    }
    const builders::BuildContext current = command.application().buildContext();
    Browser browser;
    browser.filter = {current.companyCode, command.event(),
                      firstDay(command.options().value("--desde"))};
    browser.inputs.companyCode = current.companyCode;
    browser.inputs.consolidationFlag = current.consolidationFlag;
    browser.inputs.onlyRejected = command.options().flag("--rejeitados");
    return browser;
}

// Selects the listed row of the protocol; throws when the list has none.
void selectProtocol(screens::SentBatches& batches, const std::string& protocol) {
    const auto& rows = batches.rows();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        // A row with an empty Key cell is passed over even if its protocol matches. When several
        // rows share the protocol, the first is selected.
        if (!rows[index][screens::SentBatches::Key].empty() &&
            rows[index][screens::SentBatches::Protocol] == protocol) {
            batches.select(index);
            return;
        }
    }
    throw std::runtime_error("O protocolo " + protocol + " não está na lista de envios.");
}

}  // namespace

int runReceiptsCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    ScreenCommand command(
        arguments, context, {"--desde"}, {},
        std::string("recibos <evento> ") + startArguments + " [--desde dd/mm/aaaa]");
    const Browser chosen = browser(command);
    screens::SentBatches batches = screens::ListSentBatches(command.session(), chosen.filter);
    LinePrompt prompt;
    // Returns before any search when there is nothing to fetch, and counts as success.
    if (!batches.canFetchReceipts()) {
        printGrid(batches);
        std::puts("Nenhum envio registrado.");
        return 0;
    }
    const screens::ReceiptSearch search = screens::RecordReceipts(
        command.application().component(), command.session(), batches, chosen.inputs, prompt);
    // Printed after the search, which was given this same list to work on.
    printGrid(batches);
    std::printf("%zu lote(s) com os recibos gravados, %zu ainda sem recibos.\n", search.consulted,
                search.unsettled);
    // A script can repeat the command while it ends with 1, until the search is complete.
    return search.complete() ? 0 : 1;
}

int runSentBatchesCommand(const std::vector<std::string>& arguments,
                          const CommandContext& context) {
    ScreenCommand command(arguments, context, {"--desde", "--excluir", "--consultar"},
                          {"--rejeitados"},
                          std::string("lotes <evento> ") + startArguments +
                              " [--desde dd/mm/aaaa] [--excluir PROTOCOLO] [--consultar "
                              "PROTOCOLO] [--rejeitados]");
    const Browser chosen = browser(command);
    screens::SentBatches batches = screens::ListSentBatches(command.session(), chosen.filter);
    if (const auto protocol = command.options().value("--excluir")) {
        selectProtocol(batches, *protocol);
        // Answers for the row just selected, so it cannot be asked before selectProtocol.
        if (!batches.canDeleteSelected()) {
            throw std::runtime_error("O protocolo " + *protocol +
                                     " já tem recibo e não pode ser excluído.");
        }
        // The returned list replaces the old one, so the grid and --consultar below work on the
        // state after the deletion.
        batches = screens::deleteSelectedBatch(command.session(), batches, chosen.filter);
    }
    printGrid(batches);
    if (const auto protocol = command.options().value("--consultar")) {
        // Selects again, since the list may have been replaced above; a protocol no longer in it
        // throws after the grid was printed.
        selectProtocol(batches, *protocol);
        const auto lines = screens::ShowBatchResult(command.application().component(),
                                                    command.session(), batches, chosen.inputs);
        if (lines.empty()) {
            std::puts("Não foi possível consultar o protocolo.");
            return 1;
        }
        for (const std::string& line : lines) std::puts(line.c_str());
    }
    return 0;
}

}  // namespace cli
