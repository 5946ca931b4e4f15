#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/xml/xml_handles.h"
#include "esocial_sim/operations.h"
#include "esocial_sim/server.h"
#include "support/test_certificates.h"

namespace sim_test {

// Events of the test company (CNPJ 12345678000190) under layout S-1.2, unsigned.
// The company's S-1000, valid from January 2024 on: the service takes no other event of the
// company before it.
std::string employerEvent(std::string_view id, std::string_view validFrom = "2024-01");
std::string rubricEvent(std::string_view id, std::string_view code, std::string_view type,
                        std::string_view incidence, std::string_view validFrom = "2024-01");
// An S-1200 paying 3500.00 of rubric 1000 and withholding 350.50 of rubric 9201, for a month
// ("2024-02") or, with a year, for the 13th salary.
std::string remunerationEvent(std::string_view id, std::string_view period = "2024-02");
// The S-1299 closing the periodic events of a month or, with a year, of the 13th salary.
std::string closingEvent(std::string_view id, std::string_view period);

// The S-1298 reopening a month's periodic events.
std::string reopeningEvent(std::string_view id, std::string_view period);
// An S-1210 of the S-1200's worker paying, on a date, the demonstrative of a period (tpPgto 1).
std::string paymentEvent(std::string_view id, std::string_view period, std::string_view paidOn,
                         std::string_view demonstrativePeriod, std::string_view demonstrative);
// An S-2230 leave of a worker's bond (CPF, matricula) from 2024-03-10.
std::string leaveEvent(std::string_view id, std::string_view cpf, std::string_view matricula);
// An S-3000 excluding the event of a receipt: its kind, worker and, for a periodic event, period.
std::string exclusionEvent(std::string_view id, std::string_view kindCode, std::string_view receipt,
                           std::string_view cpf, std::string_view period = {});
// The event as a rectification (indRetif 2) of the event of a receipt.
std::string rectifying(std::string document, std::string_view receipt);
// The event sent to production (tpAmb 1) instead of restricted production.
std::string inProduction(std::string document);

// Signed with the company's test certificate.
std::string signedEvent(std::string_view document);

// The eSocial batch document of signed events, as the client writes it.
std::string batchDocument(int group, const std::vector<std::string>& signedEvents);
std::string consultationDocument(std::string_view protocol);

// The request envelope of an operation, as the client writes it.
std::string requestEnvelope(esocial_sim::Operation operation, std::string_view document);

struct Reply {
    int status = 0;  // 0: no HTTP answer (refused handshake, time-out)
    std::string body;
};

// An answer document taken out of its SOAP envelope, parsed.
struct Answer {
    std::string text;
    esocial::XmlDocPtr document;
    const xmlNode* root() const { return xmlDocGetRootElement(document.get()); }
    // The trimmed text of the first element of that name, or empty.
    std::string value(std::string_view element) const;
};

// An HTTPS client of the service with a client certificate, bounded in time.
Reply post(int port, const std::string& path, const std::string& action, const std::string& body,
           const test_support::TestIdentity& client, int readTimeoutSeconds = 10);

// A service started on a free port of 127.0.0.1 with a fresh state file, the shared schema
// package and a server certificate for localhost under the test CA.
class SimServerTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    esocial_sim::ServerOptions options() const;
    void restartServer();

    Reply call(esocial_sim::Operation operation, std::string_view document,
               const test_support::TestIdentity& client);
    Reply call(esocial_sim::Operation operation, std::string_view document);

    // The answer document of a successful call, checked against its official schema; the
    // events' receipts and totalizers inside it are checked against theirs and their
    // signatures verified.
    Answer validAnswer(esocial_sim::Operation operation, const Reply& reply);

    // Sends the company's S-1000 and waits for its receipt.
    void acceptEmployer();
    // Stops the service and starts it again with an empty state.
    void freshState();
    // Sends a batch and returns its protocol (the answer must be 201).
    std::string sendBatch(int group, const std::vector<std::string>& signedEvents);
    // Consults a protocol with the processing delay over.
    Answer processedBatch(const std::string& protocol);

    std::filesystem::path folder_;
    std::unique_ptr<esocial_sim::Server> server_;
};

// The folder of the communication schemas in the shared package.
std::filesystem::path communicationSchemas();

}  // namespace sim_test
