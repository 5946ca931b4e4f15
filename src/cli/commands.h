#pragma once

#include <string>
#include <vector>

namespace cli {

// Each command takes the arguments after its name and returns the process exit status.
int runCountersCommand(const std::vector<std::string>& arguments);
int runDemoDatabaseCommand(const std::vector<std::string>& arguments);

}  // namespace cli
