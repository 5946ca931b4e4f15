#include "bench_databases.h"

#include <soci/postgresql/soci-postgresql.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "payroll/demo/demo_payroll.h"
#include "payroll/payroll_schema.h"

namespace bench {

namespace {

std::map<std::string, std::string> postgresServer() {
    std::map<std::string, std::string> values;
    std::istringstream words(std::getenv("ESOCIAL_BENCH_PG"));
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        if (equals != std::string::npos) values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return values;
}

// One session per size for the life of the benchmark.
using Sessions = std::map<int, std::unique_ptr<payroll::PayrollSession>>;

}  // namespace

payroll::PayrollSession& sqlitePayroll(int workers) {
    static Sessions sessions;
    auto& session = sessions[workers];
    if (session) return *session;
    const std::string file = "bench-payroll-" + std::to_string(workers) + ".db";
    if (!std::filesystem::exists(file)) {
        auto created = payroll::PayrollSession::createSqliteDatabase(file);
        payroll::createPayrollSchema(created.sql(), payroll::SqlDialect::SQLite);
        payroll::generateDemoPayroll(created.sql(), {.seed = 1, .workers = workers});
    }
    payroll::ConnectionParameters connection;
    connection.database = file;
    session =
        std::make_unique<payroll::PayrollSession>(payroll::PayrollSession::connect(connection));
    return *session;
}

bool postgresConfigured() { return std::getenv("ESOCIAL_BENCH_PG") != nullptr; }

payroll::PayrollSession& postgresPayroll(int workers) {
    static Sessions sessions;
    auto& session = sessions[workers];
    if (session) return *session;
    auto server = postgresServer();
    payroll::ConnectionParameters connection;
    connection.provider = payroll::Provider::PostgreSQL;
    connection.server = server["host"];
    connection.port = std::stoi(server["port"]);
    connection.user = server["user"];
    connection.password = server["password"];
    connection.database = "esocial_bench_" + std::to_string(workers);

    soci::session administration(*soci::factory_postgresql(), std::getenv("ESOCIAL_BENCH_PG"));
    int existing = 0;
    administration << "SELECT COUNT(*) FROM pg_database WHERE datname = :name",
        soci::use(connection.database), soci::into(existing);
    if (existing == 0) {
        administration << "CREATE DATABASE " + connection.database;
        auto created = payroll::PayrollSession::connect(connection);
        payroll::createPayrollSchema(created.sql(), payroll::SqlDialect::PostgreSQL);
        payroll::generateDemoPayroll(created.sql(), {.seed = 1, .workers = workers});
        created.sql() << "ANALYZE";
    }
    session =
        std::make_unique<payroll::PayrollSession>(payroll::PayrollSession::connect(connection));
    return *session;
}

}  // namespace bench
