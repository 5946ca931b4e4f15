/*
 * Exercises the loading of certificates and keys from PKCS#12 files, PEM files and bare base64,
 * then the folder store and the configurable source built on them. Test identities come from one
 * shared set of generated certificates, whose files the tests hand to the loaders before comparing
 * the parsed properties with fixed texts. Failures are compared by their full message, which is
 * shown to users in Portuguese. The store tests extend the plain fixture with a folder that is
 * filled before a test and deleted after it.
 */
#include "esocial/security/certificate.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "esocial/esocial_exception.h"
#include "esocial/security/certificate_source.h"
#include "esocial/security/certificate_store.h"
#include "support/test_certificates.h"

using namespace esocial;
using test_support::TestCertificates;

namespace {

class CertificateTest : public testing::Test {
  protected:
    // Reads in binary mode so that line ends reach the parser as they are in the file. A file that
    // cannot be opened gives an empty string rather than an error, so a wrong path shows up later,
    // when the text is parsed.
    static std::string readText(const std::filesystem::path& file) {
        std::ifstream stream(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    }

    // Turns a refusal into a string that can be compared. When the action succeeds, the fixed text
    // returned matches no expected message, so the comparison fails; an exception of another type
    // passes through and fails the test by itself.
    static std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const EeSocialException& error) {
            return error.what();
        }
        return "(no error)";
    }

    // Points to the shared set, which the fixture does not own. Being shared, its company
    // certificate has the same files in the tests of both fixtures.
    const TestCertificates* certificates = &test_support::sharedTestCertificates();
};

TEST_F(CertificateTest, ReadsTheIcpBrasilPropertiesOfAnA1File) {
    SigningCertificate loaded =
        SigningCertificate::fromPkcs12File(certificates->company().pfx, certificates->password());
    const Certificate& certificate = loaded.certificate();

    // Both names are written from the common name outward to the country. The common name joins
    // the company and its CNPJ with a colon, and the getters below must split it: EMPRESA TESTE
    // LTDA on one side, 12345678000190 on the other.
    EXPECT_EQ(certificate.subjectName(),
              "CN=EMPRESA TESTE LTDA:12345678000190, OU=Certificado PJ A1, O=ICP-Brasil, C=BR");
    EXPECT_EQ(certificate.issuerName(),
              "CN=AC TESTE ICP-BRASIL, OU=Certificado PJ A1, "
              "O=ICP-Brasil, C=BR");
    EXPECT_EQ(certificate.certifyingAuthority(), "AC TESTE ICP-BRASIL");
    EXPECT_EQ(certificate.companyName(), "EMPRESA TESTE LTDA");
    EXPECT_EQ(certificate.cnpj(), "12345678000190");
    EXPECT_EQ(certificate.serialNumber(), "1A2B3C4D5E6F7081");
    EXPECT_FALSE(certificate.isExpired());
    EXPECT_LT(certificate.notBefore(), Certificate::Clock::now());
    // A lower bound instead of an exact date, since the certificate is issued relative to the time
    // of the run.
    EXPECT_GT(certificate.notAfter(), Certificate::Clock::now() + std::chrono::days(360));
    // The chain holds the authority's certificate without the signer's own, hence one entry. The
    // assertion stops the test before front() is called on an empty chain.
    ASSERT_EQ(loaded.chain().size(), 1u);
    EXPECT_EQ(loaded.chain().front().commonName(), TestCertificates::caCommonName);
}

// The CNPJ is looked for first in the otherName with OID 2.16.76.1.3.3 and then after the colon of
// the common name. When neither has one the result is an empty string, not an error.
TEST_F(CertificateTest, FindsTheCnpjInTheOtherNameWhateverItsStringTypeElseInTheCommonName) {
    struct Case {
        const char* stem;
        const char* commonName;
        // Written in OpenSSL's extension syntax: the OID, a semicolon, the string type and the
        // value.
        const char* subjectAltName;
        const char* cnpj;
    };
    // In the first row both places hold a number and 22222222000122 must win over 11111111000111.
    // The other-oid and email-only rows do have an alternative name, but not one with the right
    // OID, so the number after the colon counts. The alphanumeric row shows that letters are
    // accepted in a CNPJ.
    const Case cases[] = {
        {"octet", "EMPRESA A:11111111000111", "otherName:2.16.76.1.3.3;OCTETSTRING:22222222000122",
         "22222222000122"},
        {"printable", "EMPRESA B", "otherName:2.16.76.1.3.3;PRINTABLESTRING:33333333000133",
         "33333333000133"},
        {"utf8", "EMPRESA C", "otherName:2.16.76.1.3.3;UTF8:44444444000144", "44444444000144"},
        {"other-oid", "EMPRESA D:55555555000155", "otherName:2.16.76.1.3.4;OCTETSTRING:0101",
         "55555555000155"},
        {"email-only", "EMPRESA E:66666666000166", "email:contato@empresa.com.br",
         "66666666000166"},
        {"alphanumeric", "EMPRESA F:12ABC34501DE35", "", "12ABC34501DE35"},
        {"person", "FULANO DE TAL", "", ""},
    };
    for (const Case& row : cases) {
        auto identity = certificates->issue({row.stem, row.commonName, row.subjectAltName, "77"});
        Certificate certificate = Certificate::fromPem(readText(identity.certificatePem));
        EXPECT_EQ(certificate.cnpj(), row.cnpj) << row.stem;
    }
}

// A serial number is shown as the bytes of its DER integer. DER integers are signed, so a positive
// number whose first byte is 80 or higher gets a zero byte in front: 80 becomes 0080, while 7F01
// stays as it is.
TEST_F(CertificateTest, ShowsSerialNumbersAsCertificateDialogsDo) {
    const std::pair<const char*, const char*> cases[] = {
        {"0A", "0A"}, {"7F01", "7F01"}, {"80", "0080"}, {"C0FFEE0102030405", "00C0FFEE0102030405"}};
    for (const auto& [issued, shown] : cases) {
        // The stem is the same for all the rows, so the file is read right after its certificate
        // is issued and before the next one.
        auto identity = certificates->issue({"serial", "EMPRESA", "", issued});
        EXPECT_EQ(Certificate::fromPem(readText(identity.certificatePem)).serialNumber(), shown);
    }
}

TEST_F(CertificateTest, OpensTheOlderPkcs12FormatOfWindowsExports) {
    // RC2 and 3DES encryption with a SHA-1 MAC, written by the openssl tool in its own process.
    const auto& company = certificates->company();
    auto legacyFile = certificates->folder() / "legado.pfx";
    // The quotes keep a path with spaces together as one shell argument.
    std::string command = "openssl pkcs12 -export -legacy -in \"" +
                          company.certificatePem.string() + "\" -inkey \"" +
                          company.keyPem.string() + "\" -out \"" + legacyFile.string() +
                          "\" -passout pass:" + certificates->password();
    // Without the exported file the load below would fail for a reason that has nothing to do with
    // the format, so the test stops here.
    ASSERT_EQ(std::system(command.c_str()), 0) << "the openssl command is required";

    SigningCertificate loaded =
        SigningCertificate::fromPkcs12File(legacyFile, certificates->password());
    EXPECT_EQ(loaded.certificate().serialNumber(), company.serialNumber);
}

TEST_F(CertificateTest, AnExpiredCertificateSaysSo) {
    Certificate expired = Certificate::fromPem(readText(certificates->expired().certificatePem));
    EXPECT_TRUE(expired.isExpired());
    // The question can be asked for a given moment. One hour before its end the same certificate
    // still counts as valid, so the answer comes from comparing times and not from a fixed state.
    EXPECT_FALSE(expired.isExpired(expired.notAfter() - std::chrono::hours(1)));
}

TEST_F(CertificateTest, AWrongPasswordIsReportedWithoutRepeatingIt) {
    const std::string wrongPassword = "senha-errada-123";
    std::string message = errorOf(
        [&] { SigningCertificate::fromPkcs12File(certificates->company().pfx, wrongPassword); });
    // Comparing the whole message, and not a part of it, is what proves that the password does not
    // appear in it.
    EXPECT_EQ(message, "Senha do certificado inválida.");
}

TEST_F(CertificateTest, AMissingFileIsNamed) {
    auto missing = certificates->folder() / "nao-existe.pfx";
    // The password is arbitrary, because the missing file has to be reported before a password
    // could matter.
    EXPECT_EQ(errorOf([&] { SigningCertificate::fromPkcs12File(missing, "x"); }),
              "Arquivo do certificado não encontrado: " + missing.string());
}

TEST_F(CertificateTest, ReadsAPublicCertificateAsPemOrAsTheBase64OfASignature) {
    Certificate fromFile = Certificate::fromPem(readText(certificates->company().certificatePem));
    // Here the text is the base64 of the DER bytes without the BEGIN and END lines, the form in
    // which an XML signature carries its certificate. fromPem has to accept both forms.
    Certificate fromBase64 = Certificate::fromPem(fromFile.base64());
    Certificate fromPemExport = Certificate::fromPem(fromFile.pem());
    // Comparing the DER bytes covers the complete certificate, where comparing single properties
    // could miss a difference.
    EXPECT_EQ(fromBase64.der(), fromFile.der());
    EXPECT_EQ(fromPemExport.der(), fromFile.der());
    EXPECT_EQ(errorOf([] { Certificate::fromPem("isto não é um certificado"); }),
              "Certificado X509 inválido.");
}

TEST_F(CertificateTest, PemFilesGiveTheSameCertificateAndItsKey) {
    const auto& company = certificates->company();
    // The empty password goes with a key file that is not encrypted.
    SigningCertificate fromPem =
        SigningCertificate::fromPemFiles(company.certificatePem, company.keyPem, "");
    EXPECT_EQ(fromPem.certificate().serialNumber(), company.serialNumber);
    ASSERT_NE(fromPem.privateKey(), nullptr);
    // OpenSSL returns 1 when the public key in the certificate belongs to the private key, so this
    // checks the pair and not just that both were loaded.
    EXPECT_EQ(X509_check_private_key(fromPem.certificate().x509(), fromPem.privateKey()), 1);
}

// The other key is a valid RSA key in a readable file, so that the mismatch with the certificate
// is the one thing left to refuse.
TEST_F(CertificateTest, AKeyThatIsNotTheCertificatesIsRefused) {
    auto otherKeyFile = certificates->folder() / "outra.key";
    {
        // The inner block ends the life of the BIO before the file is used. Until the BIO is
        // freed, part of the key may still be in its buffer and the loader would read an
        // incomplete file.
        EvpPkeyPtr otherKey(EVP_RSA_gen(2048));
        BioPtr bio(BIO_new_file(otherKeyFile.string().c_str(), "wb"));
        // No cipher and no password are given, so the key is written unencrypted, which fits the
        // empty password passed below.
        PEM_write_bio_PrivateKey(bio.get(), otherKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    }
    EXPECT_EQ(errorOf([&] {
                  SigningCertificate::fromPemFiles(certificates->company().certificatePem,
                                                   otherKeyFile, "");
              }),
              "A chave privada não corresponde ao certificado.");
}

class CertificateStoreTest : public CertificateTest {
  protected:
    // A store with the company's PKCS#12, a PEM pair, and a PKCS#12 under another password.
    void SetUp() override {
        // Rebuilt for each test of this fixture. Overwriting lets the setup succeed even when an
        // interrupted run left its files behind.
        folder = certificates->folder() / "repositorio";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(certificates->company().pfx, folder / "empresa.pfx",
                                   std::filesystem::copy_options::overwrite_existing);
        const auto& pem = certificates->withoutOtherName();
        std::filesystem::copy_file(pem.certificatePem, folder / "outra.crt",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(pem.keyPem, folder / "outra.key",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(certificates->expired().pfx, folder / "alheio.p12",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Builds a new store on each call, so a lookup cannot depend on what an earlier one loaded.
    CertificateStore store() const { return CertificateStore(folder, certificates->password()); }

    std::filesystem::path folder;
};

TEST_F(CertificateStoreTest, ListsTheCertificatesWhoseKeyItCanOpen) {
    // alheio.p12 holds the expired certificate, opened with the same password: it is listed too.
    std::vector<std::string> serials;
    for (const Certificate& certificate : store().certificates()) {
        serials.push_back(certificate.serialNumber());
    }
    // Vectors compare in order, so the order of the listing is checked as well as its content.
    EXPECT_EQ(serials, (std::vector<std::string>{"00C0FFEE0102030405", "1A2B3C4D5E6F7081",
                                                 "2BBB2A81FA4B7EF7"}));

    // With a password that opens neither PKCS#12 file, both are left out of the list without an
    // error. The PEM pair remains, since its key needs no password.
    CertificateStore otherPassword(folder, "outra-senha");
    ASSERT_EQ(otherPassword.certificates().size(), 1u);
    EXPECT_EQ(otherPassword.certificates().front().serialNumber(), "2BBB2A81FA4B7EF7");
}

TEST_F(CertificateStoreTest, FindsACertificateBySerialNumberAsTypedOrCopied) {
    // The same number in capitals, in lower case with spaces between the bytes, and with the
    // leading zero byte that some dialogs show. All three must lead to the company's certificate.
    for (const char* typed :
         {"1A2B3C4D5E6F7081", "1a 2b 3c 4d 5e 6f 70 81", "001A2B3C4D5E6F7081"}) {
        EXPECT_EQ(store().findBySerialNumber(typed).certificate().cnpj(),
                  TestCertificates::companyCnpj)
            << typed;
    }
    // Colons between the bytes, as OpenSSL prints them, are ignored too.
    EXPECT_EQ(store().findBySerialNumber("2B:3C:4D:5E:6F:70:81:92").certificate().companyName(),
              "OUTRA EMPRESA SA");
    EXPECT_EQ(errorOf([&] { store().findBySerialNumber("ABCDEF"); }),
              "Certificado com o número de série ABCDEF não encontrado.");
}

TEST_F(CertificateStoreTest, TheSourcePrefersTheFileAndKeepsTheLoadedCertificate) {
    // The settings name both a file and the serial number of a different certificate in the
    // folder, so the result shows which of them wins.
    CertificateSource source(
        {certificates->company().pfx, certificates->password(), "2BBB2A81FA4B7EF7", folder});
    auto first = source.certificate();
    EXPECT_EQ(first->certificate().serialNumber(), "1A2B3C4D5E6F7081");
    // Equal pointers mean that the second call returned the object already loaded and did not read
    // the file again.
    EXPECT_EQ(source.certificate(), first);

    // New settings drop the loaded certificate, and the next one is not loaded until certificate()
    // is called. With no file given, the serial number is now looked up in the folder.
    source.configure({"", certificates->password(), "2BBB2A81FA4B7EF7", folder});
    EXPECT_FALSE(source.loaded());
    EXPECT_EQ(source.certificate()->certificate().companyName(), "OUTRA EMPRESA SA");

    // With neither a file nor a serial number, configure still succeeds; the error comes when the
    // certificate is asked for.
    source.configure({});
    EXPECT_EQ(errorOf([&] { source.certificate(); }), "Certificado não informado.");
}

}  // namespace
