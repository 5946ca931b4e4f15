// One record of the payroll database turned into a signed, validated event, as a run does for
// every grid row: the container cleared, the builder's queries, then writing, signing and
// validating. S-1010 of one rubric, on SQLite and on PostgreSQL (ESOCIAL_TEST_PG names the
// server, as scripts/test sets it; without it the PostgreSQL case is skipped).
#include <benchmark/benchmark.h>

#include "builders/built_documents.h"
#include "builders/dispatch.h"
#include "support/builder_fixture.h"
#include "support/representative_events.h"

using test_support::Backend;

namespace {

void BM_BuildSignValidate(benchmark::State& state, Backend backend) {
    if (!test_support::backendAvailable(backend)) {
        state.SkipWithError("database not available");
        return;
    }
    test_support::BuilderFixture fixture(backend);
    fixture.insert("ESOCIAL_TABELA3", {{"T3_COD", "1000"}, {"T3_VAL", "2014-01-01"}});
    fixture.insert("FOLEVENT", {{"E_COD", "001"},
                                {"E_DES", "SALARIO MENSAL"},
                                {"E_ESOCIAL_COD", "1000"},
                                {"E_CLASS1", "1"},
                                {"E_INS", "S"},
                                {"E_IRR", "S"},
                                {"E_FGT", "S"},
                                {"E_ESOCIAL_STA", "0"}});
    test_support::configureForVersion(fixture.component(), esocial::TVersaoeSocial::veS01_02_00);
    fixture.context.recordKey = "001";
    const builders::DispatchRow& s1010 = builders::dispatchRow("S-1010");
    const auto buildOne = [&] {
        builders::MontarEventos(s1010, fixture.context, fixture.session(),
                                fixture.component().Eventos(), fixture.prompt);
        const auto documents = builders::prepareEachEvent(fixture.component().Eventos());
        return documents.size() == 1 && documents.front().valid;
    };
    // The first event reads the layout and compiles the schema.
    if (!buildOne()) {
        state.SkipWithError("the event was not built valid");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(buildOne());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_BuildSignValidate, S1010_SQLite, Backend::SQLite)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildSignValidate, S1010_PostgreSQL, Backend::PostgreSQL)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
