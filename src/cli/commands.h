#pragma once

#include <string>
#include <vector>

namespace cli {

// Each command takes the arguments after its name and the program's folder, and returns the
// process exit status.
int runCountersCommand(const std::vector<std::string>& arguments, const std::string& programFolder);
int runDemoDatabaseCommand(const std::vector<std::string>& arguments,
                           const std::string& programFolder);
int runDocumentCommand(const std::vector<std::string>& arguments, const std::string& programFolder);

}  // namespace cli
