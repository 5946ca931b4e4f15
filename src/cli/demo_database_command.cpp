/*
 * Creates a SQLite database filled with a generated demonstration payroll, and beside it a
 * matching qualification return file. The steps depend on each other: the schema must exist before
 * the data is generated, and the return is built from the workers then read back through the same
 * session.
 */
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "payroll/demo/demo_payroll.h"
#include "payroll/demo/demo_qualification.h"
#include "payroll/payroll_schema.h"
#include "payroll/payroll_session.h"
#include "screens/qualification_file.h"

namespace cli {

namespace {

// Accepts a whole, non-negative int. "12x" parses as 12 but stops before the end and is refused,
// as are an empty text, "-1" and a number too large for int.
int wholeNumber(const std::string& name, const std::string& value) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0) {
        throw std::runtime_error("valor inválido para " + name + ": " + value);
    }
    return number;
}

// Beside the database, the file the registration check returns for the head office's workers,
// for qualificacao-retorno and the window's "Arquivo de Retorno (Dataprev)".
std::string writeDemoQualificationReturn(payroll::PayrollSession& session,
                                         const std::string& databaseFile) {
    std::vector<std::string> submitted;
    // The lines are formatted just as for a real submission, so the return answers the same
    // records that the qualification file would hold.
    for (const auto& worker : screens::qualificationWorkers(session, "001", "N")) {
        submitted.push_back(screens::qualificationLine(worker));
    }
    // For a bare name such as "demo.db" the parent path is empty, and the file goes to the current
    // folder.
    const std::filesystem::path file =
        std::filesystem::path(databaseFile).parent_path() / "ESOCIAL_001_RETORNO.TXT";
    // Binary mode keeps the line endings as generated on every platform. The temporary stream
    // closes at the end of this statement, before the path is returned.
    std::ofstream(file, std::ios::binary) << payroll::demoQualificationReturn(submitted);
    return file.string();
}

}  // namespace

int runDemoDatabaseCommand(const std::vector<std::string>& arguments, const CommandContext&) {
    const Options given(arguments, {"--trabalhadores", "--semente"}, {});
    if (given.positional().size() != 1) {
        throw std::runtime_error("informe o arquivo do banco a criar");
    }
    payroll::DemoPayrollOptions options;
    // An option not given leaves the default of DemoPayrollOptions in place.
    if (const auto workers = given.value("--trabalhadores")) {
        options.workers = wholeNumber("--trabalhadores", *workers);
    }
    if (const auto seed = given.value("--semente")) {
        // The cast keeps the value, since wholeNumber() has refused negatives.
        options.seed = static_cast<std::uint32_t>(wholeNumber("--semente", *seed));
    }
    const std::string& file = given.positional().front();
    auto session = payroll::PayrollSession::createSqliteDatabase(file);
    payroll::createPayrollSchema(session.sql(), payroll::SqlDialect::SQLite);
    payroll::generateDemoPayroll(session.sql(), options);
    std::printf("Banco de demonstração criado: %s (%d trabalhadores)\n", file.c_str(),
                options.workers);
    std::printf("Retorno da qualificação cadastral da empresa 001: %s\n",
                writeDemoQualificationReturn(session, file).c_str());
    return 0;
}

}  // namespace cli
