#include "settings/owner_only_file.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace settings {

void writeOwnerOnlyFile(const std::filesystem::path& file, const std::string& bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
#ifdef _WIN32
    // The key file belongs in the user's profile, whose access list keeps other users out.
    if (std::filesystem::exists(file)) {
        throw std::system_error(EEXIST, std::generic_category(), file.string());
    }
    std::ofstream output(file, std::ios::binary);
    output << bytes;
    output.close();
    if (!output) throw std::system_error(errno, std::generic_category(), file.string());
#else
    // Created with owner-only rights from the start: no moment where others could read it.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) throw std::system_error(errno, std::generic_category(), file.string());
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const auto written = ::write(descriptor, data, left);
        if (written < 0) {
            const int error = errno;
            ::close(descriptor);
            throw std::system_error(error, std::generic_category(), file.string());
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::close(descriptor) != 0) throw std::system_error(errno, std::generic_category(), file.string());
#endif
}

}  // namespace settings
