/*
 * Answers the SOAP calls of the simulated service. handle finds the operation from path and
 * action, reads the envelope, has answerDocument pick the method for the operation, and wraps the
 * resulting document in a SOAP answer. Problems of transport or envelope become HTTP error
 * statuses with a fault, while refusals of the content travel as ordinary documents with status
 * 200. One mutex covers the settings and all the work on store, validator and processor, so
 * requests are served one at a time.
 */
#include "esocial_sim/esocial_service.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "esocial_sim/batch_reception.h"
#include "esocial_sim/event_downloads.h"
#include "esocial_sim/identifier_queries.h"
#include "esocial_sim/request_checks.h"
#include "esocial_sim/soap_messages.h"

namespace esocial_sim {

namespace {

// Joined with the rest of a namespace, such as namespaceSuffix, to give the full name a request
// must carry.
constexpr std::string_view schemaNamespaceRoot = "http://www.esocial.gov.br/schema/";

// SOAP 1.1 clients send the action in double quotes, which have to go before it is compared with
// an operation's action. The size test keeps a lone quote from being taken as both ends.
std::string unquoted(std::string_view action) {
    if (action.size() >= 2 && action.front() == '"' && action.back() == '"') {
        action = action.substr(1, action.size() - 2);
    }
    return std::string(action);
}

// Opened in binary so that the text holds the file's bytes unchanged on every platform.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("Arquivo não encontrado: " + file.string());
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The request schema and namespace of the signed operations.
struct SignedRequestKind {
    std::string_view schemaFile;
    std::string_view namespaceSuffix;
};

// The schema file and the namespace must name the same request and version, since the payload is
// checked against both. Sending and consulting batches are not in this table and end in the
// exception.
SignedRequestKind signedRequestKind(Operation operation) {
    switch (operation) {
        case Operation::IdentifiersByEmployer:
            return {"ConsultaIdentificadoresEventosEmpregador-v1_0_0.xsd",
                    "consulta/identificadores-eventos/empregador/v1_0_0"};
        case Operation::IdentifiersByTable:
            return {"ConsultaIdentificadoresEventosTabela-v1_0_0.xsd",
                    "consulta/identificadores-eventos/tabela/v1_0_0"};
        case Operation::IdentifiersByWorker:
            return {"ConsultaIdentificadoresEventosTrabalhador-v1_0_0.xsd",
                    "consulta/identificadores-eventos/trabalhador/v1_0_0"};
        case Operation::DownloadById:
            return {"SolicitacaoDownloadEventosPorId-v1_0_0.xsd",
                    "download/solicitacao/id/v1_0_0"};
        case Operation::DownloadByReceipt:
            return {"SolicitacaoDownloadEventosPorNrRecibo-v1_0_0.xsd",
                    "download/solicitacao/nrRecibo/v1_0_0"};
        default: throw std::logic_error("not a signed request");
    }
}

HttpAnswer fault(int status, std::string body) { return {status, std::move(body)}; }

}  // namespace

// Tries the layout versions from the end of allVersions and takes the first folder that holds the
// batch schema. Only that one file is looked for; the other communication schemas are then
// expected in the same folder.
std::filesystem::path communicationSchemaFolder(const std::filesystem::path& schemaRoot) {
    for (auto version = esocial::allVersions.rbegin(); version != esocial::allVersions.rend();
         ++version) {
        const auto folder = schemaRoot / std::string(esocial::versionName(*version));
        if (std::filesystem::exists(folder / "EnvioLoteEventos-v1_1_1.xsd")) return folder;
    }
    throw std::runtime_error("Pasta de schemas sem os schemas de comunicação: " +
                             schemaRoot.string());
}

std::vector<esocial::Certificate> readCertificateBundle(const std::filesystem::path& file) {
    constexpr std::string_view begin = "-----BEGIN CERTIFICATE-----";
    constexpr std::string_view end = "-----END CERTIFICATE-----";
    const std::string text = fileText(file);
    std::vector<esocial::Certificate> certificates;
    // Text outside the markers is ignored, so a bundle may carry notes between certificates. Each
    // search starts one character past the previous begin marker, which moves on to the next one.
    for (auto at = text.find(begin); at != std::string::npos; at = text.find(begin, at + 1)) {
        const auto last = text.find(end, at);
        // No end marker after this point means none for later blocks either, so the search can
        // stop.
        if (last == std::string::npos) break;
        // The length reaches to the end of the end marker: a block starting at 100 whose
        // 25-character end marker starts at 900 is 825 characters long.
        certificates.push_back(
            esocial::Certificate::fromPem(std::string_view(text).substr(at, last + end.size() - at)));
    }
    // An empty list is an error at start-up, not a service running without client authorities.
    if (certificates.empty()) {
        throw std::runtime_error("Nenhum certificado em " + file.string());
    }
    return certificates;
}

// Members are built in the order the class declares them, not in the order of this list. checker_
// is given validator_ and store_, and processor_ is given store_, checker_ and signer_, so each
// must be declared after what it receives. A missing file or folder throws here, before a call is
// served.
EsocialService::EsocialService(const ServiceSettings& settings)
    : settings_(settings),
      communicationSchemas_(communicationSchemaFolder(settings.schemaRoot)),
      store_(settings.databaseFile),
      signer_(std::make_shared<const esocial::SigningCertificate>(
          esocial::SigningCertificate::fromPemFiles(settings.certificateFile, settings.keyFile,
                                                    ""))),
      checker_(settings.schemaRoot, validator_, readCertificateBundle(settings.clientAuthorityFile),
               store_),
      processor_(store_, checker_, signer_) {}

void EsocialService::setProcessingDelay(std::chrono::milliseconds delay) {
    // handle holds the same mutex while batchConsultation reads the delay, so a change takes
    // effect between two requests and not in the middle of one.
    std::lock_guard lock(mutex_);
    settings_.processingDelay = delay;
}

HttpAnswer EsocialService::handle(const HttpCall& call, AnswerForm form, Clock::time_point now) {
    const std::string action = unquoted(call.soapAction);
    const OperationInfo* operation = findOperation(call.path, action);
    if (operation == nullptr) return fault(500, contractMismatchFault(action));
    // A prefix test, so that parameters such as the charset may follow the type.
    if (!call.contentType.starts_with("text/xml")) {
        return fault(415, badMessageFault("Cannot process the message because the content type '" +
                                          std::string(call.contentType) +
                                          "' was not the expected type 'text/xml; "
                                          "charset=utf-8'."));
    }
    // Taken only now because the checks above touch no member of the service.
    std::lock_guard lock(mutex_);
    try {
        // Must stay alive until the answer is built, because its payload is handed on as a bare
        // node pointer.
        const SoapRequest request = readSoapRequest(call.body, *operation);
        if (!request.envelope) {
            return fault(400, badMessageFault("A mensagem não é um envelope SOAP 1.1 da operação " +
                                              std::string(operation->name) + "."));
        }
        // The document is produced for every form, so a batch is received and stored even when the
        // answer then goes out without its result or cut short. That lets a client be tested
        // against an answer lost after the work was done.
        std::string answer = soapAnswer(*operation, answerDocument(*operation, request.payload, now),
                                        form != AnswerForm::WithoutResult);
        // Still sent with status 200; an answer of 1001 bytes keeps its first 500.
        if (form == AnswerForm::CutShort) answer.resize(answer.size() / 2);
        return {200, std::move(answer)};
    } catch (const std::exception& error) {
        // Exceptions thrown while the request is read or answered end here as a fault that carries
        // their message.
        return fault(500, internalServiceFault(error.what()));
    }
}

std::string EsocialService::answerDocument(const OperationInfo& operation, const xmlNode* payload,
                                           Clock::time_point now) {
    // There is no default case, so a compiler can warn when a new operation is not handled; the
    // exception below covers values outside the enumeration.
    switch (operation.operation) {
        case Operation::SendBatch:
            return receiveBatch(payload, store_, validator_,
                                communicationSchemas_ / "EnvioLoteEventos-v1_1_1.xsd", now);
        case Operation::ConsultBatch: return batchConsultation(payload, now);
        case Operation::IdentifiersByEmployer:
        case Operation::IdentifiersByTable:
        case Operation::IdentifiersByWorker: return identifierQuery(operation, payload);
        case Operation::DownloadById:
        case Operation::DownloadByReceipt: return downloadRequest(operation, payload, now);
    }
    throw std::logic_error("unknown operation");
}

std::string EsocialService::batchConsultation(const xmlNode* payload, Clock::time_point now) {
    const Status check =
        checkRequest(payload,
                     std::string(schemaNamespaceRoot) +
                         "lote/eventos/envio/consulta/retornoProcessamento/v1_0_0",
                     communicationSchemas_ / "ConsultaLoteEventos-v1_0_0.xsd", validator_);
    // 201 is the code for a request that passed; any other status is returned in the answer format
    // of this operation. The same test is used by the two methods below.
    if (check.code != 201) return processingRefusal(check);
    return processor_.consult(payload, now, settings_.processingDelay);
}

std::string EsocialService::identifierQuery(const OperationInfo& operation,
                                            const xmlNode* payload) {
    const SignedRequestKind kind = signedRequestKind(operation.operation);
    // Unlike a batch consultation, this request goes through the signed check, with its own
    // verifier.
    const Status check = checkSignedRequest(
        payload, std::string(schemaNamespaceRoot) + std::string(kind.namespaceSuffix),
        communicationSchemas_ / kind.schemaFile, validator_, requestVerifier_);
    if (check.code != 201) return identifiersRefusal(check);
    return identifierQueryAnswer(matchingEvents(operation.operation, payload, store_));
}

std::string EsocialService::downloadRequest(const OperationInfo& operation,
                                            const xmlNode* payload, Clock::time_point now) {
    const SignedRequestKind kind = signedRequestKind(operation.operation);
    const Status check = checkSignedRequest(
        payload, std::string(schemaNamespaceRoot) + std::string(kind.namespaceSuffix),
        communicationSchemas_ / kind.schemaFile, validator_, requestVerifier_);
    if (check.code != 201) return downloadRefusal(check);
    // Comes after the request check, so a faulty request gets its own refusal even on a day when
    // downloads are closed.
    if (downloadsRefusedOn(now, settings_.earlyMonthDownloadRule)) return earlyMonthRefusal();
    return downloadRequestAnswer(operation.operation, payload, store_);
}

}  // namespace esocial_sim
