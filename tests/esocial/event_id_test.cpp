/*
 * Checks the 36-character event identifier: "ID", one digit for the inscription type, 14
 * characters of inscription, 14 digits of date and time, and 5 of sequence. MakeId takes the
 * moment and sequence from its caller, and an IdSequenceSource supplies the sequence when that is
 * zero. Events of one batch must share one source, as it is what keeps their numbers apart.
 */
#include "esocial/model/event_id.h"

#include <gtest/gtest.h>

#include <set>

using namespace esocial;

namespace {

const DateTime march5{{2024, 3, 5}, 14, 7, 9};
constexpr auto legalEntity = TEmpregador::tePessoaJuridica;
constexpr auto naturalPerson = TEmpregador::tePessoaFisica;

TEST(MakeId, FollowsTheIdentifierRule) {
    IdSequenceSource random;
    // In these cases text of 8 or 14 characters gives type 1 and other lengths give 2. A legal
    // entity contributes the first 8 characters, a natural person the whole, with punctuation
    // removed and zeros added on the right. So "12.345.678/0001-90" for a legal entity is cut to
    // "12.345.6" and gives 12345600000000. Sequences are padded to five digits, and a longer one
    // keeps its first five: 123456 becomes 12345.
    const struct {
        const char* inscription;
        TEmpregador employer;
        int sequence;
        const char* id;
    } cases[] = {
        {"12345678000190", legalEntity, 42, "ID1123456780000002024030514070900042"},
        {"12345678000190", naturalPerson, 42, "ID1123456780001902024030514070900042"},
        {"12345678", legalEntity, 7, "ID1123456780000002024030514070900007"},
        {"12345678901", legalEntity, 1, "ID2123456780000002024030514070900001"},
        {"12.345.678/0001-90", naturalPerson, 1, "ID2123456780001902024030514070900001"},
        {"12.345.678/0001-90", legalEntity, 1, "ID2123456000000002024030514070900001"},
        {"12345678000190", legalEntity, 123456, "ID1123456780000002024030514070912345"},
        // The alphanumeric CNPJ keeps its letters, by its root or whole.
        {"12ABC345000188", legalEntity, 42, "ID112ABC3450000002024030514070900042"},
        {"12ABC345000188", naturalPerson, 42, "ID112ABC3450001882024030514070900042"},
        {"12.ABC.345/0001-88", naturalPerson, 1, "ID212ABC3450001882024030514070900001"},
        {"12ABC345", legalEntity, 7, "ID112ABC3450000002024030514070900007"},
    };
    for (const auto& expected : cases) {
        EXPECT_EQ(
            MakeId("", march5, expected.inscription, expected.sequence, expected.employer, random),
            expected.id)
            << expected.inscription;
    }
}

TEST(MakeId, KeepsAnIdentifierOf36CharactersAndReplacesAPlaceholder) {
    IdSequenceSource random;
    const std::string kept = "ID1999999990000002020010100000000001";
    // The kept Id has another inscription and date, so this would fail if it were rebuilt.
    EXPECT_EQ(MakeId(kept, march5, "12345678000190", 42, legalEntity, random), kept);
    EXPECT_EQ(MakeId("1", march5, "12345678000190", 42, legalEntity, random),
              "ID1123456780000002024030514070900042");
}

TEST(MakeId, SequenceZeroDrawsFiveRandomDigitsBelow99999) {
    IdSequenceSource random;
    for (int draw = 0; draw < 200; ++draw) {
        const auto id = MakeId("", march5, "12345678000190", 0, legalEntity, random);
        ASSERT_EQ(id.size(), 36u);
        // The sequence starts at index 31, after 2 + 1 + 14 + 14 characters.
        EXPECT_LE(std::stoi(id.substr(31)), 99998);
    }
}

// The events of a batch are built within the same second: their identifiers must all differ,
// or the batch is refused as a whole.
TEST(MakeId, EventsOfTheSameSecondNeverShareAnIdentifier) {
    IdSequenceSource random;
    std::set<std::string> ids;
    // Independent draws from 99999 values would give about 20 equal pairs in 2000, so the source
    // has to avoid numbers it has already given.
    for (int draw = 0; draw < 2000; ++draw) {
        ids.insert(MakeId("", march5, "12345678000190", 0, legalEntity, random));
    }
    EXPECT_EQ(ids.size(), 2000u);
}

}  // namespace
