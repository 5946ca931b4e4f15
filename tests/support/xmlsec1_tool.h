#pragma once

#include <string>

namespace test_support {

// The xmlsec1 command-line tool (Debian package xmlsec1): the check of our signatures that
// shares no code with ours. Its output goes to a log beside the test certificates.

// Runs xmlsec1 with the arguments; its exit status.
int runXmlsec1(const std::string& arguments);

// Whether the tool is installed.
bool xmlsec1Available();

// Whether xmlsec1 verifies the enveloped signature of a document, trusting only the test CA and
// accepting only a reference to the whole document.
bool xmlsec1Verifies(const std::string& document);

// A document signed by xmlsec1 with the test company's key, as another program signs: its
// Signature in the prefix ds, the Base64 texts wrapped at 64 columns. The document gets the
// signature as the last child of its eSocial element, or as the first with signatureFirst.
// Empty when xmlsec1 fails.
std::string xmlsec1Signed(const std::string& document, bool signatureFirst = false);

}  // namespace test_support
