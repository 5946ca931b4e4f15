#include "cli/screen_command.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace cli {

namespace {

std::set<std::string> joined(std::set<std::string> first, const std::set<std::string>& second) {
    first.insert(second.begin(), second.end());
    return first;
}

void printCells(const std::vector<std::string>& cells, std::size_t count) {
    std::string line;
    for (std::size_t column = 0; column < count; ++column) {
        if (column > 0) line += " | ";
        line += cells[column];
    }
    std::puts(line.c_str());
}

}  // namespace

std::unique_ptr<shell::Application> startedApplication(const CommandContext& context,
                                                       const std::vector<std::string>& start) {
    auto application = std::make_unique<shell::Application>(context.settings);
    application->create();
    application->start(start);
    return application;
}

const std::set<std::string> pendingListOptions{"--competencia", "--tipo-competencia",
                                               "--funcionario", "--mp936-acordo",
                                               "--mp936-grupo", "--mp936-status"};

ScreenCommand::ScreenCommand(const std::vector<std::string>& arguments,
                             const CommandContext& context, std::set<std::string> valued,
                             std::set<std::string> flags, std::string_view usage)
    : options_(arguments, joined(std::move(valued), pendingListOptions), std::move(flags)) {
    if (options_.positional().size() != 9) {
        throw std::runtime_error("informe o evento e os oito argumentos de início: esocial-cli " +
                                 std::string(usage));
    }
    application_ = startedApplication(
        context, {options_.positional().begin() + 1, options_.positional().end()});
}

screens::PendingListInputs ScreenCommand::pendingListInputs() const {
    const builders::BuildContext current = application_->buildContext();
    screens::PendingListInputs inputs;
    inputs.companyCode = current.companyCode;
    inputs.consolidationFlag = current.consolidationFlag;
    inputs.competence = options_.value("--competencia").value_or("");
    inputs.competenceKind = options_.value("--tipo-competencia").value_or(inputs.competenceKind);
    inputs.workerCode = options_.value("--funcionario").value_or("");
    if (const auto agreement = options_.value("--mp936-acordo")) {
        inputs.mp936 = screens::PendingListInputs::Mp936{
            *agreement, options_.value("--mp936-grupo").value_or(""),
            options_.value("--mp936-status").value_or("0 = Incluir")};
    }
    return inputs;
}

void printGrid(const screens::RecordGrid& grid) {
    const auto rows = grid.filledRows();
    const bool marked = std::any_of(rows.begin(), rows.end(), [](const auto& row) {
        return !row[screens::RecordGrid::Mark].empty();
    });
    const std::size_t shown =
        marked ? screens::RecordGrid::columnCount : screens::RecordGrid::columnCount - 1;
    std::puts(grid.title().c_str());
    printCells(grid.headings(), shown);
    for (const auto& row : rows) printCells(row, shown);
}

}  // namespace cli
