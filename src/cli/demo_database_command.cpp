#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "payroll/demo_payroll.h"
#include "payroll/payroll_schema.h"
#include "payroll/payroll_session.h"

namespace cli {

namespace {

int wholeNumberOption(const std::vector<std::string>& arguments, std::size_t& at) {
    if (at + 1 >= arguments.size()) throw std::runtime_error("falta o valor de " + arguments[at]);
    const std::string& value = arguments[++at];
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0) {
        throw std::runtime_error("valor inválido para " + arguments[at - 1] + ": " + value);
    }
    return number;
}

}  // namespace

int runDemoDatabaseCommand(const std::vector<std::string>& arguments) {
    if (arguments.empty()) throw std::runtime_error("informe o arquivo do banco a criar");
    payroll::DemoPayrollOptions options;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        if (arguments[at] == "--trabalhadores") {
            options.workers = wholeNumberOption(arguments, at);
        } else if (arguments[at] == "--semente") {
            options.seed = static_cast<std::uint32_t>(wholeNumberOption(arguments, at));
        } else {
            throw std::runtime_error("opção desconhecida: " + arguments[at]);
        }
    }
    auto session = payroll::PayrollSession::createSqliteDatabase(arguments[0]);
    payroll::createPayrollSchema(session.sql(), payroll::SqlDialect::SQLite);
    payroll::generateDemoPayroll(session.sql(), options);
    std::printf("Banco de demonstração criado: %s (%d trabalhadores)\n", arguments[0].c_str(),
                options.workers);
    return 0;
}

}  // namespace cli
