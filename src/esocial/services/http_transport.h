#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "esocial/security/certificate.h"
#include "esocial/model/security_settings.h"

namespace esocial {

// How one post goes out. The server's certificate is always verified, against the system's
// trust store plus the PEM certificates of caFile.
struct TransportSettings {
    TSSLType sslType = TSSLType::LT_TLSv1_2;
    int timeoutMilliseconds = 5000;
    std::string caFile;
    std::string proxyHost;
    std::string proxyPort;
    std::string proxyUser;
    std::string proxyPass;
    // Presented to the server when set.
    std::shared_ptr<const SigningCertificate> clientCertificate;
};

struct HttpAnswer {
    long status = 0;
    std::string body;
};

// HTTPS posts of SOAP requests with libcurl: one blocking exchange per post, on the calling
// thread; posts of one transport are serialised.
class HttpTransport {
public:
    HttpTransport();

    // Posts a body as text/xml with the header SOAPAction: "<action>". Throws
    // EWebServiceException with a message for the clerk when there is no exchange (connection,
    // TLS, time-out); an HTTP error status is returned with its body.
    HttpAnswer post(const std::string& url, std::string_view body, std::string_view soapAction,
                    const TransportSettings& settings);

private:
    std::mutex mutex_;
};

// The message of an HTTP error answer ("HTTP 500: <faultstring>"), or empty for a success.
std::string httpErrorMessage(const HttpAnswer& answer);

}  // namespace esocial
