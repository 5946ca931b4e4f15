#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "payroll/demo/demo_payroll.h"
#include "payroll/payroll_schema.h"
#include "payroll/payroll_session.h"

namespace cli {

namespace {

int wholeNumber(const std::string& name, const std::string& value) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0) {
        throw std::runtime_error("valor inválido para " + name + ": " + value);
    }
    return number;
}

}  // namespace

int runDemoDatabaseCommand(const std::vector<std::string>& arguments, const CommandContext&) {
    const Options given(arguments, {"--trabalhadores", "--semente"}, {});
    if (given.positional().size() != 1) {
        throw std::runtime_error("informe o arquivo do banco a criar");
    }
    payroll::DemoPayrollOptions options;
    if (const auto workers = given.value("--trabalhadores")) {
        options.workers = wholeNumber("--trabalhadores", *workers);
    }
    if (const auto seed = given.value("--semente")) {
        options.seed = static_cast<std::uint32_t>(wholeNumber("--semente", *seed));
    }
    const std::string& file = given.positional().front();
    auto session = payroll::PayrollSession::createSqliteDatabase(file);
    payroll::createPayrollSchema(session.sql(), payroll::SqlDialect::SQLite);
    payroll::generateDemoPayroll(session.sql(), options);
    std::printf("Banco de demonstração criado: %s (%d trabalhadores)\n", file.c_str(),
                options.workers);
    return 0;
}

}  // namespace cli
