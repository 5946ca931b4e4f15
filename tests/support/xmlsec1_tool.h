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

}  // namespace test_support
