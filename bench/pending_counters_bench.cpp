// The pending counters of a large payroll: one refresh of the nineteen counters of the main
// window. The SQLite database is generated once beside the benchmark (100 000 workers); the
// PostgreSQL one when ESOCIAL_BENCH_PG names a server (a libpq connection string of a login
// that may create databases), into the database esocial_bench_<workers>.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include <soci/postgresql/soci-postgresql.h>

#include "payroll/demo/demo_payroll.h"
#include "payroll/payroll_schema.h"
#include "payroll/payroll_session.h"
#include "payroll/pending_counters.h"

namespace {

constexpr int benchWorkers = 100000;

void countEverything(benchmark::State& state, payroll::PayrollSession& session) {
    for (auto _ : state) {
        long long total = 0;
        for (const auto& rule : payroll::statusFlagRules()) {
            total += payroll::countPending(session, rule, "001", "N");
        }
        benchmark::DoNotOptimize(total);
    }
}

payroll::PayrollSession& sqliteSession() {
    static payroll::PayrollSession session = [] {
        const std::string file = "bench-payroll-" + std::to_string(benchWorkers) + ".db";
        if (!std::filesystem::exists(file)) {
            auto created = payroll::PayrollSession::createSqliteDatabase(file);
            payroll::createPayrollSchema(created.sql(), payroll::SqlDialect::SQLite);
            payroll::generateDemoPayroll(created.sql(), {.seed = 1, .workers = benchWorkers});
        }
        payroll::ConnectionParameters connection;
        connection.database = file;
        return payroll::PayrollSession::connect(connection);
    }();
    return session;
}

std::map<std::string, std::string> postgresServer() {
    std::map<std::string, std::string> values;
    std::istringstream words(std::getenv("ESOCIAL_BENCH_PG"));
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        if (equals != std::string::npos) values[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return values;
}

payroll::PayrollSession& postgresSession() {
    static payroll::PayrollSession session = [] {
        auto server = postgresServer();
        payroll::ConnectionParameters connection;
        connection.provider = payroll::Provider::PostgreSQL;
        connection.server = server["host"];
        connection.port = std::stoi(server["port"]);
        connection.user = server["user"];
        connection.password = server["password"];
        connection.database = "esocial_bench_" + std::to_string(benchWorkers);

        soci::session administration(*soci::factory_postgresql(), std::getenv("ESOCIAL_BENCH_PG"));
        int existing = 0;
        administration << "SELECT COUNT(*) FROM pg_database WHERE datname = :name",
            soci::use(connection.database), soci::into(existing);
        if (existing == 0) {
            administration << "CREATE DATABASE " + connection.database;
            auto created = payroll::PayrollSession::connect(connection);
            payroll::createPayrollSchema(created.sql(), payroll::SqlDialect::PostgreSQL);
            payroll::generateDemoPayroll(created.sql(), {.seed = 1, .workers = benchWorkers});
            created.sql() << "ANALYZE";
        }
        return payroll::PayrollSession::connect(connection);
    }();
    return session;
}

void BM_PendingCountersSqlite(benchmark::State& state) { countEverything(state, sqliteSession()); }
BENCHMARK(BM_PendingCountersSqlite)->Unit(benchmark::kMillisecond);

void BM_PendingCountersPostgresql(benchmark::State& state) {
    if (std::getenv("ESOCIAL_BENCH_PG") == nullptr) {
        state.SkipWithError("ESOCIAL_BENCH_PG not set");
        for (auto _ : state) {
        }
        return;
    }
    countEverything(state, postgresSession());
}
BENCHMARK(BM_PendingCountersPostgresql)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
