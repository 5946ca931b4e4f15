// "Buscar Recibo de Entrega" over 1 000 logged admission batches: each batch consulted at the
// local eSocial service in this process (over TLS, its processing already done), its receipt
// written into the log and its worker marked, one transaction per batch. On the demonstration
// payroll of bench_databases.h, in SQLite and, when ESOCIAL_BENCH_PG is set, in PostgreSQL.
// The batches are sent once, before the first measurement: the first run takes a few minutes.
// Run by hand: build/bench/receipts_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "bench_service.h"
#include "esocial/esocial_component.h"
#include "payroll/records.h"
#include "screens/protocol_log.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"
#include "support/representative_events.h"

namespace {

constexpr int benchWorkers = 5000;
constexpr int loggedBatches = 1000;

// The local service, with one accepted admission batch per logged row.
class SentAdmissions {
  public:
    SentAdmissions() {
        esocial::TeSocialComponent& component = service_.component();
        for (int batch = 0; batch < loggedBatches; ++batch) {
            test_support::addRepresentativeEvent(component, esocial::TTipoEvento::teS2200, batch);
            component.PrepareEvents();
            component.SendBatch(2);
            component.Eventos().Clear();
            protocols.push_back(
                component.WebServices().EnvioLote.RetEnvioLote().dadosRecepcaoLote.protocoloEnvio);
            // The service processes a batch at its first consultation.
            component.ConsultBatch(protocols.back());
        }
    }

    esocial::TeSocialComponent& component() { return service_.component(); }
    std::vector<std::string> protocols;

  private:
    bench::BenchService service_;
};

SentAdmissions& sentAdmissions() {
    static SentAdmissions sent;
    return sent;
}

std::tm benchDay() {
    std::tm day{};
    day.tm_year = 101;
    day.tm_mon = 0;
    day.tm_mday = 2;
    return day;
}

// The log as the run leaves it: one row per batch, about workers whose admission the payroll
// already holds as sent, so that marking them changes nothing for other benchmarks.
void logBatches(payroll::PayrollSession& session, const std::vector<std::string>& protocols) {
    session.runWrite([&](soci::session&) {
        payroll::Query(session,
                       "DELETE FROM FOLESOCIAL_PROTOCOL WHERE PR_EMP = '001' AND PR_REG = "
                       "'S-2200'")
            .execute();
    });
    const auto workers = payroll::Query(session,
                                        "SELECT FP_COD FROM FOLFUNCI WHERE FP_EMP = '001' AND "
                                        "F_ESOCIAL_STA = 1 ORDER BY FP_COD")
                             .records();
    for (std::size_t batch = 0; batch < protocols.size(); ++batch) {
        screens::ProtocolRow row;
        row.companyCode = "001";
        row.event = "S-2200";
        row.code = workers.at(batch % workers.size()).text("FP_COD");
        row.sentAt = benchDay();
        row.sentAt.tm_hour = 8 + static_cast<int>(batch / 3600);
        row.sentAt.tm_min = static_cast<int>(batch / 60 % 60);
        row.sentAt.tm_sec = static_cast<int>(batch % 60);
        row.protocol = protocols[batch];
        screens::insertProtocolRow(session, row);
    }
}

void recordReceipts(benchmark::State& state, payroll::PayrollSession& session) {
    SentAdmissions& sent = sentAdmissions();
    const screens::SentBatchFilter filter{"001", "S-2200", benchDay()};
    screens::ReceiptInputs inputs;
    inputs.companyCode = "001";
    bench::SilentPrompt prompt;
    for (auto _ : state) {
        state.PauseTiming();
        logBatches(session, sent.protocols);
        screens::SentBatches batches = screens::ListSentBatches(session, filter);
        state.ResumeTiming();
        screens::RecordReceipts(sent.component(), session, batches, inputs, prompt);
        if (prompt.last != "Fim da Busca.") state.SkipWithError(prompt.last.c_str());
        if (batches.row(loggedBatches - 1)[screens::SentBatches::Receipt].empty()) {
            state.SkipWithError("the last batch got no receipt");
        }
    }
    state.SetItemsProcessed(state.iterations() * loggedBatches);
}

void BM_RecordReceiptsSqlite(benchmark::State& state) {
    recordReceipts(state, bench::sqlitePayroll(benchWorkers));
}
BENCHMARK(BM_RecordReceiptsSqlite)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RecordReceiptsPostgresql(benchmark::State& state) {
    if (!bench::postgresConfigured()) {
        state.SkipWithError("ESOCIAL_BENCH_PG not set");
        for (auto _ : state) {
        }
        return;
    }
    recordReceipts(state, bench::postgresPayroll(benchWorkers));
}
BENCHMARK(BM_RecordReceiptsPostgresql)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
