// The pending counters of a large payroll: one refresh of the nineteen counters of the main
// window. The SQLite database is generated once beside the benchmark (100 000 workers); the
// PostgreSQL one when ESOCIAL_BENCH_PG names a server (a libpq connection string of a login
// that may create databases), into the database esocial_bench_<workers>.
#include <benchmark/benchmark.h>

#include "bench_databases.h"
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

void BM_PendingCountersSqlite(benchmark::State& state) {
    countEverything(state, bench::sqlitePayroll(benchWorkers));
}
BENCHMARK(BM_PendingCountersSqlite)->Unit(benchmark::kMillisecond);

void BM_PendingCountersPostgresql(benchmark::State& state) {
    if (!bench::postgresConfigured()) {
        state.SkipWithError("ESOCIAL_BENCH_PG not set");
        for (auto _ : state) {
        }
        return;
    }
    countEverything(state, bench::postgresPayroll(benchWorkers));
}
BENCHMARK(BM_PendingCountersPostgresql)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
