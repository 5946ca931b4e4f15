#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "esocial/security/xml_signer.h"
#include "esocial_sim/batch_processing.h"
#include "esocial_sim/brasilia_time.h"
#include "esocial_sim/event_checks.h"
#include "esocial_sim/operations.h"
#include "esocial_sim/state_store.h"

namespace esocial_sim {

struct ServiceSettings {
    std::filesystem::path schemaRoot;  // the schema package: one folder per layout version
    std::filesystem::path databaseFile;
    std::filesystem::path certificateFile;  // the service's; it signs receipts and totalizers
    std::filesystem::path keyFile;
    std::filesystem::path clientAuthorityFile;  // PEM bundle the event signatures must chain to
    std::chrono::milliseconds processingDelay{0};
    bool earlyMonthDownloadRule = false;
};

struct HttpCall {
    std::string_view path;
    std::string_view soapAction;  // the header as sent, quotes included
    std::string_view contentType;
    std::string_view body;
};

struct HttpAnswer {
    int status = 200;
    std::string body;
    std::string contentType = "text/xml; charset=utf-8";
};

// How an answer reaches the client; the service's fault switches choose the broken forms.
enum class AnswerForm { Complete, WithoutResult, CutShort };

// The four eSocial services behind one entry point: a SOAP call in, the HTTP answer out.
// Calls are served one at a time.
class EsocialService {
  public:
    explicit EsocialService(const ServiceSettings& settings);

    HttpAnswer handle(const HttpCall& call, AnswerForm form = AnswerForm::Complete,
                      Clock::time_point now = Clock::now());

    void setProcessingDelay(std::chrono::milliseconds delay);

  private:
    std::string answerDocument(const OperationInfo& operation, const xmlNode* payload,
                               Clock::time_point now);
    std::string batchConsultation(const xmlNode* payload, Clock::time_point now);
    std::string identifierQuery(const OperationInfo& operation, const xmlNode* payload);
    std::string downloadRequest(const OperationInfo& operation, const xmlNode* payload,
                                Clock::time_point now);

    std::mutex mutex_;
    ServiceSettings settings_;
    std::filesystem::path communicationSchemas_;
    esocial::SchemaValidator validator_;
    esocial::SignatureVerifier requestVerifier_;
    StateStore store_;
    esocial::XmlSigner signer_;
    EventChecker checker_;
    BatchProcessor processor_;
};

// The folder of the newest layout version in a schema package: where the communication schemas
// are read from. Throws std::runtime_error when the package has none.
std::filesystem::path communicationSchemaFolder(const std::filesystem::path& schemaRoot);

// The certificates of a PEM bundle.
std::vector<esocial::Certificate> readCertificateBundle(const std::filesystem::path& file);

}  // namespace esocial_sim
