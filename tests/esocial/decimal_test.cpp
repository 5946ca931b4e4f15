/*
 * Checks the decimal type used for amounts: reading text, rounding to a number of places,
 * comparing and writing back. Expected results are exact strings, so trailing zeros count.
 */
#include "esocial/model/decimal.h"

#include <gtest/gtest.h>

#include "esocial/esocial_exception.h"

using namespace esocial;

namespace {

struct RoundingCase {
    const char* value;
    int places;
    const char* text;
};

class DecimalRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(DecimalRounding, KeepsExactlyThePlacesAskedFor) {
    // The value goes through all three steps, and an error in reading or writing would show here
    // as well as one in rounding.
    EXPECT_EQ(Decimal::fromText(GetParam().value).withPlaces(GetParam().places).toText(),
              GetParam().text);
}

// Halves are rounded away from zero on both sides: 0.005 gives 0.01 and -0.005 gives -0.01.
// Missing places are filled with zeros, and with no places the point disappears, so .5 becomes 1.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalRounding,
                         testing::Values(RoundingCase{"1234.5", 2, "1234.50"},
                                         RoundingCase{"0.005", 2, "0.01"},
                                         RoundingCase{"-0.005", 2, "-0.01"},
                                         RoundingCase{"2.344", 2, "2.34"},
                                         RoundingCase{".5", 0, "1"}, RoundingCase{"-7", 1, "-7.0"},
                                         RoundingCase{"0.0001", 4, "0.0001"}));

TEST(Decimal, RefusesWhatIsNotAPlainNumber) {
    // A decimal comma, an exponent and a leading space are refused, not skipped or converted. The
    // last text is refused for its ten decimal places.
    for (const char* text : {"", "-", "1,5", "1.2.3", "1e3", " 1", "0.1234567891"}) {
        EXPECT_FALSE(Decimal::parse(text).has_value()) << text;
    }
    // The same refusal has two forms: parse returns an empty optional and fromText throws.
    EXPECT_THROW(Decimal::fromText("abc"), EeSocialException);
}

TEST(Decimal, EqualNumbersCompareEqualWhateverTheirPlaces) {
    EXPECT_EQ(Decimal::fromText("1.5"), Decimal::fromText("1.50"));
    EXPECT_NE(Decimal::fromText("1.5"), Decimal::fromText("1.05"));
    // The constructor takes the digits as an integer and the number of places: 123450 with 2
    // places is 1234.50.
    EXPECT_EQ(Decimal(123450, 2).toText(), "1234.50");
}

}  // namespace
