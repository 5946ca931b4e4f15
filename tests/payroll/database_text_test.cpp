/*
 * Checks how bytes read from a database become UTF-8 text and how a setting selects the code page.
 * Bytes that already form valid UTF-8 pass unchanged; others are decoded with the given code page.
 * Each decoding case runs as a test of its own, named after its first field.
 */
#include "payroll/database_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using payroll::CodePage;

struct DecodingCase {
    const char* name;
    std::string bytes;
    CodePage codePage;
    std::string expected;
};

class DatabaseTextTest : public testing::TestWithParam<DecodingCase> {};

TEST_P(DatabaseTextTest, ComesOutAsUtf8) {
    EXPECT_EQ(payroll::databaseText(GetParam().bytes, GetParam().codePage), GetParam().expected);
}

// The same letter has different bytes per page: Ã is C3 in Windows-1252 but C7 in Dos850. C0 AF is
// an overlong form and E2 82 lacks the third byte of €, so neither counts as UTF-8 and both are
// decoded byte by byte. With CodePage::Utf8 even an invalid sequence is kept. A hex escape runs on
// while hex digits follow, so a letter from A to F right after one would be absorbed.
INSTANTIATE_TEST_SUITE_P(
    Cases, DatabaseTextTest,
    testing::Values(
        DecodingCase{"Latin1Name", "JO\xC3O CONCEI\xC7\xC3O", CodePage::Windows1252,
                     "JOÃO CONCEIÇÃO"},
        DecodingCase{"Utf8NameUntouched", "JOÃO CONCEIÇÃO", CodePage::Windows1252,
                     "JOÃO CONCEIÇÃO"},
        DecodingCase{"Windows1252Symbols", "\x80 10 \x96 n\xBA 5", CodePage::Windows1252,
                     "€ 10 – nº 5"},
        DecodingCase{"OverlongFormIsNotUtf8", "\xC0\xAF", CodePage::Windows1252, "À¯"},
        DecodingCase{"TruncatedSequenceIsNotUtf8", "A\xE2\x82", CodePage::Windows1252, "Aâ‚"},
        DecodingCase{"Dos850Name", "JO\xC7O CONCEI\x80\xC7O", CodePage::Dos850, "JOÃO CONCEIÇÃO"},
        DecodingCase{"Utf8SettingTakesBytesAsTheyAre", "JO\xC3O", CodePage::Utf8, "JO\xC3O"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseCodePage, IsNamedByNumberOrNameInAnyCase) {
    for (const char* name : {"", "1252", "windows-1252", "ISO-8859-1", "latin1"}) {
        EXPECT_EQ(payroll::codePageNamed(name), CodePage::Windows1252) << name;
    }
    for (const char* name : {"850", "cp850"}) {
        EXPECT_EQ(payroll::codePageNamed(name), CodePage::Dos850) << name;
    }
    for (const char* name : {"65001", "UTF-8", "utf8"}) {
        EXPECT_EQ(payroll::codePageNamed(name), CodePage::Utf8) << name;
    }
    // A page that is not supported gives no value instead of falling back to Windows1252.
    EXPECT_EQ(payroll::codePageNamed("1250"), std::nullopt);
}

}  // namespace
