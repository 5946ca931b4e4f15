/*
 * Runs the three steps of the qualification from the command line: writing the file of workers,
 * reading the returned file and optionally storing its rows, and drawing the stored results as a
 * PDF. Each command first builds a QualificationCommand, which checks the arguments and starts the
 * application, then takes the session and company code from its main screen. The return command
 * stores rows only with --gravar, and the report reads through the same session, so a report meant
 * to show a new return has to run after that return was stored.
 */
#include <QDate>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/screen_command.h"
#include "reports/qualification_report_pdf.h"
#include "screens/qualification_file.h"
#include "screens/qualification_report.h"
#include "screens/qualification_return.h"
#include "screens/qualification_table.h"

namespace cli {

namespace {

constexpr const char* startArgumentsUsage =
    "<formato-data> <provedor> <servidor> <porta> <banco> <usuario> <senha> <empresa>";

// The options and the application started on the last eight positional arguments; the ones
// before them are the command's own.
struct QualificationCommand {
    // The count must be exact, because the start arguments are found by position. With
    // ownArguments 1, as in the return command, nine positionals are needed: element 0 is the file
    // and elements 1 to 8 start the application. The count is checked before startedApplication,
    // so a wrong one throws without starting anything.
    QualificationCommand(const std::vector<std::string>& arguments, const CommandContext& context,
                         std::size_t ownArguments, std::set<std::string> valued,
                         std::set<std::string> flags, const std::string& usage)
        : options(arguments, std::move(valued), std::move(flags)) {
        const auto& positional = options.positional();
        if (positional.size() != ownArguments + 8) {
            throw std::runtime_error("uso: esocial-cli " + usage);
        }
        application =
            startedApplication(context, {positional.begin() + ownArguments, positional.end()});
    }

    payroll::PayrollSession& session() { return application->mainScreen().session(); }
    const std::string& companyCode() const { return application->mainScreen().companyCode(); }

    Options options;
    std::unique_ptr<shell::Application> application;
};

// The explanation's two lines on one.
std::string oneLine(std::string text) {
    // Searches again from the start after each replacement; it ends because each pass removes one
    // CR LF and " - " adds none. "a\r\nb" becomes "a - b".
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, " - ");
    return text;
}

void printReturn(const screens::QualificationReturn& processed) {
    const auto& captions = screens::qualificationCaptions();
    std::string line;
    for (const auto caption : captions) line += (line.empty() ? "" : " | ") + std::string(caption);
    std::puts(line.c_str());
    for (const auto& row : processed.rows) {
        line.clear();
        for (std::size_t field = 0; field < row.cells.size(); ++field) {
            line += (field == 0 ? "" : " | ") + row.cells[field];
        }
        std::puts(line.c_str());
        // Cells and captions share the same index, so both must keep the same field order. Cells
        // before firstResultField are printed in the row above but get no explanation line.
        for (std::size_t field = screens::firstResultField; field < row.cells.size(); ++field) {
            // Two rules decide what is explained: a field after CpfNome counts as soon as it is
            // not empty, while the result fields up to CpfNome count only when signalsProblem says
            // so. An empty explanation prints nothing.
            const bool worthTelling = field > screens::CpfNome
                                          ? !row.cells[field].empty()
                                          : screens::signalsProblem(row.cells[field]);
            const std::string explanation =
                worthTelling ? screens::qualificationExplanation(field, row.cells[field]) : "";
            if (!explanation.empty()) {
                std::printf("    %s: %s\n", std::string(captions[field]).c_str(),
                            oneLine(explanation).c_str());
            }
        }
    }
}

// The report is drawn with Qt's painter, which needs a GUI application; without a display the
// command draws off-screen.
std::unique_ptr<QGuiApplication> guiApplication() {
    // Qt allows one application object per process, so an existing one is kept and the caller gets
    // null.
    if (QCoreApplication::instance() != nullptr) return nullptr;
#if !defined(_WIN32) && !defined(__APPLE__)
    // The platform is read when QGuiApplication is constructed, so the variable must be set before
    // that. It replaces a value already in the environment.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
#endif
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, which outlasts
    // this function; hence the statics.
    static int argc = 1;
    static char name[] = "esocial-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int runQualificationFileCommand(const std::vector<std::string>& arguments,
                                const CommandContext& context) {
    QualificationCommand command(
        arguments, context, 0, {"--saida"}, {},
        std::string("qualificacao-gerar ") + startArgumentsUsage + " [--saida ARQUIVO]");
    const std::string file = command.options.value("--saida").value_or(
        screens::qualificationFileName(command.companyCode()));
    const std::size_t workers = screens::writeQualificationFile(
        command.session(), command.companyCode(),
        command.application->mainScreen().consolidationFlag(), file);
    std::printf("%s: %zu trabalhadores\n", file.c_str(), workers);
    std::puts(std::string(screens::qualificationFileDone).c_str());
    return 0;
}

int runQualificationReturnCommand(const std::vector<std::string>& arguments,
                                  const CommandContext& context) {
    QualificationCommand command(
        arguments, context, 1, {}, {"--somente-inconsistencias", "--gravar"},
        std::string("qualificacao-retorno ARQUIVO ") + startArgumentsUsage +
            " [--somente-inconsistencias] [--gravar]");
    const screens::QualificationReturn processed = screens::readQualificationReturn(
        command.options.positional().front(), command.options.flag("--somente-inconsistencias"));
    printReturn(processed);
    // Warnings go to stderr, apart from the rows on stdout, and do not change the exit status.
    for (const std::string& warning : processed.warnings)
        std::fprintf(stderr, "%s\n", warning.c_str());
    std::puts(std::string(screens::qualificationReturnDone).c_str());
    if (!command.options.flag("--gravar")) return 0;
    // With no rows fit to store, the command ends before storeQualification, so earlier results
    // are left as they were.
    if (!processed.canPrint()) {
        std::puts("Nenhum trabalhador a gravar.");
        return 0;
    }
    // Stores the same rows that were printed, as read with or without --somente-inconsistencias.
    const std::size_t stored =
        screens::storeQualification(command.session(), command.companyCode(), processed.rows);
    std::printf("%zu trabalhadores gravados em ESOQUALIFICACAO.\n", stored);
    return 0;
}

int runQualificationReportCommand(const std::vector<std::string>& arguments,
                                  const CommandContext& context) {
    QualificationCommand command(
        arguments, context, 0, {"--saida"}, {},
        std::string("qualificacao-relatorio ") + startArgumentsUsage + " --saida ARQUIVO.pdf");
    const auto file = command.options.value("--saida");
    if (!file) throw std::runtime_error("informe o arquivo do relatório: --saida ARQUIVO.pdf");
    const auto lines = screens::qualificationReportLines(command.session(), command.companyCode());
    // Held in a variable so that the application object lives until the PDF is written; an unnamed
    // temporary would be destroyed at once.
    const auto gui = guiApplication();
    reports::writeQualificationReportPdf(QString::fromStdString(*file), lines,
                                         QDate::currentDate());
    std::printf("Relatório gravado: %s (%zu trabalhadores)\n", file->c_str(), lines.size());
    return 0;
}

}  // namespace cli
