/*
 * Builds the demo population in memory first, then writes it worker by worker inside one
 * transaction and counts the rows per table. One DemoRandom passes through planning and writing,
 * so the order of the calls decides the data: moving or adding a draw changes what follows for the
 * same seed.
 */
#include "payroll/demo/demo_payroll.h"

#include <soci/soci.h>

#include <numeric>
#include <stdexcept>

#include "payroll/demo/demo_catalogue.h"
#include "payroll/demo/demo_payroll_months.h"
#include "payroll/demo/demo_random.h"
#include "payroll/demo/demo_table_writers.h"
#include "payroll/demo/demo_worker_events.h"
#include "payroll/demo/demo_workers.h"

namespace payroll {

std::size_t DemoPayrollSummary::rows(std::string_view table) const {
    const auto found = rowsPerTable.find(table);
    return found == rowsPerTable.end() ? 0 : found->second;
}

std::size_t DemoPayrollSummary::totalRows() const {
    return std::accumulate(rowsPerTable.begin(), rowsPerTable.end(), std::size_t{0},
                           [](std::size_t sum, const auto& table) { return sum + table.second; });
}

DemoPayrollSummary generateDemoPayroll(soci::session& sql, const DemoPayrollOptions& options) {
    if (options.workers < 20) {
        throw std::invalid_argument("the demo payroll needs 20 workers or more");
    }
    DemoRandom random(options.seed);
    const auto companies = makeDemoCompanies(random);
    auto workers = makeDemoWorkers(random, options.workers, companies);
    // Must precede the writing loop, whose payroll months and events both read worker.plan.
    planDemoWorkerEvents(random, workers);

    soci::transaction transaction(sql);
    DemoTableWriters writers(sql);
    writeDemoReferenceTables(writers, random, companies);
    DemoEventWriter events(writers, random);
    for (const auto& worker : workers) {
        writeDemoWorker(writers, random, worker);
        writeDemoPayrollMonths(writers, random, worker);
        events.write(worker);
    }
    // The writers may still hold rows, so they are finished before the commit. An exception before
    // commit() leaves the transaction to roll back when it is destroyed.
    writers.finishAll();
    transaction.commit();

    DemoPayrollSummary summary;
    for (const auto& [table, rows] : writers.rowsPerTable())
        summary.rowsPerTable.emplace(table, rows);
    return summary;
}

}  // namespace payroll
