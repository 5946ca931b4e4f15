/*
 * Builds, from an environment variable, a callback that kills the process when a named point is
 * reached for the n-th time.
 */
#include "cli/fault_point_option.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace cli {

namespace {

// Ends the process without unwinding, flushing or closing anything.
[[noreturn]] void endAbruptly() {
#ifdef _WIN32
    TerminateProcess(GetCurrentProcess(), 9);
#else
    std::raise(SIGKILL);
#endif
    std::_Exit(9);
}

}  // namespace

screens::FaultPoint faultPointFromEnvironment() {
    const char* asked = std::getenv(faultPointVariable);
    if (asked == nullptr || *asked == '\0') return {};
    std::string point = asked;
    int occurrence = 1;
    if (const auto colon = point.find(':'); colon != std::string::npos) {
        // A count that is missing, not a number or below 1 becomes 1, so "nos-recibos:0" acts on
        // the first time.
        occurrence = std::max(1, std::atoi(point.c_str() + colon + 1));
        point.erase(colon);
    }
    // Shared, so copies of the callback count down together.
    auto left = std::make_shared<int>(occurrence);
    return [point, left](std::string_view reached) {
        if (reached == point && --*left == 0) endAbruptly();
    };
}

}  // namespace cli
