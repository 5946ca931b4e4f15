/*
 * Checks the texts and actions behind the certificate settings against a set of certificates
 * shared by the tests. The fixture gives a component the company PFX and its password. The tests
 * then call the settings functions with that component or with data read from its certificate, so
 * the expected CNPJ, names and key come from one known certificate. Tests that need another
 * situation change the configuration first: an empty path, a repository folder, or a CA file for a
 * local HTTPS server.
 */
#include "settings/certificate_tools.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "esocial/esocial_exception.h"
#include "support/test_certificates.h"
#include "support/tls_test_server.h"

namespace fs = std::filesystem;

namespace {

class CertificateToolsTest : public testing::Test {
protected:
    CertificateToolsTest() : component_("/programa") {
        const auto& certificates = test_support::sharedTestCertificates();
        component_.Configuracoes.Certificados.ArquivoPFX = certificates.company().pfx.string();
        component_.Configuracoes.Certificados.Senha = certificates.password();
    }

    esocial::TeSocialComponent component_;
};

TEST_F(CertificateToolsTest, TheButtonsDescribeTheConfiguredCertificate) {
    EXPECT_EQ(settings::cnpjMessage(component_), "12345678000190");
    EXPECT_EQ(settings::serialNumberMessage(component_),
              test_support::sharedTestCertificates().company().serialNumber);
    // Just the closing block of the text is compared, so the part before the blank line may change
    // without breaking this test.
    EXPECT_TRUE(settings::subjectMessage(component_).ends_with("\n\nRazão Social: EMPRESA TESTE LTDA"));
    EXPECT_TRUE(settings::issuerMessage(component_).ends_with("\n\nCertificadora: AC TESTE ICP-BRASIL"));
    EXPECT_EQ(settings::validityMessage(component_),
              settings::displayDate(component_.Certificate()->certificate().notAfter()));
    EXPECT_EQ(settings::validityMessage(component_).size(), 10u);
}

TEST_F(CertificateToolsTest, WithoutACertificateTheComponentsErrorIsShown) {
    component_.Configuracoes.Certificados.ArquivoPFX.clear();
    EXPECT_THROW(settings::cnpjMessage(component_), esocial::EeSocialException);
}

TEST_F(CertificateToolsTest, HashesAndSignsTheText) {
    // With false the result depends on the text alone and can be a literal. With true it depends
    // on the private key, so it is verified with the public key instead.
    EXPECT_EQ(settings::hashText(component_, "abc", false),
              "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");

    const std::string signature = settings::hashText(component_, "abc", true);
    std::vector<unsigned char> raw(signature.size());
    const int length = EVP_DecodeBlock(raw.data(), reinterpret_cast<const unsigned char*>(signature.data()),
                                       static_cast<int>(signature.size()));
    // EVP_DecodeBlock counts the padding as decoded bytes. A 256-byte signature is 344 Base64
    // characters ending in "==": the decoder returns 258, and taking off the 2 padding characters
    // gives 256.
    const auto padding = static_cast<int>(signature.size() - signature.find_last_not_of('=') - 1);
    ASSERT_EQ(length - padding, 256);  // RSA-2048
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // A get0 call lends the key without a new reference, so it stays with the certificate and is
    // not freed here.
    EVP_PKEY* key = X509_get0_pubkey(component_.Certificate()->certificate().x509());
    ASSERT_EQ(EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key), 1);
    // The verifier hashes the three bytes of "abc" itself, without the terminator. This shows that
    // the text is signed directly, not its Base64 digest.
    EXPECT_EQ(EVP_DigestVerify(context, raw.data(), 256,
                               reinterpret_cast<const unsigned char*>("abc"), 3),
              1);
    EVP_MD_CTX_free(context);
}

TEST_F(CertificateToolsTest, ReadsAPublicCertificate) {
    const auto pem = component_.Certificate()->certificate().pem();
    const auto lines = settings::describeCertificate(pem);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "EMPRESA TESTE LTDA");
    EXPECT_EQ(lines[2], "12345678000190");
}

TEST_F(CertificateToolsTest, ThePickerListsOnlyCertificatesWithACnpj) {
    const auto& certificates = test_support::sharedTestCertificates();
    const fs::path store = certificates.folder() / "loja-picker";
    fs::create_directories(store);
    fs::copy_file(certificates.company().pfx, store / "empresa.pfx", fs::copy_options::overwrite_existing);
    // Two files go into the folder and one must come back: this certificate is issued with an
    // empty third field and the picker has to leave it out.
    const auto person = certificates.issue({"pessoa-picker", "FULANO DE TAL", "", "7A01"});
    fs::copy_file(person.pfx, store / "pessoa.pfx", fs::copy_options::overwrite_existing);
    component_.Configuracoes.Certificados.PastaRepositorio.set(store.string());

    const auto choices = settings::certificateChoices(component_);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].cnpj, "12345678000190");
    EXPECT_EQ(choices[0].companyName, "EMPRESA TESTE LTDA");
    EXPECT_EQ(choices[0].issuer, "AC TESTE ICP-BRASIL");
    EXPECT_EQ(choices[0].validUntil.size(), 10u);
}

TEST_F(CertificateToolsTest, TheHttpsTestPostsWithoutTheClientCertificate) {
    using test_support::TlsTestServer;
    // The client certificate is optional so that a handshake without one succeeds and the request
    // can be inspected. The component still has its PFX configured, so the empty common name below
    // shows that this call leaves it out.
    TlsTestServer server(test_support::sharedTestCertificates(),
                         TlsTestServer::ClientCertificate::Optional,
                         test_support::answerWith("<resposta/>"));
    component_.Configuracoes.WebServices.ArquivoCA =
        test_support::sharedTestCertificates().caPem().string();

    EXPECT_EQ(settings::httpsWithoutCertificate(component_, server.url("/teste")), "<resposta/>");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].clientCommonName, "");
    EXPECT_NE(server.requests()[0].body.find("NumberToWords"), std::string::npos);
}

}  // namespace
