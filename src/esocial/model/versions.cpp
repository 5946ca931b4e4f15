/*
 * Translates layout versions to their names and tags and back. Both directions use one table: a
 * version indexes it directly, while a text is compared with each known version in turn and throws
 * when none matches.
 */
#include "esocial/model/versions.h"

#include <string>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

struct VersionNames {
    std::string_view name;
    std::string_view tag;
};

// Rows must follow the ordinals of the versions, because the lookups index by ordinal. A version
// added to allVersions without a row here would still compile, with empty texts.
constexpr std::array<VersionNames, allVersions.size()> versionNames{{
    {"ve02_04_01", "v02_04_01"},
    {"ve02_04_02", "v02_04_02"},
    {"ve02_05_00", "v02_05_00"},
    {"veS01_00_00", "v_S_01_00_00"},
    {"veS01_01_00", "v_S_01_01_00"},
    {"veS01_02_00", "v_S_01_02_00"},
    {"veS01_03_00", "v_S_01_03_00"},
}};

[[noreturn]] void invalidVersion(std::string_view text) {
    throw EeSocialException("Valor string inválido para TVersaoeSocial: " + std::string(text));
}

}  // namespace

std::string_view versionName(TVersaoeSocial version) {
    return versionNames.at(ordinal(version)).name;
}

std::string_view versionTag(TVersaoeSocial version) {
    return versionNames.at(ordinal(version)).tag;
}

TVersaoeSocial versionFromTag(std::string_view tag) {
    for (TVersaoeSocial version : allVersions) {
        // The match is exact, including letter case.
        if (versionTag(version) == tag) return version;
    }
    invalidVersion(tag);
}

TVersaoeSocial versionFromName(std::string_view name) {
    for (TVersaoeSocial version : allVersions) {
        if (versionName(version) == name) return version;
    }
    invalidVersion(name);
}

}  // namespace esocial
