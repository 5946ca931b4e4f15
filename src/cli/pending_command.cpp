#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "screens/pending_list.h"
#include "shell/application.h"

namespace cli {

namespace {

// One grid line: the key, text, protocol, date and receipt columns, separated by " | ".
void printCells(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t column = 0; column + 1 < cells.size(); ++column) {
        if (column > 0) line += " | ";
        line += cells[column];
    }
    std::puts(line.c_str());
}

}  // namespace

int runPendingCommand(const std::vector<std::string>& arguments, const CommandContext& context) {
    Options options(arguments,
                    {"--competencia", "--tipo-competencia", "--funcionario", "--mp936-acordo",
                     "--mp936-grupo", "--mp936-status"},
                    {});
    if (options.positional().size() != 9) {
        throw std::runtime_error(
            "informe o evento e os oito argumentos de início: esocial-cli "
            "pendentes <evento> <formato-data> <provedor> <servidor> "
            "<porta> <banco> <usuario> <senha> <empresa>");
    }
    shell::Application application(context.settings);
    application.create();
    application.start({options.positional().begin() + 1, options.positional().end()});
    const builders::BuildContext current = application.buildContext();
    screens::PendingListInputs inputs;
    inputs.companyCode = current.companyCode;
    inputs.consolidationFlag = current.consolidationFlag;
    inputs.competence = options.value("--competencia").value_or("");
    inputs.competenceKind = options.value("--tipo-competencia").value_or(inputs.competenceKind);
    inputs.workerCode = options.value("--funcionario").value_or("");
    if (const auto agreement = options.value("--mp936-acordo")) {
        inputs.mp936 = screens::PendingListInputs::Mp936{
            *agreement, options.value("--mp936-grupo").value_or(""),
            options.value("--mp936-status").value_or("0 = Incluir")};
    }
    const screens::PendingList list = screens::listPending(application.mainScreen().session(),
                                                           options.positional().front(), inputs);
    std::puts(list.title().c_str());
    printCells(list.headings());
    const auto rows = list.filledRows();
    for (const auto& row : rows) printCells(row);
    if (rows.empty()) std::puts("Nenhum registro pendente.");
    return 0;
}

}  // namespace cli
