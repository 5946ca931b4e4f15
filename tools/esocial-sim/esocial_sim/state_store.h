#pragma once

#include <soci/soci.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace esocial_sim {

// Production (tpAmb 1) and restricted production (tpAmb 2) keep their events apart: a lookup
// sees the events of one of them, or of both when empty (only where a request cannot tell its
// environment, see identifier_queries.h).
using EnvironmentFilter = std::optional<int>;

// A batch as it was received.
struct StoredBatch {
    std::string protocol;
    int group = 0;
    std::string employerType;
    std::string employerNumber;
    std::string transmitterType;
    std::string transmitterNumber;
    int environment = 2;
    std::string receivedAt;             // as answered (dhRecepcao)
    std::int64_t receivedAtMillis = 0;  // since the epoch, for the processing delay
    std::string batchDocument;          // the eSocial element of the batch
    std::string processingAnswer;       // the consultation answer once processed, else empty
};

// An accepted event, with what the receipt, the duplicate check, the identifier queries and
// the downloads need.
struct AcceptedEvent {
    std::string id;
    std::string receipt;
    std::string contentHash;
    std::string kindCode;      // "S-1200"
    std::string employerRoot;  // the first 8 digits of a CNPJ, or the CPF
    std::string workerCpf;
    std::string period;       // perApur of periodic events
    std::string tableKey;     // identification of table events, fields joined by ";"
    std::string protocol;
    std::string receivedAt;
    std::string processedAt;
    std::string document;         // as sent
    std::string receiptDocument;  // the signed retornoEvento
    std::string businessKey;      // what makes the event one of its kind (see EventFacts)
    int environment = 2;          // tpAmb of the event
};

// A totalizer the service issued, with what the later totalizers of the period need.
struct StoredTotalizer {
    std::string id;
    std::string type;  // "S5001"
    std::string employerRoot;
    std::string workerCpf;  // empty for the employer's totalizers
    std::string period;
    std::string indApuracao;
    std::string baseReceipt;  // nrRecArqBase: the receipt of the event that produced it
    std::string document;     // signed
    int environment = 2;      // that of the event it totals
};

// The service's memory, in one SQLite file, so that protocols and receipts outlive a restart.
// Not thread-safe: the service serialises its calls.
class StateStore {
  public:
    explicit StateStore(const std::filesystem::path& file);

    // The next value of a named counter, from 1.
    std::int64_t nextSequence(std::string_view counter);

    void saveBatch(const StoredBatch& batch);
    std::optional<StoredBatch> findBatch(std::string_view protocol);
    void saveProcessingAnswer(std::string_view protocol, std::string_view answer);

    void saveAcceptedEvent(const AcceptedEvent& event);
    std::optional<AcceptedEvent> findByContentHash(int environment, std::string_view hash);
    std::optional<AcceptedEvent> findByReceipt(EnvironmentFilter environment,
                                               std::string_view receipt);
    std::optional<AcceptedEvent> findById(EnvironmentFilter environment, std::string_view id);
    // The accepted events of an employer, in order of reception.
    std::vector<AcceptedEvent> eventsOfEmployer(EnvironmentFilter environment,
                                                std::string_view employerRoot);

    // An S-3000 excluded the event of that receipt.
    void markExcluded(std::string_view receipt, std::string_view exclusionReceipt);
    bool isExcluded(std::string_view receipt);
    // The employer's accepted events of an environment, of those kinds, that no S-3000
    // excluded, in order of reception: with a business key, those of that key; with a CPF,
    // those of that worker.
    std::vector<AcceptedEvent> liveEventsByKey(int environment, std::string_view employerRoot,
                                               const std::vector<std::string_view>& kindCodes,
                                               std::string_view businessKey);
    std::vector<AcceptedEvent> liveEventsOfWorker(int environment, std::string_view employerRoot,
                                                  const std::vector<std::string_view>& kindCodes,
                                                  std::string_view workerCpf);
    // The table keys of the employer's live events of a kind (S-1010: "codRubr;ideTabRubr;
    // iniValid[;fimValid]").
    std::vector<AcceptedEvent> liveEventsOfKinds(int environment, std::string_view employerRoot,
                                                 const std::vector<std::string_view>& kindCodes);
    std::vector<std::string> liveTableKeys(int environment, std::string_view employerRoot,
                                           std::string_view kindCode);

    void saveTotalizer(const StoredTotalizer& totalizer);
    // The totalizers of a type issued for an employer's period in an environment, in the order
    // they were issued.
    std::vector<StoredTotalizer> totalizersOfPeriod(int environment, std::string_view type,
                                                    std::string_view employerRoot,
                                                    std::string_view period,
                                                    std::string_view indApuracao);

    // Runs work in one transaction, rolled back when it throws.
    void inTransaction(const std::function<void()>& work);

  private:
    std::optional<AcceptedEvent> findEventWhere(EnvironmentFilter environment,
                                                const std::string& column, std::string_view value);
    std::vector<AcceptedEvent> liveEventsWhere(int environment, std::string_view employerRoot,
                                               const std::vector<std::string_view>& kindCodes,
                                               const std::string& column, std::string_view value);
    void addMissingColumns();
    bool addColumnIfMissing(const std::string& table, const std::string& column,
                            const std::string& definition);

    soci::session sql_;
};

}  // namespace esocial_sim
