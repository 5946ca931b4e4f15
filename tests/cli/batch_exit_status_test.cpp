/*
 * Checks the exit status chosen for a batch answer, from the batch's own code and the receipts of
 * its events. Answers are built in memory by batch and compared case by case in one table.
 */
#include "cli/batch_exit_status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace esocial;

// A batch answer of that code with one event per receipt given ("" for a refused event).
TRetConsultaLote batch(int code, const std::vector<std::string>& receipts) {
    TRetConsultaLote retorno{std::string()};
    retorno.status.cdResposta = code;
    for (const std::string& receipt : receipts) {
        TRetEventosCollectionItem& evento = retorno.retornoEventos.emplace_back();
        // The event's code follows its receipt: {"1.2.0000000000000000001", ""} gives one event
        // with 201 and one with 401.
        evento.processamento.cdResposta = receipt.empty() ? 401 : 201;
        evento.recibo.nrRecibo = receipt;
    }
    return retorno;
}

TEST(BatchExitStatus, IsZeroOnlyWhenEveryEventHasItsReceipt) {
    // Codes 201 and 202 leave the outcome to the receipts. The cases with 101, 501 and 0 have no
    // events, and an empty list must not count as every event receipted.
    const struct {
        const char* name;
        TRetConsultaLote retorno;
        cli::BatchExitStatus status;
    } cases[] = {
        {"every event receipted",
         batch(201, {"1.2.0000000000000000001", "1.2.0000000000000000002"}),
         cli::everyEventReceipted},
        {"processed with warning", batch(202, {"1.2.0000000000000000001"}),
         cli::everyEventReceipted},
        {"one refused", batch(201, {"1.2.0000000000000000001", ""}), cli::someEventsRefused},
        {"every event refused", batch(201, {"", ""}), cli::someEventsRefused},
        {"still processing", batch(101, {}), cli::batchStillProcessing},
        {"unknown protocol", batch(501, {}), cli::batchNotProcessed},
        {"nothing read", batch(0, {}), cli::batchNotProcessed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::batchExitStatus(c.retorno), c.status);
    }
}

}  // namespace
