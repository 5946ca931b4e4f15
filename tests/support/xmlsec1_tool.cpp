#include "support/xmlsec1_tool.h"

#include <cstdlib>
#include <fstream>

#include "support/test_certificates.h"

namespace test_support {

int runXmlsec1(const std::string& arguments) {
    const auto log = sharedTestCertificates().folder() / "xmlsec1.log";
    return std::system(("xmlsec1 " + arguments + " > \"" + log.string() + "\" 2>&1").c_str());
}

bool xmlsec1Available() { return runXmlsec1("--version") == 0; }

bool xmlsec1Verifies(const std::string& document) {
    const auto& certificates = sharedTestCertificates();
    const auto file = certificates.folder() / "assinado.xml";
    std::ofstream(file, std::ios::binary) << document;
    return runXmlsec1("--verify --enabled-reference-uris empty --trusted-pem \"" +
                      certificates.caPem().string() + "\" \"" + file.string() + "\"") == 0;
}

}  // namespace test_support
