// The S-2200 pending list of a company with 10 000 admissions still to send and 10 000 sent:
// the workers read and each row shown with its last protocol. The log holds a receipted row
// for each sent admission and two refused sends for one pending admission in four. The SQLite
// database is generated once beside the benchmark; the PostgreSQL one when ESOCIAL_BENCH_PG
// names a server. Run by hand: build/bench/payroll_bench --benchmark_filter=PendingAdmissions
#include <benchmark/benchmark.h>
#include <soci/soci.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "bench_databases.h"
#include "payroll/bulk_insert.h"
#include "screens/pending_list.h"

namespace {

// As many sent admissions are written besides, so the table holds 20 000 workers.
constexpr int pendingWorkers = 10000;
// The number here does not follow pendingWorkers: change both together, or a kept database of the
// old size is reused and the final count fails.
const std::string databaseName = "bench_pending_admissions_10000";

// Zero padding makes text order equal number order: 1 gives 000001 and 20000 gives 020000.
std::string workerCode(int number) {
    char code[8];
    std::snprintf(code, sizeof code, "%06d", number);
    return code;
}

// Writes the log rows of one fill; finish() must follow the last add() and precede the commit.
class ProtocolLogWriter {
  public:
    explicit ProtocolLogWriter(soci::session& sql)
        : rows_(sql, payroll::payrollTable("FOLESOCIAL_PROTOCOL"),
                {"PR_EMP", "PR_REG", "PR_COD", "PR_DAT", "PR_HOR", "PR_SEQ", "PR_PROTOCOL",
                 "PR_STATUS", "PR_RECIBO"}) {}

    // The day tells apart several sends of one worker, since it enters both PR_SEQ and
    // PR_PROTOCOL. An empty receipt marks a send that was refused.
    void add(const std::string& code, int day, const std::string& receipt) {
        std::tm date{};
        // std::tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024.
        date.tm_year = 124;
        date.tm_mon = 2;
        date.tm_mday = day;
        // Exactly 17 characters and the terminator: day 2 gives 20240302 10:00:00. The day must
        // stay within two digits.
        char sequence[18];
        std::snprintf(sequence, sizeof sequence, "202403%02d 10:00:00", day);
        rows_.beginRow();
        rows_.set("PR_EMP", "001");
        rows_.set("PR_REG", "S-2200");
        rows_.set("PR_COD", code);
        rows_.set("PR_DAT", date);
        rows_.set("PR_HOR", "10:00:00");
        rows_.set("PR_SEQ", sequence);
        rows_.set("PR_PROTOCOL", "1.2.202403." + code + "." + std::to_string(day));
        rows_.set("PR_STATUS", "0");
        rows_.set("PR_RECIBO", receipt);
        rows_.endRow();
    }
    void finish() { rows_.finish(); }

  private:
    payroll::BulkInsert rows_;
};

void fillAdmissions(soci::session& sql) {
    // Covers both tables: an exception before the commit rolls back workers and log together.
    soci::transaction transaction(sql);
    payroll::BulkInsert workers(sql, payroll::payrollTable("FOLFUNCI"),
                                {"FP_EMP", "FP_COD", "FP_NOM", "F_ESOCIAL_STA"});
    ProtocolLogWriter log(sql);
    for (int number = 1; number <= 2 * pendingWorkers; ++number) {
        const std::string code = workerCode(number);
        // Odd numbers are pending and even ones sent, which interleaves the two kinds through the
        // whole table.
        const bool pending = number % 2 == 1;
        workers.beginRow();
        workers.set("FP_EMP", "001");
        workers.set("FP_COD", code);
        workers.set("FP_NOM", "TRABALHADOR " + code);
        workers.set("F_ESOCIAL_STA", pending ? 0 : 1);
        workers.endRow();
        // Of the odd numbers, 1, 9, 17 and so on leave 1 when divided by 8: 2 500 workers with two
        // refused sends each. With the 10 000 receipted rows the log holds 15 000.
        if (!pending) {
            log.add(code, 1, "1.1.0000000000" + code);
        } else if (number % 8 == 1) {
            log.add(code, 2, "");
            log.add(code, 3, "");
        }
    }
    workers.finish();
    log.finish();
    transaction.commit();
}

void listPendingAdmissions(benchmark::State& state, payroll::PayrollSession& session) {
    screens::PendingListInputs inputs;
    inputs.companyCode = "001";
    // Declared outside the loop so that the size of the last list can be checked after timing
    // ends.
    std::size_t listed = 0;
    for (auto _ : state) {
        const screens::PendingList list = screens::listPending(session, "S-2200", inputs);
        listed = list.rows().size();
        benchmark::DoNotOptimize(listed);
    }
    if (listed != pendingWorkers) state.SkipWithError("unexpected number of pending admissions");
}

void BM_PendingAdmissionsSqlite(benchmark::State& state) {
    // The database is opened, and filled if new, while this argument is evaluated, so none of that
    // is timed.
    listPendingAdmissions(state, bench::sqliteDatabase(databaseName, fillAdmissions));
}
BENCHMARK(BM_PendingAdmissionsSqlite)->Unit(benchmark::kMillisecond);

void BM_PendingAdmissionsPostgresql(benchmark::State& state) {
    // Must come before postgresDatabase, which reads the variable. After SkipWithError the empty
    // loop makes no pass.
    if (!bench::postgresConfigured()) {
        state.SkipWithError("ESOCIAL_BENCH_PG not set");
        for (auto _ : state) {
        }
        return;
    }
    listPendingAdmissions(state, bench::postgresDatabase(databaseName, fillAdmissions));
}
BENCHMARK(BM_PendingAdmissionsPostgresql)->Unit(benchmark::kMillisecond);

}  // namespace
