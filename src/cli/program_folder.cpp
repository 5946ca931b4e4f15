/*
 * Finds the running program's folder from /proc/self/exe on Linux and, elsewhere or when that link
 * cannot be read, from argv[0] made absolute.
 */
#include "cli/program_folder.h"

#include <filesystem>
#include <system_error>

namespace cli {

std::string programFolder(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code error;
#ifdef __linux__
    fs::path program = fs::read_symlink("/proc/self/exe", error);
#else
    fs::path program;
    error = std::make_error_code(std::errc::not_supported);
#endif
    if (error) program = fs::absolute(argv0, error);
    // Appending "" leaves the trailing separator: "/opt/folha/cli" gives "/opt/folha/".
    return (program.parent_path() / "").string();
}

}  // namespace cli
