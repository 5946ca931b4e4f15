/*
 * Runs the simulator as an HTTPS server on the loopback address, in a thread of its own. start()
 * builds the service, sets up TLS, registers the paths, binds the port and only then starts the
 * thread; stop() wakes waiting handlers before it joins. Service requests pass through the current
 * fault, which may answer in place of the service, delay it or spoil its answer. The control paths
 * change the fault and the processing delay while the server runs, and sit behind the same client
 * certificate check.
 */
#include "esocial_sim/server.h"

#include <httplib.h>
#include <openssl/ssl.h>

#include <stdexcept>

#include "esocial_sim/esocial_service.h"
#include "esocial_sim/operations.h"
#include "esocial_sim/soap_messages.h"

namespace esocial_sim {

using namespace std::chrono_literals;

namespace {

// Used both to bind and to recognise local callers in serveControl.
constexpr const char* loopback = "127.0.0.1";
constexpr const char* faultControlPath = "/controle/falha";
constexpr const char* processingDelayControlPath = "/controle/atraso-processamento";
// A time-out answer waits for the client to give up; this only bounds a forgotten one.
constexpr std::chrono::minutes longestSilence{10};
// start() waits for the serving loop in steps of 1 ms, so this allows at most 5000 of them.
constexpr std::chrono::seconds longestStart{5};

// The suites the real services offer, TLS 1.2 only.
constexpr const char* cipherSuites =
    "ECDHE-RSA-AES128-GCM-SHA256:ECDHE-RSA-AES256-GCM-SHA384:AES128-GCM-SHA256:"
    "AES256-GCM-SHA384";

// Runs while the SSLServer is constructed; a false result makes is_valid() false, and start() then
// throws.
bool setUpTls(SSL_CTX& context, const ServerOptions& options) {
    const std::string ca = options.clientAuthorityFile.string();
    STACK_OF(X509_NAME)* clientAuthorities = SSL_load_client_CA_file(ca.c_str());
    if (clientAuthorities == nullptr) return false;
    // The context takes ownership of the list, so it is not freed here. The list only tells
    // clients which authorities are accepted; trust comes from SSL_CTX_load_verify_locations
    // below.
    SSL_CTX_set_client_CA_list(&context, clientAuthorities);
    // SSL_VERIFY_PEER alone would let in a client that sends no certificate; the second flag ends
    // that handshake.
    SSL_CTX_set_verify(&context, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    // The certificate is loaded before its key so that SSL_CTX_check_private_key can compare the
    // two. Minimum and maximum are both TLS 1.2, the range that SSL_CTX_set_cipher_list governs.
    return SSL_CTX_set_min_proto_version(&context, TLS1_2_VERSION) == 1 &&
           SSL_CTX_set_max_proto_version(&context, TLS1_2_VERSION) == 1 &&
           SSL_CTX_set_cipher_list(&context, cipherSuites) == 1 &&
           SSL_CTX_use_certificate_chain_file(&context, options.certificateFile.c_str()) == 1 &&
           SSL_CTX_use_PrivateKey_file(&context, options.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
           SSL_CTX_check_private_key(&context) == 1 &&
           SSL_CTX_load_verify_locations(&context, ca.c_str(), nullptr) == 1;
}

// What IIS answers a client whose certificate it does not accept.
void refuseCertificate(httplib::Response& response) {
    response.status = 403;
    response.set_content(
        "<html><head><title>403 - Forbidden: Access is denied.</title></head><body>"
        "<h2>403.16 - Client certificate is untrusted or invalid.</h2></body></html>",
        "text/html");
}

}  // namespace

// The fault and its delay are read from options_, not from the moved parameter, so options_ must
// be declared before them in the class.
Server::Server(ServerOptions options)
    : options_(std::move(options)),
      fault_(options_.fault),
      faultDelayMillis_(options_.faultDelay.count()) {}

Server::~Server() { stop(); }

void Server::start() {
    // A thread that stop() has joined is no longer joinable, so the server can be started again
    // after a stop.
    if (thread_.joinable()) throw std::logic_error("esocial-sim: servidor já iniciado");
    service_ = std::make_unique<EsocialService>(
        ServiceSettings{options_.schemaRoot, options_.databaseFile, options_.certificateFile,
                        options_.keyFile, options_.clientAuthorityFile, options_.processingDelay,
                        options_.earlyMonthDownloadRule});
    http_ = std::make_unique<httplib::SSLServer>(
        [this](SSL_CTX& context) { return setUpTls(context, options_); });
    if (!http_->is_valid()) {
        throw std::runtime_error("esocial-sim: certificado, chave ou CA de clientes inválidos");
    }
    for (const OperationInfo& operation : operations()) {
        // Operations that share a path register it more than once. This does no harm: the handlers
        // are identical, and the service gets the path and the action from the request.
        http_->Post(std::string(operation.path),
                    [this](const httplib::Request& request, httplib::Response& response) {
                        serveService(request, response);
                    });
    }
    for (const char* path : {faultControlPath, processingDelayControlPath}) {
        http_->Post(path, [this](const httplib::Request& request, httplib::Response& response) {
            serveControl(request, response);
        });
    }
    // Port 0 lets the system choose a free one, and port_ keeps the number chosen. Both ways of
    // binding end in -1 on failure.
    port_ = options_.port == 0 ? http_->bind_to_any_port(loopback)
                               : (http_->bind_to_port(loopback, options_.port) ? options_.port
                                                                               : -1);
    if (port_ <= 0) {
        throw std::runtime_error("esocial-sim: porta indisponível: " +
                                 std::to_string(options_.port));
    }
    {
        std::lock_guard lock(waitMutex_);
        // Cleared before the thread starts: left true by an earlier stop(), it would end each wait
        // at once.
        stopping_ = false;
    }
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() ends only a serving loop that has begun: one stopped before it began would serve on
    // and never be joined.
    for (auto waited = 0ms; !http_->is_running() && waited < longestStart; waited += 1ms) {
        std::this_thread::sleep_for(1ms);
    }
}

void Server::stop() {
    {
        std::lock_guard lock(waitMutex_);
        // Set under the mutex and announced before the server is stopped. A handler in a time-out
        // answer could otherwise hold up the join for as long as longestSilence, ten minutes.
        stopping_ = true;
    }
    wakeUp_.notify_all();
    // Before the first start() there is neither server nor thread, so stop(), and with it the
    // destructor, does nothing here.
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

void Server::setFault(Fault fault) {
    fault_ = fault;
    wakeUp_.notify_all();
}

void Server::setFaultDelay(std::chrono::milliseconds delay) { faultDelayMillis_ = delay.count(); }

void Server::setProcessingDelay(std::chrono::milliseconds delay) {
    // Before the first start() the delay is kept in options_, from which the service is built.
    if (service_) {
        service_->setProcessingDelay(delay);
    } else {
        options_.processingDelay = delay;
    }
}

bool Server::waitFor(std::chrono::milliseconds delay) {
    std::unique_lock lock(waitMutex_);
    // True when the whole delay has passed, false when stop() cut it short. The predicate also
    // covers a stop() that came before the wait began.
    return !wakeUp_.wait_for(lock, delay, [this] { return stopping_; });
}

void Server::serveService(const httplib::Request& request, httplib::Response& response) {
    // Read once, so a request keeps the fault it began with even if the control path changes it
    // during a wait.
    const Fault fault = fault_;
    if (fault == Fault::RefusedCertificate) return refuseCertificate(response);
    if (fault == Fault::Timeout) {
        waitFor(longestSilence);
        response.status = 503;
        return;
    }
    // After a full delay the request goes on to a complete answer; if the server is stopping, it
    // never reaches the service.
    if (fault == Fault::Delay && !waitFor(std::chrono::milliseconds(faultDelayMillis_))) return;
    if (fault == Fault::HttpError) {
        response.status = 500;
        response.set_content(internalServiceFault("Erro interno no servidor. Tente novamente."),
                             "text/xml; charset=utf-8");
        return;
    }
    // Unlike the faults above, these two let the request reach the service, and only the form of
    // the answer differs.
    const AnswerForm form = fault == Fault::MalformedAnswer ? AnswerForm::CutShort
                            : fault == Fault::MissingResult ? AnswerForm::WithoutResult
                                                            : AnswerForm::Complete;
    const HttpAnswer answer = service_->handle(
        {request.path, request.get_header_value("SOAPAction"),
         request.get_header_value("Content-Type"), request.body},
        form);
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

void Server::serveControl(const httplib::Request& request, httplib::Response& response) {
    if (request.remote_addr != loopback) {
        response.status = 403;
        return;
    }
    if (request.path == faultControlPath) {
        const auto fault = faultFromName(request.body);
        if (!fault) {
            response.status = 400;
            response.set_content("Falha desconhecida: " + request.body, "text/plain");
            return;
        }
        setFault(*fault);
    } else {
        try {
            // Whole seconds: "30" sets 30 s. Text without a leading number, or a number too large
            // for int, makes stoi throw and is answered 400.
            setProcessingDelay(std::chrono::seconds(std::stoi(request.body)));
        } catch (const std::exception&) {
            response.status = 400;
            response.set_content("Segundos inválidos: " + request.body, "text/plain");
            return;
        }
    }
    response.set_content("ok", "text/plain");
}

}  // namespace esocial_sim
