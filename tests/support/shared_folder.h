#pragma once

#include <filesystem>

#include "esocial/model/versions.h"

namespace test_support {

// The shared reference folder (schema package and friends): ESOCIAL_SHARED_DIR when set, as
// scripts/test does, else the folder beside the source tree.
std::filesystem::path sharedFolder();

// The published schemas of a layout version, e.g. <shared>/schemas/veS01_02_00.
std::filesystem::path schemaFolder(esocial::TVersaoeSocial version);

}  // namespace test_support
