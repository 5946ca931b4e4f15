#pragma once

#include <filesystem>
#include <memory>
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

// The local service with a component of its own, connected to it, and the steps the service
// tests share.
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
