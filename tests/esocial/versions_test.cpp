/*
 * Checks the conversions between layout versions and their tags and names, the refusal of unknown
 * tags, and the two predicates on layout family and employer kind.
 */
#include "esocial/model/versions.h"

#include <gtest/gtest.h>

#include "esocial/esocial_exception.h"

using namespace esocial;

namespace {

TEST(LayoutVersion, TagsAndNamesConvertBothWays) {
    // Looping over allVersions puts a newly listed version through both round trips without a
    // change here.
    for (TVersaoeSocial version : allVersions) {
        EXPECT_EQ(versionFromTag(versionTag(version)), version);
        EXPECT_EQ(versionFromName(versionName(version)), version);
    }
    EXPECT_EQ(versionTag(TVersaoeSocial::veS01_02_00), "v_S_01_02_00");
    EXPECT_EQ(versionTag(TVersaoeSocial::ve02_05_00), "v02_05_00");
}

TEST(LayoutVersion, AnUnknownTagIsRefusedWithTheClerksMessage) {
    // Tags must match exactly: a shortened tag, a capital V or a trailing blank is refused, and
    // the message repeats the text as given.
    for (const char* text : {"v_S_01_02", "V_S_01_02_00", "", "veS01_02_00 "}) {
        try {
            versionFromTag(text);
            FAIL() << text;
        } catch (const EeSocialException& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("Valor string inválido para TVersaoeSocial: ") + text);
        }
    }
}

// S layouts and the older numbering are told apart, and the number's root applies to a public body
// but not to a natural person.
TEST(LayoutVersion, OrdinalsSeparateTheTwoLayoutFamilies) {
    EXPECT_FALSE(isSLayout(TVersaoeSocial::ve02_05_00));
    EXPECT_TRUE(isSLayout(TVersaoeSocial::veS01_00_00));
    EXPECT_TRUE(usesRootNumber(TEmpregador::teOrgaoPublico));
    EXPECT_FALSE(usesRootNumber(TEmpregador::tePessoaFisica));
}

}  // namespace
