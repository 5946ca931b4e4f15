// One admission from the payroll database as a generate-and-send run makes it: the builder
// reads the worker, its parameters, union and dependants and fills the event, which is then
// written, signed and validated (PrepareAll). On the large demonstration payroll of
// bench_databases.h, in SQLite and, when ESOCIAL_BENCH_PG is set, in PostgreSQL.
// Run by hand: build/bench/builders_bench
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench_databases.h"
#include "builders/dispatch.h"
#include "esocial/esocial_component.h"
#include "payroll/records.h"
#include "support/representative_events.h"

namespace {

constexpr int benchWorkers = 100000;

class SilentPrompt : public builders::UserPrompt {
  public:
    void message(const std::string& text) override { refusal = text; }
    std::optional<std::string> refusal;
};

void buildSignAndValidateAdmission(benchmark::State& state, payroll::PayrollSession& session) {
    esocial::TeSocialComponent component("/nonexistent-program-folder");
    test_support::configureForVersion(component, esocial::TVersaoeSocial::veS01_02_00);
    builders::BuildContext context;
    context.companyCode = "001";
    context.employerNumber = test_support::representativeEmployer().headOffice;
    const auto worker = payroll::Query(session,
                                       "SELECT FP_COD FROM FOLFUNCI INNER JOIN FOLCONDI ON "
                                       "C_CO = FP_CON WHERE FP_EMP = :company AND C_AT = 0 "
                                       "ORDER BY FP_COD")
                            .bind(context.companyCode)
                            .first();
    context.recordKey = worker ? worker->text("FP_COD") : "";
    const builders::DispatchRow& admission = builders::dispatchRow("S-2200");
    SilentPrompt prompt;

    for (auto _ : state) {
        builders::MontarEventos(admission, context, session, component.Eventos(), prompt);
        component.Eventos().PrepareAll();
    }
    if (prompt.refusal) state.SkipWithError(prompt.refusal->c_str());
    if (component.Eventos().NaoPeriodicos.S2200.Count() != 1) {
        state.SkipWithError("no admission built");
    }
}

void BM_AdmissionFromSqlite(benchmark::State& state) {
    buildSignAndValidateAdmission(state, bench::sqlitePayroll(benchWorkers));
}
BENCHMARK(BM_AdmissionFromSqlite)->Unit(benchmark::kMillisecond);

void BM_AdmissionFromPostgresql(benchmark::State& state) {
    if (!bench::postgresConfigured()) {
        state.SkipWithError("ESOCIAL_BENCH_PG not set");
        for (auto _ : state) {
        }
        return;
    }
    buildSignAndValidateAdmission(state, bench::postgresPayroll(benchWorkers));
}
BENCHMARK(BM_AdmissionFromPostgresql)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
