/*
 * Runs one web-service call from start to end; the individual services supply the operation, the
 * request text, the answer reader and the summary. Executar clears the previous call, finds the
 * address, builds and saves the request, posts it, then reads, summarises and saves the answer.
 * The texts are kept in members, so a caller can still inspect them after a failure, until the
 * next call resets them. Errors from the address lookup, the post and the reading end in fail,
 * which either reports false or throws, depending on whether the component's log took the message.
 */
#include "esocial/services/web_service.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>
#include <thread>

#include "esocial/events/document_text.h"
#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "esocial/services/inscription_letters.h"
#include "esocial/services/service_files.h"
#include "esocial/services/soap_answer.h"

namespace esocial {

namespace {

constexpr std::string_view lineBreak = "\r\n";
// What a count of attempts of 0 or less stands for.
constexpr int defaultAttempts = 5;

// Sets the component's status for the length of a call and back to 0 however the call ends.
class StatusScope {
public:
    StatusScope(TeSocialComponent& component, TStatusWebService status) : component_(component) {
        component_.SetStatus(status);
    }
    // Running in a destructor, this restores the idle status on the normal returns and on
    // exceptions alike. The component must outlive the scope.
    ~StatusScope() { component_.SetStatus(TStatusWebService::stIdle); }
    // A copy would set the status back to idle a second time, possibly in the middle of the call.
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

private:
    TeSocialComponent& component_;
};

}  // namespace

TeSocialWebService::TeSocialWebService(TeSocialComponent& owner, TServiceIdentity identity)
    : owner_(owner), identity_(identity) {}

bool TeSocialWebService::Executar() {
    owner_.GerarLog("Inicio " + std::string(identity_.className));
    reset();
    try {
        url_ = owner_.ServiceAddress(identity_.operationKey);
    } catch (const EWebServiceException& error) {
        return fail(error.what());
    }
    // The table gives an empty address for an operation it does not know; stopping here avoids
    // building a request that has nowhere to go.
    if (url_.empty()) return fail("URL não definida para: " + std::string(identity_.className));
    const SoapOperation soap = operation();
    action_ = soap.action;

    // Set only after the address is known, so a call that fails on its address never changes the
    // status.
    const StatusScope status(owner_, identity_.status);
    // Building the request and saving its copies lie outside the try block, so what they throw
    // goes straight to the caller without passing through fail.
    TextoPedido = buildRequest();
    TextoEnvelope = soapEnvelope(soap, TextoPedido);
    // Chosen once, before anything is written or sent, so the copies of the request and of its
    // answer share one prefix.
    copyPrefix_ = unusedCopyPrefix();
    saveRequestCopies();
    try {
        post();
        readAndSummarise();
    } catch (const EServiceUnavailable& error) {
        // The service's error text tells of a service that is down; local checks, a refused
        // certificate and answers that cannot be read say what they are without it.
        return fail(errorText() + std::string(lineBreak) + error.what());
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    return true;
}

void TeSocialWebService::reset() {
    TextoPedido.clear();
    TextoEnvelope.clear();
    TextoRespostaSoap.clear();
    TextoRetorno.clear();
    url_.clear();
    action_.clear();
    // Taken once per call, so whatever uses the moment during the call sees the same value.
    callMoment_ = localNow();
    copyPrefix_.clear();
    resetReader();
}

// A true result from GerarLog means that the message was taken, and the call just returns false;
// otherwise the message goes out as an exception.
bool TeSocialWebService::fail(const std::string& message) {
    if (owner_.GerarLog("ERRO: " + message)) return false;
    throw EWebServiceException(message);
}

void TeSocialWebService::post() {
    const TransportSettings settings = owner_.ServiceTransportSettings();
    // A signed envelope goes as it is; the others are declared UTF-8.
    const std::string body = holdsSignature(TextoEnvelope)
                                 ? TextoEnvelope
                                 : withUtf8Declaration(TextoEnvelope);
    const HttpAnswer answer = postWithRetries(body, settings);
    // Stored before the status check, so the body of an error answer stays available in the member
    // even though the check throws.
    TextoRespostaSoap = answer.body;
    requireSuccessStatus(answer);
}

// Only a post that got no answer at all is tried again: once the service has answered, even
// with an error, a new attempt could only repeat what it did.
HttpAnswer TeSocialWebService::postWithRetries(const std::string& body,
                                               const TransportSettings& settings) {
    const auto& webServices = owner_.Configuracoes.WebServices;
    const int attempts = webServices.Tentativas > 0 ? webServices.Tentativas : defaultAttempts;
    // The loop ends only by returning an answer or by throwing. With three attempts, the first two
    // failures are logged and followed by a pause, and the third is rethrown. Exceptions other
    // than EServiceNoAnswer leave at once.
    for (int attempt = 1;; ++attempt) {
        try {
            return owner_.Transport().post(url_, body, action_, settings);
        } catch (const EServiceNoAnswer& error) {
            if (attempt >= attempts) throw;
            owner_.GerarLog("Tentativa " + std::to_string(attempt) + " de " +
                            std::to_string(attempts) + " sem resposta: " + error.what());
            // A negative interval counts as no pause.
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::max(webServices.IntervaloTentativas, 0)));
        }
    }
}

// An answer that cannot be read still gets its summary and its copies before the error goes on.
void TeSocialWebService::readAndSummarise() {
    std::exception_ptr readFailure;
    try {
        // The result element is named after the operation's outer wrapper: EnviarLoteEventos gives
        // EnviarLoteEventosResult.
        const std::string resultElement = operation().outerElement + "Result";
        TextoRetorno = answerDocument(TextoRespostaSoap, resultElement);
        if (TextoRetorno.empty()) {
            throw EWebServiceException(
                "A resposta do serviço não trouxe resultado: falta o elemento " + resultElement +
                ".");
        }
        readAnswer();
    } catch (...) {
        // Holds any failure while the summary is shown and the copies are saved. An exception
        // thrown by those steps leaves first, and the one held here is then not rethrown.
        readFailure = std::current_exception();
    }
    const std::string text = summary();
    // The message is shown only when the log did not take the summary and the configuration asks
    // for it.
    if (!owner_.GerarLog(text) && owner_.Configuracoes.WebServices.Visualizar) {
        owner_.ExibirMensagem(text);
    }
    saveAnswerCopies();
    if (readFailure) std::rethrow_exception(readFailure);
}

// Writes one copy, declared as UTF-8. A failed write does not stop the call when the log takes the
// message; otherwise it is thrown as EWebServiceException.
void TeSocialWebService::saveCopy(const std::string& fileName, std::string_view text) {
    try {
        writeServiceFile(owner_.Configuracoes.Arquivos.PathSalvar.get(), fileName,
                         withUtf8Declaration(text));
    } catch (const std::exception& error) {
        const std::string message = "Erro ao salvar." + std::string(lineBreak) + error.what();
        if (!owner_.GerarLog("ERRO: " + message)) throw EWebServiceException(message);
    }
}

// Tests all four endings a call may write, plain and SOAP for both request and answer, so that a
// name taken by any of them moves the whole set to another prefix. They must match the names built
// by the two save methods below.
std::string TeSocialWebService::unusedCopyPrefix() const {
    std::vector<std::string> endings;
    for (const std::string_view tag : {identity_.requestTag, identity_.answerTag}) {
        endings.push_back("-" + std::string(tag) + ".xml");
        endings.push_back("-" + std::string(tag) + "-soap.xml");
    }
    return unusedPrefix(owner_.Configuracoes.Arquivos.PathSalvar.get(), filePrefix(), endings);
}

void TeSocialWebService::saveRequestCopies() {
    const std::string prefix = copyPrefix_ + "-" + std::string(identity_.requestTag);
    // Two independent settings decide here: one for the bare document, the other for the SOAP
    // envelope around it.
    if (owner_.Configuracoes.Geral.Salvar) saveCopy(prefix + ".xml", TextoPedido);
    if (owner_.Configuracoes.WebServices.Salvar) saveCopy(prefix + "-soap.xml", TextoEnvelope);
}

void TeSocialWebService::saveAnswerCopies() {
    const std::string prefix = copyPrefix_ + "-" + std::string(identity_.answerTag);
    if (owner_.Configuracoes.Geral.Salvar) saveCopy(prefix + ".xml", TextoRetorno);
    if (owner_.Configuracoes.WebServices.Salvar) {
        saveCopy(prefix + "-soap.xml", TextoRespostaSoap);
    }
    // Comes last and has its own setting, so it runs even when the answer's own copies are
    // switched off.
    if (owner_.Configuracoes.Arquivos.Salvar) saveDerivedCopies();
}

// Signs first and validates the signed text, which is the text returned, so the schema check
// covers what is sent. The signing settings are checked before the signer is used.
std::string TeSocialWebService::signedAndValidated(const std::string& request,
                                                   const std::string& schemaFile) {
    const auto& geral = owner_.Configuracoes.Geral;
    requireSha256Signing(geral.SSLCryptLib, geral.SSLXmlSignLib);
    const std::string signedRequest = owner_.Signer().sign(request);
    // Folder and file name are joined as plain strings, so the folder must already end with a
    // separator. An empty folder passes an empty path to the validator.
    const std::string& folder = owner_.Configuracoes.Arquivos.PathSchemas.get();
    const std::filesystem::path schema =
        folder.empty() ? std::filesystem::path() : std::filesystem::path(folder + schemaFile);
    const ValidationResult result = owner_.Validator().validate(signedRequest, schema);
    if (!result) {
        // Gets the first chance to refuse the request with its own error; when it returns, the
        // validator's general errors are thrown.
        refuseLettersTheSchemaDoesNotTake(owner_.Validator(), schema, signedRequest, "O pedido");
        throw EeSocialException(result.errors);
    }
    return signedRequest;
}

// The lines common to the summaries: the layout version, then the environment as 1 for production
// and 2 for anything else.
std::string TeSocialWebService::summaryHead() const {
    const auto& configuracoes = owner_.Configuracoes;
    return "Versão Layout: " + std::string(versionTag(configuracoes.Geral.VersaoDF)) +
           " \r\nAmbiente: " +
           (configuracoes.WebServices.Ambiente == TAmbiente::taProducao ? "1" : "2") + " \r\n";
}

}  // namespace esocial
