// The service's state file: what an older file becomes when the service opens it.
#include "esocial_sim/state_store.h"

#include <gtest/gtest.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <filesystem>
#include <random>

namespace sim_test {
namespace {

// A state file as the service wrote it before it kept the environments apart: the same S-1200
// accepted in production and in restricted production, each with the totalizer of its period.
std::filesystem::path olderStateFile() {
    // The random number in the name gives each call its own file in the shared temporary folder,
    // so runs side by side do not meet a table that already exists.
    std::random_device random;
    const auto file = std::filesystem::temp_directory_path() /
                      ("esocial-sim-estado-antigo-" + std::to_string(random()) + ".db");
    // The session is local to this function, so its connection is closed on return, before the
    // test opens the file through StateStore.
    soci::session sql(*soci::factory_sqlite3(), "db=" + file.string());
    // No column here names the environment. The receipt is the primary key and id is not unique,
    // which is what lets two rows share ID1.
    sql << "CREATE TABLE eventos (id TEXT NOT NULL, recibo TEXT PRIMARY KEY, "
           "hash_conteudo TEXT NOT NULL, tipo TEXT NOT NULL, raiz_empregador TEXT NOT NULL, "
           "cpf_trabalhador TEXT NOT NULL, per_apur TEXT NOT NULL, chave TEXT NOT NULL, "
           "protocolo TEXT NOT NULL, dh_recepcao TEXT NOT NULL, dh_processamento TEXT NOT NULL, "
           "documento TEXT NOT NULL, documento_recibo TEXT NOT NULL)";
    sql << "CREATE TABLE totalizadores (id TEXT PRIMARY KEY, tipo TEXT NOT NULL, "
           "raiz_empregador TEXT NOT NULL, cpf_trabalhador TEXT NOT NULL, "
           "per_apur TEXT NOT NULL, ind_apuracao TEXT NOT NULL, recibo_base TEXT NOT NULL, "
           "documento TEXT NOT NULL)";
    // The two receipts differ in their second group as well as in their last digit: 1.1 stands for
    // environment 1 and 1.2 for environment 2. Every other column of the two events is equal, so
    // the receipt is all there is to tell them apart.
    for (const char* receipt : {"1.1.0000000000000000001", "1.2.0000000000000000002"}) {
        const std::string text(receipt);
        sql << "INSERT INTO eventos VALUES ('ID1', :recibo, 'hash', 'S-1200', '12345678', "
               "'12345678909', '2024-02', '', 'protocolo', '2024-03-05T14:07:09', "
               "'2024-03-05T14:07:10', '<eSocial/>', '<eSocial/>')",
            soci::use(text);
        // The receipt is bound twice because it fills two placeholders, the totalizer's own id and
        // the receipt of the event it is based on.
        sql << "INSERT INTO totalizadores VALUES (:id, 'S5001', '12345678', '12345678909', "
               "'2024-02', '1', :recibo, '<eSocial/>')",
            soci::use(text), soci::use(text);
    }
    return file;
}

TEST(OlderStateFile, EachEventGoesToTheEnvironmentItsReceiptNames) {
    const auto file = olderStateFile();
    {
        // The inner block destroys the store before the file is removed; a file still open cannot
        // be deleted on Windows.
        esocial_sim::StateStore store(file);
        const struct {
            int environment;
            const char* receipt;
        } cases[] = {{1, "1.1.0000000000000000001"}, {2, "1.2.0000000000000000002"}};
        for (const auto& row : cases) {
            SCOPED_TRACE(row.environment);
            // Both rows ask for the same ID1, so only the environment argument can lead to the
            // right receipt.
            const auto found = store.findById(row.environment, "ID1");
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->receipt, row.receipt);
            EXPECT_EQ(found->environment, row.environment);
            // 3 minus the environment gives the other one: 3 - 1 = 2 and 3 - 2 = 1. The receipt
            // must not be found there.
            EXPECT_FALSE(store.findByReceipt(3 - row.environment, row.receipt).has_value());
            EXPECT_EQ(store.liveEventsByKey(row.environment, "12345678", {"S-1200"}, "").size(),
                      1u);
            const auto totalizers =
                store.totalizersOfPeriod(row.environment, "S5001", "12345678", "2024-02", "1");
            // This has to be an ASSERT, since the next line reads element 0.
            ASSERT_EQ(totalizers.size(), 1u);
            EXPECT_EQ(totalizers[0].baseReceipt, row.receipt);
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace sim_test
