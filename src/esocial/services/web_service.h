#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "esocial/model/date_time.h"
#include "esocial/services/http_transport.h"
#include "esocial/services/soap_envelope.h"

namespace esocial {

class TeSocialComponent;

// The component's status while a service call runs; 0 at rest.
enum class TStatusWebService {
    stIdle = 0,
    stEnvLoteEventos = 1,
    stConsultaLote = 2,
    stConsultaIdentEventos = 3,
    stDownloadEventos = 4,
};

// What names a service: its class, its key in the service table, its status while running and
// the tags of its request and answer copies.
struct TServiceIdentity {
    std::string_view className;
    std::string_view operationKey;
    TStatusWebService status;
    std::string_view requestTag;
    std::string_view answerTag;
};

// One eSocial web service. Every call runs the same sequence (Executar): log the start, reset,
// find the address, set the status, build the request, wrap it in its SOAP envelope, save the
// request copies, post, extract the answer and read it, log the summary, save the answer copies,
// and set the status back to 0. A service keeps the texts of its last call.
class TeSocialWebService {
public:
    TeSocialWebService(const TeSocialWebService&) = delete;
    TeSocialWebService& operator=(const TeSocialWebService&) = delete;
    virtual ~TeSocialWebService() = default;

    std::string TextoPedido;        // the request document
    std::string TextoEnvelope;      // the SOAP envelope
    std::string TextoRespostaSoap;  // the whole body of the HTTP answer
    std::string TextoRetorno;       // the answer document

    const std::string& URL() const { return url_; }
    const std::string& SoapAction() const { return action_; }
    const TServiceIdentity& Identity() const { return identity_; }

protected:
    TeSocialWebService(TeSocialComponent& owner, TServiceIdentity identity);

    // The call sequence. True when the answer was read; false only when the log receiver marked
    // the failure as handled. Building errors reach the caller as raised; a service that did not
    // serve the call is raised as EWebServiceException(errorText() + CR LF + message), after
    // WebServices.Tentativas attempts when no answer came at all; other transport, answer and
    // copy errors as EWebServiceException(message).
    bool Executar();

    TeSocialComponent& owner() const { return owner_; }
    // The moment the call started, which names its copies.
    const DateTime& callMoment() const { return callMoment_; }

    // A request signed with the configured certificate and valid against its schema (an
    // invalid one raises EeSocialException with the validation errors).
    std::string signedAndValidated(const std::string& request, const std::string& schemaFile);

    // Saves a copy in Arquivos.PathSalvar; a failure is logged and raised as
    // EWebServiceException("Erro ao salvar." + CR LF + cause) unless the log line is handled.
    void saveCopy(const std::string& fileName, std::string_view text);

    // The version tag and tpAmb that start every summary.
    std::string summaryHead() const;

    // Hooks of each service.
    virtual void resetReader() = 0;
    virtual SoapOperation operation() const = 0;
    virtual std::string buildRequest() = 0;
    virtual std::string filePrefix() const = 0;
    // Reads TextoRetorno; an answer that cannot be read throws EWebServiceException.
    virtual void readAnswer() = 0;
    virtual std::string summary() const = 0;
    // The files derived from the answer (totalizers, identifiers, downloaded events).
    virtual void saveDerivedCopies() {}
    // What starts the message of a service that did not serve the call.
    virtual std::string errorText() const { return {}; }

private:
    void reset();
    bool fail(const std::string& message);
    // The prefix of this call's copies: filePrefix(), with a sequence when copies of another
    // call already have it.
    std::string unusedCopyPrefix() const;
    void saveRequestCopies();
    void post();
    HttpAnswer postWithRetries(const std::string& body, const TransportSettings& settings);
    void readAndSummarise();
    void saveAnswerCopies();

    TeSocialComponent& owner_;
    TServiceIdentity identity_;
    std::string url_;
    std::string action_;
    DateTime callMoment_;
    std::string copyPrefix_;
};

}  // namespace esocial
