// A month's remuneration of a large company as a generate run makes it: the S-1200 pending list of
// the head office for the last demonstration month, planned in blocks of 50, and 200 blocks
// (10 000 employees) each built by the S-1200 builder, then every event written, signed and
// validated. The time is split into database reading (the pending list and every statement the
// builder runs), building, writing the XML text, signing and validating; the resident memory is
// taken after blocks 20, 100 and 200, and at its peak, to show that it does not grow with the
// number of blocks. On the demonstration payroll in SQLite and, when ESOCIAL_BENCH_PG names a
// server, in PostgreSQL.
// Run by hand: build/bench/remuneration_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "bench_databases.h"
#include "builders/dispatch.h"
#include "esocial/esocial_component.h"
#include "payroll/demo/demo_payroll.h"
#include "query_clock.h"
#include "screens/block_plan.h"
#include "screens/pending_list.h"
#include "support/representative_events.h"

namespace {

// The head office holds about 60% of the demonstration workers: this size gives it more than
// 10 000 employees paid in the last month.
constexpr int demoWorkers = 20000;
const std::string databaseName = "bench_remuneration_month_20000";
constexpr const char* companyCode = "001";
constexpr const char* competence = "12/2024";
constexpr std::size_t monthBlocks = 200;
constexpr std::array<std::size_t, 3> memoryCheckpoints{20, 100, 200};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double residentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The builder's messages (a worker left out) end the benchmark: the month must build whole.
class CollectingPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override {
        if (!first) first = text;
    }
    std::optional<std::string> first;
};

// The seconds of each phase over the whole month.
struct Phases {
    double listing = 0;  // the pending list, the first part of the reading
    double reading = 0;
    double building = 0;
    double writing = 0;
    double signing = 0;
    double validating = 0;

    double total() const { return reading + building + writing + signing + validating; }
};

// Runs one phase of every event of the container and adds its time.
template <typename Step>
void timeEachEvent(esocial::TEventos& eventos, double& seconds, Step step) {
    const auto start = Clock::now();
    for (esocial::TeSocialEvento* event : eventos.events()) step(*event);
    seconds += secondsSince(start);
}

void generateMonth(benchmark::State& state, payroll::PayrollSession& session) {
    esocial::TeSocialComponent component("/nonexistent-program-folder");
    test_support::configureForVersion(component, esocial::TVersaoeSocial::veS01_03_00);
    builders::BuildContext context;
    context.companyCode = companyCode;
    context.employerNumber = test_support::representativeEmployer().headOffice;
    context.version = esocial::TVersaoeSocial::veS01_03_00;
    context.period.competence = competence;
    const builders::DispatchRow& remuneration = builders::dispatchRow("S-1200");
    esocial::TEventos& eventos = component.Eventos();
    CollectingPrompt prompt;
    Phases phases;
    std::size_t events = 0;
    std::array<double, memoryCheckpoints.size()> resident{};

    for (auto _ : state) {
        phases = {};
        events = 0;
        const auto listStart = Clock::now();
        screens::PendingListInputs inputs;
        inputs.companyCode = companyCode;
        inputs.competence = competence;
        const screens::PendingList records = screens::listPending(session, "S-1200", inputs);
        const screens::BlockPlan plan = screens::PlanBlocks(records);
        phases.listing = secondsSince(listStart);
        bench::QueryClock::reset();
        if (plan.blocks.size() <= monthBlocks) {
            state.SkipWithError("the company has fewer than 200 blocks of employees");
            break;
        }
        double buildingWithReading = 0;
        for (std::size_t index = 0; index < monthBlocks; ++index) {
            context.block = {static_cast<int>(index) + 1, {}, ""};
            for (std::size_t row = plan.blocks[index].first; row <= plan.blocks[index].last;
                 ++row) {
                context.block.rows.emplace_back(records.row(row)[screens::RecordGrid::Key],
                                                records.row(row)[screens::RecordGrid::Text]);
            }
            const auto buildStart = Clock::now();
            builders::MontarEventos(remuneration, context, session, eventos, prompt);
            buildingWithReading += secondsSince(buildStart);
            events += eventos.Count();
            timeEachEvent(eventos, phases.writing,
                          [](esocial::TeSocialEvento& event) { event.GenerateXml(); });
            timeEachEvent(eventos, phases.signing, [](esocial::TeSocialEvento& event) {
                event.SetDocument(event.Sign(event.TextoXML, event.info().rootElement));
            });
            timeEachEvent(eventos, phases.validating,
                          [](esocial::TeSocialEvento& event) { event.Validate(event.kind()); });
            eventos.Clear();
            for (std::size_t checkpoint = 0; checkpoint < memoryCheckpoints.size(); ++checkpoint) {
                if (index + 1 == memoryCheckpoints[checkpoint]) {
                    resident[checkpoint] = residentMegabytes();
                }
            }
        }
        // The pending list is all reading; the builder's statements are timed as they run.
        const double builderReading = bench::QueryClock::seconds();
        phases.reading = phases.listing + builderReading;
        phases.building = buildingWithReading - builderReading;
    }
    if (prompt.first) state.SkipWithError(prompt.first->c_str());
    if (events != monthBlocks * screens::BlockPlan::blockSize) {
        state.SkipWithError("not every employee of the blocks got an event");
    }
    state.counters["reading_s"] = phases.reading;
    state.counters["listing_s"] = phases.listing;
    state.counters["building_s"] = phases.building;
    state.counters["writing_s"] = phases.writing;
    state.counters["signing_s"] = phases.signing;
    state.counters["validating_s"] = phases.validating;
    state.counters["total_s"] = phases.total();
    state.counters["events"] = static_cast<double>(events);
    for (std::size_t checkpoint = 0; checkpoint < memoryCheckpoints.size(); ++checkpoint) {
        state.counters["rss_MB_" + std::to_string(memoryCheckpoints[checkpoint])] =
            resident[checkpoint];
    }
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

bench::DatabaseFill demoPayroll() {
    return [](soci::session& sql) {
        payroll::generateDemoPayroll(sql, {.seed = 1, .workers = demoWorkers});
    };
}

void BM_RemunerationMonthSqlite(benchmark::State& state) {
    generateMonth(state, bench::sqliteDatabase(databaseName, demoPayroll()));
}
BENCHMARK(BM_RemunerationMonthSqlite)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RemunerationMonthPostgresql(benchmark::State& state) {
    if (!bench::postgresConfigured()) {
        state.SkipWithError("ESOCIAL_BENCH_PG not set");
        for (auto _ : state) {
        }
        return;
    }
    generateMonth(state, bench::postgresDatabase(databaseName, demoPayroll()));
}
BENCHMARK(BM_RemunerationMonthPostgresql)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
