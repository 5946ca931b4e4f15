/*
 * Drives the xmlsec1 program through the shell to verify or create signatures independently.
 * Documents pass through files in the folder of the shared test certificates, whose CA and company
 * key it uses. The file names are fixed, so each call overwrites the files of the one before, and
 * calls must not run at the same time on one folder.
 */
#include "support/xmlsec1_tool.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/test_certificates.h"

namespace test_support {

// The arguments reach the shell as they are, so callers quote paths themselves. Both output
// streams go to the log, which holds only the latest run. The result is what std::system()
// returns, which callers compare only with zero.
int runXmlsec1(const std::string& arguments) {
    const auto log = sharedTestCertificates().folder() / "xmlsec1.log";
    return std::system(("xmlsec1 " + arguments + " > \"" + log.string() + "\" 2>&1").c_str());
}

// When the program is missing the shell itself reports a non-zero status, so no separate search is
// needed.
bool xmlsec1Available() { return runXmlsec1("--version") == 0; }

bool xmlsec1Verifies(const std::string& document) {
    const auto& certificates = sharedTestCertificates();
    const auto file = certificates.folder() / "assinado.xml";
    // The temporary stream closes the file at the end of the statement, before xmlsec1 reads it.
    // Binary mode keeps the bytes exactly as they were signed.
    std::ofstream(file, std::ios::binary) << document;
    return runXmlsec1("--verify --enabled-reference-uris empty --trusted-pem \"" +
                      certificates.caPem().string() + "\" \"" + file.string() + "\"") == 0;
}

std::string xmlsec1Signed(const std::string& document, bool signatureFirst) {
    // xmlsec1 fills in the empty DigestValue, SignatureValue and X509Data. The enveloped-signature
    // transform leaves the Signature element itself out of the digest.
    static constexpr std::string_view signatureTemplate =
        R"(<ds:Signature xmlns:ds="http://www.w3.org/2000/09/xmldsig#"><ds:SignedInfo>)"
        R"(<ds:CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"
        R"(<ds:SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>)"
        R"(<ds:Reference URI=""><ds:Transforms>)"
        R"(<ds:Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>)"
        R"(<ds:Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"
        R"(</ds:Transforms><ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/>)"
        R"(<ds:DigestValue/></ds:Reference></ds:SignedInfo><ds:SignatureValue/>)"
        R"(<ds:KeyInfo><ds:X509Data/></ds:KeyInfo></ds:Signature>)";
    std::string withTemplate = document;
    if (signatureFirst) {
        // Searching from "<eSocial" skips an XML declaration. In <eSocial
        // xmlns="x"><evt/></eSocial> the start tag ends at index 18, so the signature goes in at
        // 19, before evt; the other branch inserts at 25, after it. The document needs an
        // unprefixed eSocial element with separate start and end tags.
        const auto root = withTemplate.find('>', withTemplate.find("<eSocial")) + 1;
        withTemplate.insert(root, signatureTemplate);
    } else {
        withTemplate.insert(withTemplate.rfind("</eSocial>"), signatureTemplate);
    }
    const auto& certificates = sharedTestCertificates();
    const auto input = certificates.folder() / "modelo-assinatura.xml";
    const auto output = certificates.folder() / "assinado-xmlsec1.xml";
    std::ofstream(input, std::ios::binary) << withTemplate;
    // xmlsec1 takes the key file and its certificate as one comma-separated argument; the
    // certificate is what it puts in X509Data.
    const std::string key = certificates.company().keyPem.string() + "," +
                            certificates.company().certificatePem.string();
    if (runXmlsec1("--sign --privkey-pem \"" + key + "\" --output \"" + output.string() + "\" \"" +
                   input.string() + "\"") != 0) {
        return {};
    }
    std::ifstream file(output, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace test_support
