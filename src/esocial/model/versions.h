#pragma once

#include <array>
#include <string>
#include <string_view>

namespace esocial {

// The eSocial layout versions, in ordinal order; writers and builders compare ordinals.
// Ordinals 0 to 2 are the 2.x layouts, 3 and above the S-1.x layouts.
enum class TVersaoeSocial { ve02_04_01, ve02_04_02, ve02_05_00, veS01_00_00, veS01_01_00,
                            veS01_02_00, veS01_03_00 };

inline constexpr std::array allVersions{
    TVersaoeSocial::ve02_04_01,  TVersaoeSocial::ve02_04_02,  TVersaoeSocial::ve02_05_00,
    TVersaoeSocial::veS01_00_00, TVersaoeSocial::veS01_01_00, TVersaoeSocial::veS01_02_00,
    TVersaoeSocial::veS01_03_00};

constexpr int ordinal(TVersaoeSocial version) { return static_cast<int>(version); }
constexpr bool isSLayout(TVersaoeSocial version) { return ordinal(version) > 2; }

// The name of the version ("veS01_02_00"), which is also its schema folder's name.
std::string_view versionName(TVersaoeSocial version);

// The version tag of namespaces and schema file names ("v_S_01_02_00").
std::string_view versionTag(TVersaoeSocial version);

// The version of a tag, compared exactly; any other text throws EeSocialException with
// "Valor string inválido para TVersaoeSocial: " + the text.
TVersaoeSocial versionFromTag(std::string_view tag);

// The version of a name ("veS01_02_00"); throws like versionFromTag.
TVersaoeSocial versionFromName(std::string_view name);

// The employer kinds, in ordinal order. Ordinals 0 and 1 are identified by the 8-digit root of
// their CNPJ; the others by the whole number.
enum class TEmpregador { tePessoaJuridica, teOrgaoPublico, tePessoaFisica,
                         teOrgaoPublicoExecutivoFederal, teOrgaoPublicoLegislativoFederal,
                         teOrgaoPublicoJudiciarioFederal, teOrgaoPublicoAutonomoFederal };

constexpr bool usesRootNumber(TEmpregador employer) { return static_cast<int>(employer) <= 1; }

}  // namespace esocial
