/*
 * Posts to TLS servers running inside the test process and checks what arrived there and what the
 * caller was told. The fixture offers two certificate authorities, one trusted by the settings and
 * one foreign, plus baseline settings that most tests copy and change in one respect. Failures are
 * mostly read through postError, which turns the exception into its message. The server's list of
 * received requests then shows whether a post got past the handshake. Slow or oversized answers
 * come from handlers passed to the server, so the client's limits are tried against real traffic.
 */
#include "esocial/services/http_transport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "esocial/esocial_component.h"
#include "esocial/esocial_exception.h"
#include "support/test_certificates.h"
#include "support/tls_test_server.h"

using namespace esocial;
using test_support::TestCertificates;
using test_support::TlsTestServer;

namespace {

// Transport over real TLS on 127.0.0.1: the client certificate, the server's chain and the
// time-out.
class HttpTransportTest : public testing::Test {
protected:
    static const TestCertificates& certificates() { return test_support::sharedTestCertificates(); }
    // Another CA, unknown to the settings.
    static const TestCertificates& strangers() {
        // Built on the first call and kept for the rest of the run, so a server and a client
        // certificate taken from it in different tests share one authority.
        static const TestCertificates other("AC DESCONHECIDA");
        return other;
    }
    // Loads the company certificate signed by the given issuer. Passing strangers() gives a
    // well-formed certificate whose authority the servers built from certificates() do not know.
    static std::shared_ptr<const SigningCertificate> client(const TestCertificates& issuer) {
        return std::make_shared<const SigningCertificate>(
            SigningCertificate::fromPkcs12File(issuer.company().pfx, issuer.password()));
    }
    // Settings that succeed against a server built from certificates(): its CA is trusted and the
    // client certificate comes from the same authority. A test that expects a failure changes one
    // field, so that field alone explains the result.
    TransportSettings settings() const {
        TransportSettings result;
        result.caFile = certificates().caPem().string();
        result.clientCertificate = client(certificates());
        result.timeoutMilliseconds = 3000;
        return result;
    }
    // Returns the exception's message, or "no error" when the post succeeds, so an unexpected
    // success shows up as a text mismatch. Exceptions outside the EWebServiceException family are
    // not caught and fail the test themselves.
    std::string postError(const std::string& url, const TransportSettings& settings) {
        try {
            transport.post(url, "<a/>", "urn:acao", settings);
        } catch (const EWebServiceException& error) {
            return error.what();
        }
        return "no error";
    }

    HttpTransport transport;
};

TEST_F(HttpTransportTest, PresentsTheClientCertificateAndTheQuotedAction) {
    TlsTestServer server(certificates(), TlsTestServer::ClientCertificate::Required,
                         test_support::answerWith("<ok/>"));
    const HttpAnswer answer = transport.post(server.url("/servico"), "<a/>", "urn:acao", settings());
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "<ok/>");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].clientCommonName, "EMPRESA TESTE LTDA:12345678000190");
    // The quotation marks are part of the header value, as SOAP 1.1 requires, although the caller
    // passes the action without them.
    EXPECT_EQ(requests[0].soapAction, "\"urn:acao\"");
    EXPECT_EQ(requests[0].body, "<a/>");
}

TEST_F(HttpTransportTest, RefusesAServerOfAnUnknownAuthority) {
    // The client certificate is optional here so that it cannot be the reason for the refusal: the
    // one thing wrong is the authority behind the server's own certificate.
    TlsTestServer server(strangers(), TlsTestServer::ClientCertificate::Optional,
                         test_support::answerWith("<ok/>"));
    const std::string message = postError(server.url(), settings());
    EXPECT_NE(message.find("não foi reconhecido como confiável"), std::string::npos) << message;
    // The client must break off during the handshake. A recorded request would mean the body had
    // already been sent to a server it does not trust.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTransportTest, AServerRefusesAClientCertificateOfAnotherAuthority) {
    TlsTestServer server(certificates(), TlsTestServer::ClientCertificate::Required,
                         test_support::answerWith("<ok/>"));
    TransportSettings wrongClient = settings();
    // Only the client certificate is foreign. The CA file still matches the server, so the client
    // accepts the server and the refusal has to come from the other side.
    wrongClient.clientCertificate = client(strangers());
    const std::string message = postError(server.url(), wrongClient);
    // Only the start of the message is compared, up to the colon; the detail that follows is left
    // open.
    EXPECT_TRUE(
        message.starts_with("O servidor " + server.url() + " recusou o certificado digital: "))
        << message;
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTransportTest, GivesUpAfterTheTimeOut) {
    TlsTestServer server(certificates(), TlsTestServer::ClientCertificate::Required,
                         [](const test_support::ReceivedRequest&, httplib::Response& response) {
                             // The three times depend on each other: the client gives up at 300
                             // ms, the test allows 1200 ms, and the answer comes after 1500 ms.
                             // Raising the allowance above the handler's sleep would let a client
                             // that waits for the whole answer pass.
                             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                             response.set_content("<tarde/>", "text/xml");
                         });
    TransportSettings impatient = settings();
    impatient.timeoutMilliseconds = 300;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(postError(server.url("/lento"), impatient),
              "Tempo limite de 300 ms esgotado aguardando a resposta de " + server.url("/lento"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1200));
}

// Separates silence, reported as EServiceNoAnswer, from a refusal, which the server did express
// and which must arrive as another EWebServiceException. Code that repeats a post can rely on that
// difference in type.
TEST_F(HttpTransportTest, OnlyAFailureWithoutAnswerMayBeTriedAgain) {
    TlsTestServer slow(certificates(), TlsTestServer::ClientCertificate::Required,
                       [](const test_support::ReceivedRequest&, httplib::Response& response) {
                           std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                           response.set_content("<tarde/>", "text/xml");
                       });
    TlsTestServer strict(certificates(), TlsTestServer::ClientCertificate::Required,
                         test_support::answerWith("<ok/>"));
    TransportSettings impatient = settings();
    impatient.timeoutMilliseconds = 300;
    TransportSettings stranger = settings();
    stranger.clientCertificate = client(strangers());
    EXPECT_THROW(transport.post(slow.url(), "<a/>", "urn:acao", impatient), EServiceNoAnswer);
    // Nothing is expected to listen on port 1, so the connection itself fails. This covers silence
    // without a time-out, under the ordinary 3000 ms settings.
    EXPECT_THROW(transport.post("https://127.0.0.1:1/", "<a/>", "urn:acao", settings()),
                 EServiceNoAnswer);
    try {
        transport.post(strict.url(), "<a/>", "urn:acao", stranger);
        // ADD_FAILURE is needed because a post that returns normally would otherwise leave the
        // test green without checking anything.
        ADD_FAILURE() << "a stranger's certificate was taken";
    } catch (const EServiceNoAnswer& error) {
        // This handler has to stand before the next one: EServiceNoAnswer is also an
        // EWebServiceException, and the general handler would take it first and hide the wrong
        // type.
        ADD_FAILURE() << "a refusal taken for silence: " << error.what();
    } catch (const EWebServiceException& error) {
        EXPECT_NE(std::string(error.what()).find("recusou o certificado digital"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(HttpTransportTest, AnAnswerOverTheSizeLimitIsAbandoned) {
    // 1536 KiB is 1.5 MB, between the two limits used below, so the same body must be abandoned at
    // 1 and accepted whole at 2.
    const std::string large(1536 * 1024, 'x');
    const struct {
        const char* name;
        TlsTestServer::Handler handler;
    } servers[] = {
        {"WithItsLength", test_support::answerWith(large)},
        {"InChunks",
         [&large](const test_support::ReceivedRequest&, httplib::Response& response) {
             // A chunked answer announces no length, so the limit has to be noticed while the data
             // arrives. The provider is called with the offset reached so far and sends up to
             // 65536 bytes each time, 24 pieces in all, then calls done(). It reads the text by
             // reference, so that text must outlive the server.
             response.set_chunked_content_provider(
                 "text/xml", [&large](std::size_t offset, httplib::DataSink& sink) {
                     if (offset < large.size()) {
                         sink.write(large.data() + offset,
                                    std::min<std::size_t>(65536, large.size() - offset));
                     } else {
                         sink.done();
                     }
                     return true;
                 });
         }},
    };
    for (const auto& server : servers) {
        SCOPED_TRACE(server.name);
        TlsTestServer serving(certificates(), TlsTestServer::ClientCertificate::Required,
                              server.handler);
        TransportSettings limited = settings();
        limited.maxAnswerMegabytes = 1;
        EXPECT_EQ(postError(serving.url(), limited),
                  "A resposta de " + serving.url() +
                      " passou do limite de 1 MB e foi abandonada (configuração [WebService] "
                      "TamanhoMaximoResposta).");
        limited.maxAnswerMegabytes = 2;
        // The second post goes to the same server. Comparing sizes shows that nothing was cut off
        // below the limit.
        EXPECT_EQ(transport.post(serving.url(), "<a/>", "urn:acao", limited).body.size(),
                  large.size());
    }
}

TEST_F(HttpTransportTest, RefusesAnAddressThatIsNotHttps) {
    // Port 1 would give a connection error if the transport tried it. Getting the address message
    // instead shows that the scheme is checked before connecting.
    EXPECT_EQ(postError("http://127.0.0.1:1/servico", settings()),
              "Endereço de serviço recusado: http://127.0.0.1:1/servico (os serviços do eSocial "
              "só são chamados por https://)");
}

TEST_F(HttpTransportTest, TheComponentPostsWithoutCertificateWhenAsked) {
    // The server must accept a client without a certificate here; with Required the handshake
    // would fail before the empty common name could be seen. The trusted CA reaches the transport
    // through the component's configuration.
    TlsTestServer server(certificates(), TlsTestServer::ClientCertificate::Optional,
                         test_support::answerWith("<ok/>"));
    TeSocialComponent component(".");
    component.Configuracoes.WebServices.ArquivoCA = certificates().caPem().string();
    const HttpAnswer answer = component.PostWithoutCertificate(server.url(), "<a/>", "urn:acao");
    EXPECT_EQ(answer.body, "<ok/>");
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests()[0].clientCommonName, "");
}

}  // namespace
