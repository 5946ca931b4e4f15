#include "esocial/services/http_transport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <charconv>

#include "esocial/services/soap_answer.h"
#include "esocial/c_handle.h"

namespace esocial {

namespace {

using CurlPtr = CHandle<CURL, curl_easy_cleanup>;
using CurlListPtr = CHandle<curl_slist, curl_slist_free_all>;

// libcurl's global state, set up once before the first handle.
void initialiseCurl() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
        throw EWebServiceException("Não foi possível iniciar a biblioteca HTTP (libcurl).");
    }
}

// The configured limit of an answer; a limit that is not positive is the default one.
int answerLimitMegabytes(const TransportSettings& settings) {
    return settings.maxAnswerMegabytes > 0 ? settings.maxAnswerMegabytes
                                           : defaultMaxAnswerMegabytes;
}

// The answer as it arrives, up to its size limit.
struct AnswerBody {
    std::string& text;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* body = static_cast<AnswerBody*>(target);
    const std::size_t length = size * count;
    if (length > body->limit - body->text.size()) {
        body->tooLarge = true;
        return 0;  // libcurl abandons the transfer
    }
    body->text.append(data, length);
    return length;
}

// The TLS side of one post: the CA bundle it adds and the alert the server sent, if any.
// libcurl reports a server's "certificate expired" alert about our certificate as a failed
// verification of the server's, and other refusals as a failed read; the alert tells them apart.
struct TlsExchange {
    const std::string& caFile;
    const SigningCertificate* clientCertificate;  // none: the post presents no certificate
    std::string serverAlert;
    int serverAlertCode = 0;
};

void recordServerAlert(const SSL* ssl, int where, int alert) {
    if ((where & SSL_CB_READ_ALERT) != SSL_CB_READ_ALERT) return;
    auto* exchange = static_cast<TlsExchange*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
    if (!exchange->serverAlert.empty()) return;
    exchange->serverAlert = SSL_alert_desc_string_long(alert);
    exchange->serverAlertCode = alert & 0xff;  // the description, without the level
}

// The alerts of a server that does not take the client's certificate.
bool refusesCertificate(int alertCode) {
    switch (alertCode) {
        case SSL3_AD_BAD_CERTIFICATE:
        case SSL3_AD_UNSUPPORTED_CERTIFICATE:
        case SSL3_AD_CERTIFICATE_REVOKED:
        case SSL3_AD_CERTIFICATE_EXPIRED:
        case SSL3_AD_CERTIFICATE_UNKNOWN:
        case TLS1_AD_UNKNOWN_CA:
        case TLS1_AD_ACCESS_DENIED:
        case TLS13_AD_CERTIFICATE_REQUIRED:
            return true;
        default:
            return false;
    }
}

// The failures in which no answer came from the service.
bool noAnswer(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
            return true;
        default:
            return false;
    }
}

// The client certificate goes to the TLS context as OpenSSL objects: a key on a token (A3) can
// be used no other way, and a key in memory (A1) is never written out in clear for libcurl.
bool useClientCertificate(SSL_CTX* context, const SigningCertificate& certificate) {
    if (SSL_CTX_use_certificate(context, certificate.certificate().x509()) != 1) return false;
    for (const Certificate& issuer : certificate.chain()) {
        if (SSL_CTX_add1_chain_cert(context, issuer.x509()) != 1) return false;
    }
    return SSL_CTX_use_PrivateKey(context, certificate.privateKey()) == 1;
}

// The client certificate, then the configured CA bundle, which joins the system store that
// libcurl has already loaded.
CURLcode prepareTls(CURL*, void* sslContext, void* exchangeData) {
    auto* context = static_cast<SSL_CTX*>(sslContext);
    auto* exchange = static_cast<TlsExchange*>(exchangeData);
    SSL_CTX_set_app_data(context, exchange);
    SSL_CTX_set_info_callback(context, recordServerAlert);
    if (exchange->clientCertificate &&
        !useClientCertificate(context, *exchange->clientCertificate)) {
        return CURLE_SSL_CERTPROBLEM;
    }
    if (exchange->caFile.empty()) return CURLE_OK;
    return X509_STORE_load_file(SSL_CTX_get_cert_store(context), exchange->caFile.c_str()) == 1
               ? CURLE_OK
               : CURLE_SSL_CACERT_BADFILE;
}

// The services speak TLS 1.2; older protocols are broken and refused by them, so every choice
// below TLS 1.2 means TLS 1.2 at least.
long sslVersion(TSSLType type) {
    switch (type) {
        case TSSLType::LT_TLSv1_2:
            return static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2);
        case TSSLType::LT_TLSv1_3:
            return CURL_SSLVERSION_TLSv1_3;
        default:
            return CURL_SSLVERSION_TLSv1_2;
    }
}

template <typename Value>
void set(CURL* curl, CURLoption option, Value value) {
    if (const CURLcode code = curl_easy_setopt(curl, option, value); code != CURLE_OK) {
        throw EWebServiceException(std::string("Opção HTTP não suportada: ") +
                                   curl_easy_strerror(code));
    }
}

void setProxy(CURL* curl, const TransportSettings& settings) {
    if (settings.proxyHost.empty()) return;
    set(curl, CURLOPT_PROXY, settings.proxyHost.c_str());
    if (!settings.proxyPort.empty()) {
        long port = 0;
        const char* end = settings.proxyPort.data() + settings.proxyPort.size();
        if (std::from_chars(settings.proxyPort.data(), end, port).ptr != end) {
            throw EWebServiceException("Porta do proxy inválida: " + settings.proxyPort);
        }
        set(curl, CURLOPT_PROXYPORT, port);
    }
    if (!settings.proxyUser.empty()) {
        set(curl, CURLOPT_PROXYUSERNAME, settings.proxyUser.c_str());
        set(curl, CURLOPT_PROXYPASSWORD, settings.proxyPass.c_str());
    }
}

std::string failureMessage(CURLcode code, const std::string& url, const char* detail,
                           const TransportSettings& settings, const TlsExchange& tls) {
    const std::string reason = *detail ? detail : curl_easy_strerror(code);
    if (refusesCertificate(tls.serverAlertCode) ||
        (code == CURLE_PEER_FAILED_VERIFICATION && !tls.serverAlert.empty())) {
        return "O servidor " + url + " recusou o certificado digital: " + tls.serverAlert;
    }
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return "Tempo limite de " + std::to_string(settings.timeoutMilliseconds) +
                   " ms esgotado aguardando a resposta de " + url;
        case CURLE_PEER_FAILED_VERIFICATION:
            return "O certificado do servidor " + url +
                   " não foi reconhecido como confiável (verifique o arquivo de certificados da "
                   "AC): " + reason;
        case CURLE_SSL_CACERT_BADFILE:
            return "Não foi possível ler o arquivo de certificados da AC \"" + settings.caFile +
                   "\": " + reason;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Endereço de serviço recusado: " + url +
                   " (os serviços do eSocial só são chamados por https://)";
        default:
            return "Falha na comunicação com " + url + ": " + reason;
    }
}

[[noreturn]] void throwFailure(CURLcode code, const std::string& url, const char* detail,
                               const TransportSettings& settings, const TlsExchange& tls,
                               const AnswerBody& body) {
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        throw EWebServiceException("A resposta de " + url + " passou do limite de " +
                                   std::to_string(answerLimitMegabytes(settings)) +
                                   " MB e foi abandonada (configuração [WebService] "
                                   "TamanhoMaximoResposta).");
    }
    const std::string message = failureMessage(code, url, detail, settings, tls);
    if (noAnswer(code) && tls.serverAlert.empty()) throw EServiceNoAnswer(message);
    throw EWebServiceException(message);
}

}  // namespace

HttpTransport::HttpTransport() { initialiseCurl(); }

HttpAnswer HttpTransport::post(const std::string& url, std::string_view request,
                               std::string_view soapAction, const TransportSettings& settings) {
    std::lock_guard lock(mutex_);
    // Outlives the handle, whose TLS context points at it.
    TlsExchange tls{settings.caFile, settings.clientCertificate.get(), {}};
    CurlPtr curl(curl_easy_init());
    if (!curl) throw EWebServiceException("Não foi possível criar a conexão HTTP.");
    CURL* handle = curl.get();
    HttpAnswer answer;
    const auto limit = static_cast<std::size_t>(answerLimitMegabytes(settings)) << 20;
    AnswerBody body{answer.body, limit};
    char detail[CURL_ERROR_SIZE] = {};
    const std::string actionHeader = "SOAPAction: \"" + std::string(soapAction) + "\"";
    CurlListPtr headers(curl_slist_append(nullptr, "Content-Type: text/xml"));
    curl_slist_append(headers.get(), actionHeader.c_str());

    set(handle, CURLOPT_URL, url.c_str());
    // The client certificate and the SOAP requests never travel in clear.
    set(handle, CURLOPT_PROTOCOLS_STR, "https");
    set(handle, CURLOPT_POST, 1L);
    set(handle, CURLOPT_POSTFIELDS, request.data());
    set(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.size()));
    set(handle, CURLOPT_HTTPHEADER, headers.get());
    set(handle, CURLOPT_WRITEFUNCTION, appendBody);
    set(handle, CURLOPT_WRITEDATA, &body);
    set(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    set(handle, CURLOPT_ERRORBUFFER, detail);
    set(handle, CURLOPT_NOSIGNAL, 1L);
    set(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutMilliseconds));
    set(handle, CURLOPT_SSLVERSION, sslVersion(settings.sslType));
    set(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    set(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // The store is changed per post.
    if (!settings.caFile.empty()) set(handle, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    set(handle, CURLOPT_SSL_CTX_FUNCTION, prepareTls);
    set(handle, CURLOPT_SSL_CTX_DATA, &tls);
    setProxy(handle, settings);

    if (const CURLcode code = curl_easy_perform(handle); code != CURLE_OK) {
        throwFailure(code, url, detail, settings, tls, body);
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}

void requireSuccessStatus(const HttpAnswer& answer) {
    if (answer.status < 400) return;
    const std::string fault = decodeCharacterReferences(elementContent(answer.body, "faultstring"));
    const std::string detail = fault.empty() ? std::string() : ": " + fault;
    if (answer.status == 403) {
        throw EWebServiceException(
            "O serviço recusou o certificado digital (HTTP 403" + detail +
            "). Verifique se o certificado está dentro da validade e se é do empregador, do "
            "transmissor ou de um procurador cadastrado.");
    }
    const std::string message = "HTTP " + std::to_string(answer.status) + detail;
    if (answer.status >= 500) throw EServiceUnavailable(message);
    throw EWebServiceException(message);
}

}  // namespace esocial
