#pragma once

#include <string>

namespace cli {

// The folder of the running program, with a trailing delimiter.
std::string programFolder(const char* argv0);

}  // namespace cli
