/*
 * Checks how the text of an answer's fields becomes moments, dates, integers, truth values and
 * enumerators. Empty text gives the zero value for the first three, while text that cannot be read
 * throws AnswerFormatError. Codes differ: an unknown one falls back to the first enumerator
 * without an error.
 */
#include "esocial/answers/answer_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "esocial/model/configuracoes.h"

using namespace esocial;

namespace {

struct MomentCase {
    const char* name;
    const char* text;
    std::optional<DateTime> expected;  // none: the answer cannot be read
};

class AnswerDateTime : public testing::TestWithParam<MomentCase> {};

TEST_P(AnswerDateTime, ReadsTheMomentOrStopsTheReading) {
    const MomentCase& c = GetParam();
    // An empty text is a readable case, so it expects a default DateTime and takes this branch;
    // nullopt is kept for texts that must throw.
    if (c.expected) {
        EXPECT_EQ(answerDateTime(c.text), *c.expected);
    } else {
        EXPECT_THROW(answerDateTime(c.text), AnswerFormatError);
    }
}

// Fractions and zones are dropped without shifting the hour: 14:07:09.123-03:00 stays 14:07:09.
// After a slashed date the separator may be missing, so 05/03/202414:07:09 splits after the year.
// LettersInTheDate has a capital O where the zero of the month belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerDateTime,
    testing::Values(
        MomentCase{"FractionAndZoneIgnored", "2024-03-05T14:07:09.123-03:00",
                   DateTime{{2024, 3, 5}, 14, 7, 9}},
        MomentCase{"SevenFractionDigits", "2017-11-28T16:22:17.8052247-02:00",
                   DateTime{{2017, 11, 28}, 16, 22, 17}},
        MomentCase{"WithoutSecondsIsSecondZero", "2024-03-05T14:07",
                   DateTime{{2024, 3, 5}, 14, 7, 0}},
        MomentCase{"Empty", "", DateTime{}},
        MomentCase{"SlashedWithT", "05/03/2024T14:07:09", DateTime{{2024, 3, 5}, 14, 7, 9}},
        MomentCase{"SlashedWithBlank", "05/03/2024 14:07:09", DateTime{{2024, 3, 5}, 14, 7, 9}},
        MomentCase{"SlashedWithoutSeparator", "05/03/202414:07:09",
                   DateTime{{2024, 3, 5}, 14, 7, 9}},
        MomentCase{"DateAloneHasNoHour", "2024-03-05", std::nullopt},
        MomentCase{"LettersInTheDate", "2024-O3-05T14:07:09", std::nullopt},
        MomentCase{"LettersInTheMinute", "2024-03-05T14:x7:09", std::nullopt}),
    [](const testing::TestParamInfo<MomentCase>& info) { return info.param.name; });

TEST(AnswerDate, ReadsYearMonthDayAndStopsOnWhatIsNoDate) {
    EXPECT_EQ(answerDate("2024-12-31"), (Date{2024, 12, 31}));
    EXPECT_EQ(answerDate(""), Date{});
    // Slashed dates are accepted in a moment but not in a plain date.
    EXPECT_THROW(answerDate("31/12/2024"), AnswerFormatError);
}

TEST(AnswerInteger, ReadsPaddedNumbersAndNothingElse) {
    EXPECT_EQ(answerInteger<int>("201"), 201);
    EXPECT_EQ(answerInteger<int>("000201"), 201);
    EXPECT_EQ(answerInteger<int>(""), 0);
    EXPECT_EQ(answerInteger<std::uint8_t>("255"), 255);
    for (const char* text : {"4x01", " 2 01", "sem", "201.0"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(answerInteger<int>(text), AnswerFormatError);
    }
    // 2147483648 is one more than a 32-bit int can hold. Too large a number must throw, not wrap
    // or be cut, and the limit follows the requested type: 255 fits std::uint8_t and 256 does not.
    for (const char* text : {"2147483648", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(answerInteger<int>(text), AnswerFormatError);
    }
    EXPECT_THROW(answerInteger<std::uint8_t>("256"), AnswerFormatError);
}

TEST(AnswerTruth, AcceptsWordsInAnyCaseAndNumbersOnly) {
    EXPECT_TRUE(answerTruth("TRUE"));
    EXPECT_FALSE(answerTruth("false"));
    EXPECT_TRUE(answerTruth("1"));
    EXPECT_FALSE(answerTruth("0"));
    EXPECT_THROW(answerTruth("sim"), AnswerFormatError);
}

TEST(AnswerCode, MatchesInAnyCaseAndFallsBackToTheFirstValue) {
    constexpr std::array<std::string_view, 2> codes{"1", "2"};
    // The position in the list picks the enumerator: "2" is at index 1 and gives taHomologacao,
    // while "9" is not in the list and gives the value at index 0.
    EXPECT_EQ(answerCode<TAmbiente>("2", codes), TAmbiente::taHomologacao);
    EXPECT_EQ(answerCode<TAmbiente>("9", codes), TAmbiente::taProducao);
    constexpr std::array<std::string_view, 2> words{"S", "N"};
    EXPECT_EQ(answerCode<TAmbiente>("n", words), TAmbiente::taHomologacao);
}

}  // namespace
