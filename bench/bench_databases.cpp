/*
 * Opens benchmark databases on demand. The first call for a name creates the database, its schema
 * and its rows if they are missing, then connects; later calls in the process return the same open
 * session. The payroll functions derive a name and a generator from the worker count and take the
 * same path. A database is recognised by its name alone, so a changed schema or fill takes effect
 * only once the old database is removed.
 */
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
        // Splits at the first equals sign, so user=a=b gives the value a=b; a word without one is
        // skipped.
        const auto equals = word.find('=');
        if (equals != std::string::npos) values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return values;
}

// One session per database for the life of the benchmark.
using Sessions = std::map<std::string, std::unique_ptr<payroll::PayrollSession>>;

DatabaseFill demoPayroll(int workers) {
    return [workers](soci::session& sql) {
        // The fixed seed keeps the rows comparable between SQLite and PostgreSQL.
        payroll::generateDemoPayroll(sql, {.seed = 1, .workers = workers});
    };
}

}  // namespace

payroll::PayrollSession& sqliteDatabase(const std::string& name, const DatabaseFill& fill) {
    static Sessions sessions;
    // A new name gets a null entry that is assigned last, so a call that throws leaves it null and
    // the next call tries again.
    auto& session = sessions[name];
    if (session) return *session;
    const std::string file = name + ".db";
    if (!std::filesystem::exists(file)) {
        auto created = payroll::PayrollSession::createSqliteDatabase(file);
        payroll::createPayrollSchema(created.sql(), payroll::SqlDialect::SQLite);
        fill(created.sql());
    }
    payroll::ConnectionParameters connection;
    connection.database = file;
    session =
        std::make_unique<payroll::PayrollSession>(payroll::PayrollSession::connect(connection));
    return *session;
}

bool postgresConfigured() { return std::getenv("ESOCIAL_BENCH_PG") != nullptr; }

payroll::PayrollSession& postgresDatabase(const std::string& name, const DatabaseFill& fill) {
    static Sessions sessions;
    auto& session = sessions[name];
    if (session) return *session;
    auto server = postgresServer();
    payroll::ConnectionParameters connection;
    connection.provider = payroll::Provider::PostgreSQL;
    connection.server = server["host"];
    // The connection string must name the port: a missing key reads as empty text, which std::stoi
    // rejects with an exception.
    connection.port = std::stoi(server["port"]);
    connection.user = server["user"];
    connection.password = server["password"];
    connection.database = name;

    soci::session administration(*soci::factory_postgresql(), std::getenv("ESOCIAL_BENCH_PG"));
    int existing = 0;
    administration << "SELECT COUNT(*) FROM pg_database WHERE datname = :name",
        soci::use(connection.database), soci::into(existing);
    if (existing == 0) {
        // A database name cannot be a bound parameter. PostgreSQL folds an unquoted name to lower
        // case, so the name must be lower case for the count above to find it in later runs.
        administration << "CREATE DATABASE " + connection.database;
        auto created = payroll::PayrollSession::connect(connection);
        payroll::createPayrollSchema(created.sql(), payroll::SqlDialect::PostgreSQL);
        fill(created.sql());
        // Gives the planner statistics for the new rows before anything is measured.
        created.sql() << "ANALYZE";
    }
    session =
        std::make_unique<payroll::PayrollSession>(payroll::PayrollSession::connect(connection));
    return *session;
}

payroll::PayrollSession& sqlitePayroll(int workers) {
    return sqliteDatabase("bench-payroll-" + std::to_string(workers), demoPayroll(workers));
}

payroll::PayrollSession& postgresPayroll(int workers) {
    return postgresDatabase("esocial_bench_" + std::to_string(workers), demoPayroll(workers));
}

}  // namespace bench
