#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "payroll/outbox.h"
#include "screens/protocol_log.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"
#include "support/builder_fixture.h"
#include "support/local_service.h"

namespace test_support {

// A payroll database per backend, the component of company "001" and the local eSocial
// service in this process, over TLS with the test certificates. The service holds the
// employer's S-1000 from the start; history() sends it more of
// what it would hold before a test. Batches wait in processing until finishProcessing().
class ServiceFixture : public BuilderFixture {
  public:
    explicit ServiceFixture(Backend backend);

    esocial_sim::Server& server() { return *service_.server; }
    // The service's own database: what it received and accepted.
    std::filesystem::path serviceState() const { return service_.folder() / "estado.db"; }

    // Sends one batch of the group holding a representative event of the kind per worker
    // index and returns its protocol.
    std::string send(esocial::TTipoEvento kind, int group, const std::vector<int>& workers);
    // Sends what the container holds as one batch of the group and returns its protocol.
    std::string sendContainer(int group);
    // Sends what the container holds as the run does, through the outbox with each event's
    // worker (its Origem), and logs it; returns its protocol.
    std::string sendKept(payroll::OutboxBatch source);
    void finishProcessing();
    ServiceHistory history() const { return ServiceHistory(service_); }
    // The service holds the admissions of these workers of company "001", as sent before.
    void admittedAtTheService(const std::vector<std::string>& workerCodes);

    // Logs a batch as the run does.
    void log(screens::ProtocolRow row);
    static screens::ProtocolRow loggedRow(const std::string& event, const std::string& code,
                                          const std::string& protocol,
                                          const std::string& detail = "");

    screens::SentBatchFilter filter(const std::string& event) const;
    screens::SentBatches list(const std::string& event);
    screens::ReceiptInputs inputs;

    // The text of one cell of the first row the statement returns ("" when none).
    std::string cell(const std::string& sql);

  private:
    LocalServer service_;
};

}  // namespace test_support
