/*
 * Runs an HTTPS server on a background thread and records the requests posted to it. The
 * constructor issues a server certificate, configures TLS, registers one POST route, binds a port
 * and then starts listening. Each request is copied into a ReceivedRequest, stored under the
 * mutex, and passed to the handler, which writes the response. Worker threads and the test share
 * the list, so both reach it through the mutex.
 */
#include "support/tls_test_server.h"

#include <openssl/ssl.h>

#include <chrono>
#include <stdexcept>

namespace test_support {

namespace {

std::string commonName(const SSL* ssl) {
    if (ssl == nullptr) return {};
    // SSL_get1_peer_certificate() hands over a reference, which X509_free() below gives back. The
    // zeroed buffer makes a certificate without a common name yield an empty string.
    X509* certificate = SSL_get1_peer_certificate(ssl);
    if (certificate == nullptr) return {};
    char name[256] = {};
    X509_NAME_get_text_by_NID(X509_get_subject_name(certificate), NID_commonName, name,
                              sizeof name);
    X509_free(certificate);
    return name;
}

// Writes the server's files into the authority's folder, then returns a callback holding its own
// copies of the paths, since the locals are gone when the server calls it.
std::function<bool(SSL_CTX&)> contextSetup(const TestCertificates& authority,
                                           TlsTestServer::ClientCertificate clientCertificate) {
    const TestIdentity server =
        authority.issue({"servidor-local", "localhost", "DNS:localhost,IP:127.0.0.1", "5E17", -1,
                         30, "serverAuth"});
    const std::string caFile = authority.caPem().string();
    return [server, caFile, clientCertificate](SSL_CTX& context) {
        // The second flag only works together with SSL_VERIFY_PEER. Without it a client may
        // present no certificate, but one that is presented and fails verification still ends the
        // handshake.
        const int verify = clientCertificate == TlsTestServer::ClientCertificate::Required
                               ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT
                               : SSL_VERIFY_PEER;
        SSL_CTX_set_verify(&context, verify, nullptr);
        return SSL_CTX_use_certificate_file(&context, server.certificatePem.c_str(),
                                            SSL_FILETYPE_PEM) == 1 &&
               SSL_CTX_use_PrivateKey_file(&context, server.keyPem.c_str(), SSL_FILETYPE_PEM) ==
                   1 &&
               SSL_CTX_load_verify_locations(&context, caFile.c_str(), nullptr) == 1;
    };
}

}  // namespace

TlsTestServer::TlsTestServer(const TestCertificates& authority, ClientCertificate clientCertificate,
                             Handler handler)
    : server_(contextSetup(authority, clientCertificate)), handler_(std::move(handler)) {
    if (!server_.is_valid()) throw std::runtime_error("servidor TLS de teste inválido");
    server_.set_read_timeout(5, 0);
    server_.set_write_timeout(5, 0);
    // The pattern matches all paths, so the test can tell calls apart by the recorded path.
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        ReceivedRequest received{request.path, request.body,
                                 request.get_header_value("SOAPAction"),
                                 request.get_header_value("Content-Type"),
                                 commonName(request.ssl)};
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(received);
        }
        // The handler runs after the lock is released, so it may call requests() without deadlock.
        // Requests can arrive on several worker threads, so a handler with state of its own must
        // guard it.
        handler_(received, response);
    });
    // Binding before the thread starts fixes the port, so url() is right as soon as the
    // constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Waits for the listening loop in steps of 10 ms, at most 200 of them, or two seconds.
    for (int wait = 0; wait < 200 && !server_.is_running(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TlsTestServer::~TlsTestServer() {
    // stop() makes the listening call return, and join() must follow, because destroying a
    // joinable thread ends the process and the thread still uses the members.
    server_.stop();
    thread_.join();
}

std::string TlsTestServer::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

// Returns a copy, so the caller can read it while further requests arrive.
std::vector<ReceivedRequest> TlsTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

TlsTestServer::Handler answerWith(std::string body, int status) {
    return [body = std::move(body), status](const ReceivedRequest&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "text/xml; charset=utf-8");
    };
}

}  // namespace test_support
