/*
 * Runs filterText over a table of texts and options, then checks the character counting and
 * trimming helpers.
 */
#include "esocial/layout/text_filter.h"

#include <gtest/gtest.h>

#include <string>

using namespace esocial;

namespace {

struct FilterCase {
    const char* name;
    std::string text;
    TextFilterOptions options;
    std::string filtered;
};

class TextFilter : public testing::TestWithParam<FilterCase> {};

TEST_P(TextFilter, Filters) {
    EXPECT_EQ(filterText(GetParam().text, GetParam().options), GetParam().filtered);
}

// The first flag replaces accented letters, the second collapses repeated blanks. Escaping of
// markup and trimming at the ends happen even with both off.
constexpr TextFilterOptions both{true, true};
constexpr TextFilterOptions accentsOnly{true, false};
constexpr TextFilterOptions none{false, false};

// "Nº 5" shows the order of work: º turns into a blank beside the existing one, giving two, and
// only the collapsing flag reduces them to one. Line breaks are removed, not turned into blanks,
// so words on either side join. The literal with \xff is split because a following b would be read
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFilter,
    testing::Values(
        FilterCase{"AccentsAndDoubledBlanks", "Rua  São  João", both, "Rua Sao Joao"},
        FilterCase{"FiltersOff", "Rua  São  João", none, "Rua  São  João"},
        FilterCase{"OrdinalSignBecomesOneBlank", "Nº 5", accentsOnly, "N  5"},
        FilterCase{"OrdinalSignThenCollapsed", "Nº 5", both, "N 5"},
        FilterCase{"CrLfJoinsTheWords", "linha\r\nseguinte", both, "linhaseguinte"},
        FilterCase{"LoneCrAndLfRemoved", "a\rb\nc", both, "abc"},
        FilterCase{"XmlEscaping", "<a href='x'>\"&", none, "&lt;a href=&#39;x&#39;&gt;&quot;&amp;"},
        FilterCase{"Trimmed", "  margem  ", none, "margem"},
        FilterCase{"EveryLatin1Letter",
                   "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"
                   "àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ",
                   both, "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbBaaaaaaaceeeeiiiionooooo/0uuuuyby"},
        FilterCase{"TabBecomesABlank", "a\tb", accentsOnly, "a b"},
        FilterCase{"CharacterOutsideTheTableIsOneBlank", "x€y", accentsOnly, "x y"},
        FilterCase{"InvalidByteIsOneBlank",
                   "a\xff"
                   "b",
                   accentsOnly, "a b"}),
    [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// "João" is five bytes but four characters, and "x€" four bytes but two. Trimming takes line
// breaks and tabs as well, and leaves inner blanks alone.
TEST(TextFilterHelpers, CountsCharactersNotBytes) {
    EXPECT_EQ(characterCount("João"), 4u);
    EXPECT_EQ(characterCount("x€"), 2u);
    EXPECT_EQ(trimBlanks(" \r\n a b \t"), "a b");
}

}  // namespace
