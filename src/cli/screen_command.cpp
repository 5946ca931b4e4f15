/*
 * Holds what the commands over an event's screen share: starting the application, turning options
 * into period and pending-list inputs, and printing a record grid. ScreenCommand parses the
 * options, checks the number of positional arguments and only then starts the application. Period
 * values are checked later, when a command asks for the inputs, so a bad one is refused after the
 * start. Fixed tables turn the short codes typed by the user into the item texts the inputs carry.
 */
#include "cli/screen_command.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "cli/certificate_option.h"
#include "screens/period_inputs.h"

namespace cli {

namespace {

// The first set is taken by value, so a caller's set is left unchanged or can be moved in. An
// option present in both appears once.
std::set<std::string> joined(std::set<std::string> first, const std::set<std::string>& second) {
    first.insert(second.begin(), second.end());
    return first;
}

// The items of the period's lists by the codes the options take.
using Items = std::array<std::pair<std::string_view, std::string_view>, 3>;
constexpr Items kindCodes{{{"M", "Mensal"}, {"1", "1ª Parc 13º + Mensal"}, {"A", "Anual (13º)"}}};
// Maps each item to itself, so that --tipo-competencia, which takes the full text, goes through
// the same lookup and error message as the short codes of --tipo.
constexpr Items kindItems{{{"Mensal", "Mensal"},
                           {"1ª Parc 13º + Mensal", "1ª Parc 13º + Mensal"},
                           {"Anual (13º)", "Anual (13º)"}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> reliefCodes{
    {{"S", "Sim"}, {"N", "Não"}}};
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> substitutionCodes{
    {{"1", "Integralmente substituída"}, {"2", "Parcialmente substituída"}}};

// The count must not exceed the number of cells, since the index is not checked.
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
    // Set before create and start, so that a PIN requested during either already reaches the
    // terminal prompt.
    application->component().OnPedirPin = terminalPinPrompt();
    application->create();
    application->start(start);
    return application;
}

const std::set<std::string> periodOptions{"--competencia",      "--tipo",
                                          "--tipo-competencia", "--data-pagamento",
                                          "--data-13",          "--data-13-parcela1",
                                          "--desoneracao",      "--substituicao",
                                          "--percentual",       "--funcionario"};

// Built from periodOptions at program start, so it must stay below it: objects in one source file
// are initialized in the order they are defined.
const std::set<std::string> pendingListOptions =
    joined(periodOptions, {"--mp936-acordo", "--mp936-grupo", "--mp936-status"});

builders::PeriodInputs periodInputs(const Options& options) {
    builders::PeriodInputs inputs;
    // Dereferences the option without a test, so call it only after checking that the option was
    // given. For --tipo, "M" gives "Mensal", and an unknown code is refused with the list "M, 1,
    // A".
    const auto chosen = [&](const std::string& option, const auto& items) {
        const std::string given = *options.value(option);
        for (const auto& [code, item] : items) {
            if (given == code) return std::string(item);
        }
        std::string known;
        for (const auto& [code, item] : items)
            known += (known.empty() ? "" : ", ") + std::string(code);
        throw std::runtime_error(option + " espera " + known + ": " + given);
    };
    inputs.competence = options.value("--competencia").value_or("");
    // A missing --competencia is checked as empty text, so competenceAccepted also decides whether
    // it may be left out.
    if (!screens::competenceAccepted(inputs.competence)) {
        throw std::runtime_error("--competencia espera MM/AAAA, de 01/2018 a 12/2028: " +
                                 inputs.competence);
    }
    // With both options given --tipo wins, and the value of --tipo-competencia is not even
    // checked.
    if (options.value("--tipo")) {
        inputs.kind = chosen("--tipo", kindCodes);
    } else if (options.value("--tipo-competencia")) {
        inputs.kind = chosen("--tipo-competencia", kindItems);
    }
    inputs.firstInstallmentDate = options.value("--data-13-parcela1").value_or("");
    inputs.paymentDate = options.value("--data-pagamento").value_or("");
    inputs.thirteenthPaymentDate = options.value("--data-13").value_or("");
    inputs.onlyWorker = options.value("--funcionario").value_or("");
    if (options.value("--desoneracao")) {
        // "S" gives true and "N" false; without the option the field keeps its initial value.
        inputs.payrollRelief = chosen("--desoneracao", reliefCodes) == "Sim";
    }
    if (options.value("--substituicao")) {
        inputs.substitution = chosen("--substituicao", substitutionCodes);
    }
    if (const auto percent = options.value("--percentual")) {
        // Checking the length and the digits first means std::stoi can neither throw nor overflow.
        // "7" and "07" both give 7, while an empty value, "100" and "-5" are refused. Taking each
        // character as unsigned char keeps isdigit defined for accented letters.
        const bool twoDigits = !percent->empty() && percent->size() <= 2 &&
                               std::all_of(percent->begin(), percent->end(),
                                           [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!twoDigits) throw std::runtime_error("--percentual espera de 0 a 99: " + *percent);
        inputs.notSubstitutedPercent = std::stoi(*percent);
    }
    return inputs;
}

ScreenCommand::ScreenCommand(const std::vector<std::string>& arguments,
                             const CommandContext& context, std::set<std::string> valued,
                             std::set<std::string> flags, std::string_view usage)
    : options_(arguments, joined(std::move(valued), pendingListOptions), std::move(flags)) {
    // Nine is the event plus the eight start arguments. The test must come before the start, which
    // skips the first element and passes on the rest.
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
    // Goes through the full period check, so this method throws for any bad period option, even
    // one the list does not use.
    const builders::PeriodInputs period = periodInputs();
    inputs.competence = period.competence;
    inputs.competenceKind = period.kind;
    inputs.workerCode = period.onlyWorker;
    // The agreement switches these inputs on: --mp936-grupo and --mp936-status given without it
    // have no effect. With it, a missing group is empty and a missing status becomes "0 =
    // Incluir".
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
    // The mark column is the last one, so printing one column fewer hides it. One marked row is
    // enough to show it for all rows and the headings.
    const std::size_t shown =
        marked ? screens::RecordGrid::columnCount : screens::RecordGrid::columnCount - 1;
    std::puts(grid.title().c_str());
    printCells(grid.headings(), shown);
    for (const auto& row : rows) printCells(row, shown);
}

}  // namespace cli
