#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "esocial/esocial_exception.h"
#include "esocial/security/certificate.h"
#include "esocial/model/configuracoes.h"
#include "esocial/model/security_settings.h"

namespace esocial {

// The service did not serve the call: it could not be reached, did not answer in time, or
// answered with a server error status (5xx). Local checks, a refused certificate and other
// answers are plain EWebServiceExceptions.
class EServiceUnavailable : public EWebServiceException {
public:
    using EWebServiceException::EWebServiceException;
};

// No answer came at all (no connection, time-out), so nothing the service said can be lost by
// trying the call again.
class EServiceNoAnswer : public EServiceUnavailable {
public:
    using EServiceUnavailable::EServiceUnavailable;
};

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
    // A longer answer is abandoned: a broken or hostile server cannot fill the memory. Not
    // positive: the default limit.
    int maxAnswerMegabytes = defaultMaxAnswerMegabytes;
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

    // Posts a body as text/xml with the header SOAPAction: "<action>" to an https:// address.
    // Throws, with a message for the clerk, EServiceNoAnswer when no answer came (connection,
    // time-out) and EWebServiceException for any other failed exchange (TLS, certificate
    // refused, answer over the size limit); an HTTP error status is returned with its body.
    HttpAnswer post(const std::string& url, std::string_view request, std::string_view soapAction,
                    const TransportSettings& settings);

private:
    std::mutex mutex_;
};

// Throws for an HTTP error status: a 403 is the service refusing the client certificate
// (EWebServiceException), a server error is EServiceUnavailable ("HTTP 500: <faultstring>"),
// other statuses EWebServiceException ("HTTP 404: ..."). A success passes.
void requireSuccessStatus(const HttpAnswer& answer);

}  // namespace esocial
