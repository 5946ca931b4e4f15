#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "esocial_sim/server.h"

namespace esocial_sim {

// A command line that cannot be used; the message says why, in Portuguese.
class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool showHelp = false;
    ServerOptions options;
};

// Reads the arguments after the program name. Throws CommandLineError for an unknown option,
// a missing or invalid value, or a missing required option.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// What "esocial-sim --help" prints.
std::string helpText();

}  // namespace esocial_sim
