// The outbox at the size of a busy month, in SQLite and, when ESOCIAL_BENCH_PG is set, in
// PostgreSQL:
// - the recovery that starts every run, with 500 to 2 000 batches still open, each waiting for
//   the moment the service said it would have processed it: neither consulted nor read whole,
//   so the time grows with the open batches, not with their square;
// - "Buscar Recibo de Entrega" of 30 blocks of 50 remunerations sent to the local eSocial service
//   in this process through the outbox: one consultation and one transaction per block, each
//   receipt on the worker its event was built for.
// The blocks are sent once, before the first measurement. Run by hand: build/bench/outbox_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_databases.h"
#include "bench_service.h"
#include "payroll/outbox.h"
#include "payroll/records.h"
#include "screens/batch_outbox.h"
#include "screens/receipts.h"
#include "screens/recovery.h"
#include "screens/sent_batches.h"
#include "support/representative_events.h"

namespace {

constexpr int blocks = 30;
constexpr int blockWorkers = 50;

std::string code6(int number) {
    const std::string text = std::to_string(number);
    return std::string(6 - text.size(), '0') + text;
}

void run(payroll::PayrollSession& session, const std::string& sql) {
    session.runWrite([&](soci::session&) { payroll::Query(session, sql).execute(); });
}

void clearOutbox(payroll::PayrollSession& session) {
    payroll::Outbox{session};
    for (const char* table : {"ESOCIAL_LOTE", "ESOCIAL_LOTE_EVENTO", "ESOCIAL_LOTE_FONTE",
                              "FOLESOCIAL_PROTOCOL", "FOLESOCIAL_PROTOCOL_DET"}) {
        run(session, std::string("DELETE FROM ") + table);
    }
}

// The benchmark's database; none, and the benchmark skipped, when PostgreSQL is not configured.
payroll::PayrollSession* database(benchmark::State& state, bool postgres) {
    const bench::DatabaseFill nothing = [](soci::session&) {};
    if (!postgres) return &bench::sqliteDatabase("outbox-bench", nothing);
    if (bench::postgresConfigured())
        return &bench::postgresDatabase("esocial_outbox_bench", nothing);
    state.SkipWithError("ESOCIAL_BENCH_PG not set");
    for (auto _ : state) {
    }
    return nullptr;
}

// Batches answered and logged, each of one admission, that the service said to consult an hour
// from now.
void keepWaitingBatches(payroll::PayrollSession& session, int count) {
    clearOutbox(session);
    const std::string later = payroll::outboxMoment(std::chrono::hours(1));
    session.runWrite([&](soci::session&) {
        for (int number = 1; number <= count; ++number) {
            const std::string protocol = "1.2.202403.000000000000000" + code6(number).substr(2);
            payroll::Query(session,
                           "INSERT INTO ESOCIAL_LOTE (LO_NUM, LO_EMP, LO_REG, LO_COD, LO_COD_I, "
                           "LO_COD_F, LO_BLOCO, LO_STATUS, LO_GRUPO, LO_AMBIENTE, LO_SITUACAO, "
                           "LO_PROTOCOL, LO_CD_RESPOSTA, LO_ENVIOS, LO_CRIADO, LO_RESPONDIDO, "
                           "LO_RECEBIDO, LO_DONO, LO_DONO_ATE, LO_PROXIMA, LO_IDS, LO_DOCUMENTO) "
                           "VALUES (:number, '001', 'S-2200', :code, '', '', 0, '0', 2, 2, "
                           "'enviado', :protocol, 201, 1, '20240315 08:00:00', "
                           "'20240315 08:00:01', '', '', '', :later, '', :document)")
                .bind(number)
                .bind(code6(number))
                .bind(protocol)
                .bind(later)
                .bind(std::string(20000, 'x'))
                .execute();
            payroll::Query(session,
                           "INSERT INTO FOLESOCIAL_PROTOCOL (PR_EMP, PR_REG, PR_COD, PR_SEQ, "
                           "PR_PROTOCOL, PR_STATUS, PR_RECIBO) VALUES ('001', 'S-2200', :code, "
                           "'20240315 08:00:01', :protocol, '0', '')")
                .bind(code6(number))
                .bind(protocol)
                .execute();
        }
    });
}

void recovery(benchmark::State& state, bool postgres) {
    payroll::PayrollSession* session = database(state, postgres);
    if (session == nullptr) return;
    const int open = static_cast<int>(state.range(0));
    keepWaitingBatches(*session, open);
    esocial::TeSocialComponent component(std::filesystem::temp_directory_path().string());
    screens::ReceiptInputs inputs;
    inputs.companyCode = "001";
    for (auto _ : state) {
        const screens::RecoveryReport report = screens::Recovery(component, *session, inputs).run();
        if (report.processing != static_cast<std::size_t>(open)) {
            state.SkipWithError("a waiting batch was not left for later");
        }
    }
    state.SetItemsProcessed(state.iterations() * open);
}

void BM_RecoveryOfWaitingBatchesSqlite(benchmark::State& state) { recovery(state, false); }
BENCHMARK(BM_RecoveryOfWaitingBatchesSqlite)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

void BM_RecoveryOfWaitingBatchesPostgresql(benchmark::State& state) { recovery(state, true); }
BENCHMARK(BM_RecoveryOfWaitingBatchesPostgresql)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);

// The blocks of a month sent through the outbox and logged as the run does, processed by the
// service.
class SentBlocks {
  public:
    explicit SentBlocks(payroll::PayrollSession& session) {
        clearOutbox(session);
        esocial::TeSocialComponent& component = service_.component();
        const screens::FaultPoint noFault;
        for (int block = 0; block < blocks; ++block) {
            for (int worker = 0; worker < blockWorkers; ++worker) {
                const int index = block * blockWorkers + worker;
                test_support::addRepresentativeEvent(component, esocial::TTipoEvento::teS1200,
                                                     index)
                    .Origem = code6(index + 1);
            }
            payroll::OutboxBatch source;
            source.companyCode = "001";
            source.event = "S-1200";
            source.code = "202403";
            source.logStatus = "M";
            source.block = block + 1;
            source.firstCode = code6(block * blockWorkers + 1);
            source.lastCode = code6((block + 1) * blockWorkers);
            source.group = 3;
            component.PrepareEvents();
            screens::OutboxPost post(component, session, noFault);
            const payroll::OutboxBatch batch = post.postContainer(source);
            post.settle(batch);
            component.Eventos().Clear();
            component.ConsultBatch(batch.protocol);
        }
    }

    esocial::TeSocialComponent& component() { return service_.component(); }

  private:
    bench::BenchService service_;
};

void blockReceipts(benchmark::State& state, bool postgres) {
    payroll::PayrollSession* session = database(state, postgres);
    if (session == nullptr) return;
    static std::map<bool, std::unique_ptr<SentBlocks>> sent;
    if (!sent[postgres]) sent[postgres] = std::make_unique<SentBlocks>(*session);
    std::tm since{};
    since.tm_year = 100;
    since.tm_mday = 1;
    screens::ReceiptInputs inputs;
    inputs.companyCode = "001";
    bench::SilentPrompt prompt;
    for (auto _ : state) {
        state.PauseTiming();
        run(*session, "DELETE FROM FOLESOCIAL_PROTOCOL_DET");
        run(*session, "UPDATE FOLESOCIAL_PROTOCOL SET PR_RECIBO = ''");
        run(*session, "UPDATE ESOCIAL_LOTE SET LO_SITUACAO = 'enviado'");
        screens::SentBatches batches = screens::ListSentBatches(*session, {"001", "S-1200", since});
        state.ResumeTiming();
        if (!screens::RecordReceipts(sent[postgres]->component(), *session, batches, inputs, prompt)
                 .complete()) {
            state.SkipWithError(prompt.last.c_str());
        }
    }
    const auto recorded =
        payroll::Query(*session, "SELECT COUNT(*) AS N FROM FOLESOCIAL_PROTOCOL_DET").first();
    if (!recorded || recorded->text("N") != std::to_string(blocks * blockWorkers)) {
        state.SkipWithError("not every worker got a receipt");
    }
    state.SetItemsProcessed(state.iterations() * blocks * blockWorkers);
}

void BM_BlockReceiptsSqlite(benchmark::State& state) { blockReceipts(state, false); }
BENCHMARK(BM_BlockReceiptsSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BlockReceiptsPostgresql(benchmark::State& state) { blockReceipts(state, true); }
BENCHMARK(BM_BlockReceiptsPostgresql)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
