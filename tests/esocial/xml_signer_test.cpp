/*
 * Exercises XmlSigner on sample eSocial events and judges the result through SignatureVerifier and
 * the external xmlsec1 tool. Each test gets a fresh fixture whose signer holds the company
 * certificate, signs a text and then inspects the returned string or hands it to the verifiers.
 * The cases cover the markup of the signature, schema validity, altered content, certificate
 * trust, the XML declaration with its encoding, and refused input. Asking two independent
 * verifiers keeps an error shared by signer and verifier from passing unnoticed.
 */
#include "esocial/security/xml_signer.h"

#include <gtest/gtest.h>

#include <fstream>

#include "esocial/esocial_exception.h"
#include "esocial/security/schema_validator.h"
#include "esocial/security/signature_verifier.h"
#include "support/sample_events.h"
#include "support/shared_folder.h"
#include "support/test_certificates.h"
#include "support/xmlsec1_tool.h"

using namespace esocial;
using test_support::sampleExclusionEvent;
using test_support::sharedTestCertificates;
using test_support::xmlsec1Verifies;

namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The part must not be empty, since an empty one matches at every position.
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Works on its own copy and leaves the signature as it was, so only the signed content differs.
// The text must contain the sample event type: otherwise find gives npos and replace throws
// std::out_of_range.
std::string tampered(std::string text) {
    auto at = text.find(test_support::sampleExcludedEventType);
    text.replace(at, std::string_view(test_support::sampleExcludedEventType).size(), "S-2206");
    return text;
}

class XmlSignerTest : public testing::Test {
  protected:
    // The identity must come from sharedTestCertificates(), because that set's password opens the
    // file.
    static std::shared_ptr<const SigningCertificate> load(const test_support::TestIdentity& id) {
        return std::make_shared<const SigningCertificate>(
            SigningCertificate::fromPkcs12File(id.pfx, sharedTestCertificates().password()));
    }

    // A fatal failure in SetUp keeps the test body from running, so a missing tool is reported as
    // such and not as a signature that fails to verify.
    void SetUp() override {
        ASSERT_TRUE(test_support::xmlsec1Available())
            << "the xmlsec1 command-line tool is required (Debian package xmlsec1)";
    }

    XmlSigner signer{load(sharedTestCertificates().company())};
};

TEST_F(XmlSignerTest, AppendsTheESocialSignatureToTheEvent) {
    std::string signedEvent = signer.sign(sampleExclusionEvent());

    EXPECT_TRUE(signedEvent.starts_with(R"(<?xml version="1.0" encoding="UTF-8"?><eSocial )"));
    EXPECT_TRUE(signedEvent.ends_with("</Signature></eSocial>"));
    // Each fragment must occur exactly once. The adjacent literals from Reference to DigestMethod
    // join into a single string, which also fixes the order of the two transforms and rules out
    // whitespace between the elements.
    for (
        const char* part : {
            R"(<Signature xmlns="http://www.w3.org/2000/09/xmldsig#">)",
            R"(<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)",
            R"(<SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>)",
            R"(<Reference URI=""><Transforms>)"
            R"(<Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>)"
            R"(<Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"
            R"(</Transforms><DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>)",
        }) {
        EXPECT_EQ(occurrences(signedEvent, part), 1u) << part;
    }
    // With the empty URI checked above, a single Reference means that the signature covers the
    // whole document and nothing else.
    EXPECT_EQ(occurrences(signedEvent, "<Reference "), 1u);
    EXPECT_EQ(occurrences(signedEvent, "<X509Certificate>"), 1u);
    // The certificate must appear as one unbroken base64 run, directly inside its parent elements.
    EXPECT_NE(signedEvent.find("<KeyInfo><X509Data><X509Certificate>" +
                               signer.certificate().certificate().base64() +
                               "</X509Certificate></X509Data></KeyInfo>"),
              std::string::npos);
}

TEST_F(XmlSignerTest, ASignedEventVerifiesHereAndWithXmlsec1AndMatchesItsSchema) {
    std::string signedEvent = signer.sign(sampleExclusionEvent());

    SignatureCheck check = SignatureVerifier().verify(signedEvent);
    EXPECT_TRUE(check.valid) << check.problem;
    EXPECT_TRUE(xmlsec1Verifies(signedEvent));

    // The schema is applied to the signed text, so the added Signature element has to be
    // acceptable to it as well.
    SchemaValidator validator;
    ValidationResult result =
        validator.validate(signedEvent, test_support::schemaFolder(TVersaoeSocial::veS01_02_00) /
                                            "evtExclusao-v_S_01_02_00.xsd");
    EXPECT_TRUE(result.valid) << result.errors;
}

TEST_F(XmlSignerTest, AChangedValueBreaksTheSignatureForBothVerifiers) {
    std::string changed = tampered(signer.sign(sampleExclusionEvent()));

    SignatureCheck check = SignatureVerifier().verify(changed);
    EXPECT_FALSE(check.valid);
    EXPECT_EQ(check.problem, "Assinatura inválida: o documento foi alterado depois de assinado.");
    EXPECT_FALSE(xmlsec1Verifies(changed));
}

TEST_F(XmlSignerTest, AVerifierWithAuthoritiesAlsoChecksTheChainAndTheValidity) {
    const auto& certificates = sharedTestCertificates();
    std::ifstream caFile(certificates.caPem(), std::ios::binary);
    std::string caPem{std::istreambuf_iterator<char>(caFile), std::istreambuf_iterator<char>()};
    // Given authorities, the verifier judges the signing certificate in addition to the signature
    // itself.
    SignatureVerifier trustingTheCa({Certificate::fromPem(caPem)});

    std::string byCompany = signer.sign(sampleExclusionEvent());
    // Signing with an expired certificate is expected to succeed; an exception here would fail the
    // test.
    std::string byExpired = XmlSigner(load(certificates.expired())).sign(sampleExclusionEvent());

    EXPECT_TRUE(trustingTheCa.verify(byCompany).valid);
    EXPECT_FALSE(trustingTheCa.verify(byExpired).valid);
    // The same document passes without authorities, which shows that the refusal above comes from
    // the certificate and not from a broken signature.
    EXPECT_TRUE(SignatureVerifier().verify(byExpired).valid);
}

TEST_F(XmlSignerTest, TheResultCarriesOnlyTheUtf8DeclarationAndOnlyWhenTheInputHadOne) {
    const std::string body =
        R"(<eSocial xmlns="http://www.esocial.gov.br/schema/evt/evtExclusao/v_S_01_02_00">)"
        "<evtExclusao Id=\"ID1\"><verProc>Jo\xC3\xA3o</verProc></evtExclusao></eSocial>";
    const std::string utf8Declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    struct Case {
        std::string input;
        bool declared;
    };
    // The fourth row holds the same name in ISO-8859-1, where the single byte E3 stands for the
    // UTF-8 pair C3 A3. The last row has no declaration, and none may be added to it.
    const Case cases[] = {
        {utf8Declaration + body, true},
        {R"(<?xml version="1.0"?>)" + body, true},
        {R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)" + body, true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
         "<eSocial xmlns=\"http://www.esocial.gov.br/schema/evt/evtExclusao/v_S_01_02_00\">"
         "<evtExclusao Id=\"ID1\"><verProc>Jo\xE3o</verProc></evtExclusao></eSocial>",
         true},
        {body, false},
    };
    for (const Case& row : cases) {
        std::string signedText = signer.sign(row.input);
        EXPECT_EQ(signedText.starts_with(utf8Declaration), row.declared) << row.input;
        // Counting the opening also catches an input declaration left behind next to the new one.
        EXPECT_EQ(occurrences(signedText, "<?xml"), row.declared ? 1u : 0u) << row.input;
        // Every row must end with the UTF-8 bytes, so the ISO-8859-1 row passes only if its
        // content was converted and not just relabelled.
        EXPECT_NE(signedText.find("<verProc>Jo\xC3\xA3o</verProc>"), std::string::npos)
            << row.input;
        EXPECT_TRUE(SignatureVerifier().verify(signedText).valid) << row.input;
    }
}

TEST_F(XmlSignerTest, RefusesWhatIsNotAnESocialDocument) {
    const std::pair<const char*, const char*> cases[] = {
        {"<outro><a/></outro>", "Elemento eSocial não encontrado no documento a assinar."},
        {"<eSocial><aberto></eSocial>", "Documento XML inválido: "},
    };
    // Messages are compared by their start because the one for malformed XML continues with
    // details after the colon.
    for (const auto& [input, message] : cases) {
        try {
            signer.sign(input);
            // Reached only if sign returned without throwing.
            ADD_FAILURE() << input;
        } catch (const EeSocialException& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(message)) << error.what();
        }
    }
}

TEST_F(XmlSignerTest, TheVerifierNamesAMissingSignature) {
    SignatureCheck check = SignatureVerifier().verify(sampleExclusionEvent());
    EXPECT_FALSE(check.valid);
    EXPECT_EQ(check.problem, "Assinatura não encontrada no elemento eSocial.");
}

}  // namespace
