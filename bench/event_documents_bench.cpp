// Preparing events as a generate-and-send run does: the container cleared, the events filled,
// then generated, signed and validated (PrepareAll). One admission, and the monthly
// remuneration of fifty workers. items_per_second is events per second; the schema counters
// must stay where the first preparation left them. Part of esocial_bench, whose main is in
// signing_bench.cpp.
#include <benchmark/benchmark.h>

#include "esocial/esocial_component.h"
#include "support/representative_events.h"

using namespace esocial;

namespace {

void BM_PrepareEvents(benchmark::State& state, TTipoEvento kind, int workers) {
    TeSocialComponent component("/nonexistent-program-folder");
    test_support::configureForVersion(component, TVersaoeSocial::veS01_02_00);
    TEventos& eventos = component.Eventos();
    const auto prepare = [&] {
        eventos.Clear();
        for (int worker = 0; worker < workers; ++worker) {
            test_support::addRepresentativeEvent(component, kind, worker);
        }
        eventos.PrepareAll();
    };
    // The first preparation reads the layouts and compiles the schema; the others must not.
    prepare();
    const std::size_t parsedFiles = component.Layouts().parsedFileCount();
    const std::size_t compiledSchemas = component.Validator().compiledSchemaCount();

    for (auto _ : state) prepare();

    state.SetItemsProcessed(state.iterations() * workers);
    state.counters["parsedSchemaFiles"] =
        static_cast<double>(component.Layouts().parsedFileCount());
    state.counters["compiledSchemas"] =
        static_cast<double>(component.Validator().compiledSchemaCount());
    if (component.Layouts().parsedFileCount() != parsedFiles ||
        component.Validator().compiledSchemaCount() != compiledSchemas) {
        state.SkipWithError("schema files read or compiled again");
    }
}
BENCHMARK_CAPTURE(BM_PrepareEvents, S2200, TTipoEvento::teS2200, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrepareEvents, S1200_50_workers, TTipoEvento::teS1200, 50)
    ->Unit(benchmark::kMillisecond);

}  // namespace
