#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "esocial/esocial_component.h"
#include "esocial_sim/server.h"

namespace test_support {

// A batch the service received: its protocol and the Ids of its events.
struct SentBatch {
    std::string protocol;
    std::vector<std::string> ids;
};

// An event the service accepted.
struct Receipted {
    std::string id;
    std::string receipt;
};

// The local eSocial service in this process, on a free port with a fresh state, over TLS with
// the test certificates. Batches stay waiting until a test ends their processing
// (server->setProcessingDelay(0ms)). Everything lives in a folder of its own, removed at the end.
class LocalServer {
  public:
    LocalServer();
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Configures a component for layout S-1.2 with the test company as employer and
    // transmitter, its copies saved in saveFolder() and its service table pointing at this
    // service; the certificate is the caller's.
    void connect(esocial::TeSocialComponent& component) const;

    const std::filesystem::path& folder() const { return folder_; }
    // Where a connected component saves its copies.
    std::filesystem::path saveFolder() const { return folder_ / "docs"; }

  private:
    std::filesystem::path folder_;

  public:
    std::unique_ptr<esocial_sim::Server> server;
};

// What a real service holds before a test's own sends, sent to it like any event by a component
// of its own: the employer's S-1000 (valid from 2018-08, as the payroll's tables start), rubrics
// (S-1010) and admissions (S-2200). Tables go first, then the admissions, every event accepted.
class ServiceHistory {
  public:
    explicit ServiceHistory(const LocalServer& server);

    // A rubric of the payroll: its table is its code, as the builders send it.
    ServiceHistory& rubric(const std::string& code);
    // The rubrics of the representative events, but for the one of an index the test sends
    // itself.
    ServiceHistory& representativeRubrics(std::optional<int> sentByTheTest = std::nullopt);
    // The admission of a worker of the payroll (CPF digits, matricula = worker code).
    ServiceHistory& admission(const std::string& cpf, const std::string& matricula,
                              const esocial::Date& admitted = {2020, 2, 3},
                              std::int64_t category = 101);
    // The admission of a representative worker.
    ServiceHistory& representativeAdmission(int worker);
    // Sent to restricted production, which keeps its events apart from production's.
    ServiceHistory& inRestrictedProduction();

    // Sends it all and ends its processing; the service's batches then wait again as before.
    // Returns the events accepted, in the order sent: the S-1000 first.
    std::vector<Receipted> send();

  private:
    void sendInBatches(int group, std::vector<std::function<void()>>& additions,
                       std::vector<Receipted>& accepted);

    const LocalServer& server_;
    esocial::TeSocialComponent component_;
    std::vector<std::function<void()>> tables_;
    std::vector<std::function<void()>> admissions_;
};

// The local service with a component of its own, connected to it, and the steps the service
// tests share. The service holds the employer's S-1000 from the start.
class LocalService : public LocalServer {
  public:
    LocalService();

    // A representative event of the kind in the component's container.
    esocial::TeSocialEvento& addEvent(esocial::TTipoEvento kind, int worker = 0);
    // Signs the container's events, sends them as a batch of the group and empties the
    // container; the service must receive the batch.
    SentBatch sendBatch(int group);
    // The protocol of the last batch sent.
    std::string lastProtocol();
    // The consultation of a batch whose processing is over.
    const esocial::TRetConsultaLote& processed(const std::string& protocol);
    // Sends an event of the kind in the group and returns what the service accepted.
    Receipted accepted(esocial::TTipoEvento kind, int group);

    esocial::TeSocialComponent component;
};

}  // namespace test_support
