#pragma once

#include <string>

namespace test_support {

// An answer captured from the eSocial services, from <shared>/answers.
std::string capturedAnswer(const std::string& name);

// A document as escaped text, the way some gateways put the answer inside its result element.
std::string escapedMarkup(const std::string& document);

}  // namespace test_support
