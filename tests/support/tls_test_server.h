#pragma once

#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_certificates.h"

namespace test_support {

// What a test server saw of one request.
struct ReceivedRequest {
    std::string path;
    std::string body;
    std::string soapAction;
    std::string contentType;
    std::string clientCommonName;  // empty when no client certificate was presented
};

// A small HTTPS server on 127.0.0.1 with a certificate for it from a test CA: it asks
// the client for a certificate of that CA (Required refuses the handshake without one) and
// answers with a handler. It stops when destroyed.
class TlsTestServer {
public:
    enum class ClientCertificate { Required, Optional };
    using Handler = std::function<void(const ReceivedRequest&, httplib::Response&)>;

    TlsTestServer(const TestCertificates& authority, ClientCertificate clientCertificate,
                  Handler handler);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    // "https://127.0.0.1:<port>" + path
    std::string url(const std::string& path = "/") const;
    std::vector<ReceivedRequest> requests() const;

private:
    httplib::SSLServer server_;
    Handler handler_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> requests_;
};

// A handler answering every request with a status and a text/xml body.
TlsTestServer::Handler answerWith(std::string body, int status = 200);

}  // namespace test_support
