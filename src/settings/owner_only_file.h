#pragma once

#include <filesystem>
#include <string>

namespace settings {

// Creates a new file that only its owner may read or write, holding the given bytes. Refuses to
// replace an existing file.
void writeOwnerOnlyFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace settings
