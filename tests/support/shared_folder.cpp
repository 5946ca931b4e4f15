/*
 * Finds the reference folder and, below it, the schemas of a version.
 */
#include "support/shared_folder.h"

#include <cstdlib>

namespace test_support {

std::filesystem::path sharedFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* folder = std::getenv("ESOCIAL_SHARED_DIR"); folder && *folder) return folder;
    return ESOCIAL_SHARED_DIR_DEFAULT;
}

std::filesystem::path schemaFolder(esocial::TVersaoeSocial version) {
    return sharedFolder() / "schemas" / esocial::versionName(version);
}

}  // namespace test_support
