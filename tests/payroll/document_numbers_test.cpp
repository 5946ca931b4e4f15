/*
 * Checks the validation, completion and masking of CPF, CNPJ and NIS numbers, and the masking of a
 * CEP. Validation runs over a table of good and bad numbers, each a named test. Completion must
 * give numbers that also stand as valid in that table, while masks are only for display and
 * storage: a masked CPF is not valid input.
 */
#include "payroll/document_numbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct NumberCase {
    const char* name;
    std::function<bool(std::string_view)> isValid;
    const char* number;
    bool valid;
};

class DocumentNumberValidity : public testing::TestWithParam<NumberCase> {};

TEST_P(DocumentNumberValidity, FollowsTheCheckDigits) {
    EXPECT_EQ(GetParam().isValid(GetParam().number), GetParam().valid) << GetParam().number;
}

// For 529982247 the weights 10 down to 2 give 295, remainder 9 by 11, so the first check digit is
// 11 - 9 = 2; with it, weights 11 down to 2 give 347, remainder 6, so the second is 5. A result of
// 10 or 11 becomes 0, as in NIS 1234567890, whose sum 231 leaves no remainder. A CPF of eleven
// ones satisfies this arithmetic and needs a rule of its own to be refused.
INSTANTIATE_TEST_SUITE_P(
    DocumentNumbers, DocumentNumberValidity,
    testing::Values(
        NumberCase{"CpfKnownGood", payroll::isValidCpf, "52998224725", true},
        NumberCase{"CpfSecondKnownGood", payroll::isValidCpf, "11144477735", true},
        NumberCase{"CpfWithCheckDigitZero", payroll::isValidCpf, "12345678909", true},
        NumberCase{"CpfWrongLastDigit", payroll::isValidCpf, "52998224726", false},
        NumberCase{"CpfWrongFirstCheckDigit", payroll::isValidCpf, "52998224715", false},
        NumberCase{"CpfOneRepeatedDigit", payroll::isValidCpf, "11111111111", false},
        NumberCase{"CpfMasked", payroll::isValidCpf, "529.982.247-25", false},
        NumberCase{"CpfTooShort", payroll::isValidCpf, "5299822472", false},
        NumberCase{"CnpjKnownGood", payroll::isValidCnpj, "11222333000181", true},
        NumberCase{"CnpjSecondKnownGood", payroll::isValidCnpj, "11444777000161", true},
        NumberCase{"CnpjBranchTwo", payroll::isValidCnpj, "11222333000262", true},
        NumberCase{"CnpjWithCheckDigitsZero", payroll::isValidCnpj, "19100000000000", true},
        NumberCase{"CnpjWrongCheckDigits", payroll::isValidCnpj, "11222333000182", false},
        NumberCase{"CnpjOneRepeatedDigit", payroll::isValidCnpj, "00000000000000", false},
        NumberCase{"CnpjWithLetter", payroll::isValidCnpj, "1122233300018A", false},
        NumberCase{"NisGood", payroll::isValidNis, "12056412545", true},
        NumberCase{"NisSecondGood", payroll::isValidNis, "17012345673", true},
        NumberCase{"NisRemainderZeroGivesZero", payroll::isValidNis, "12345678900", true},
        NumberCase{"NisWrongCheckDigit", payroll::isValidNis, "12056412547", false},
        NumberCase{"NisTooLong", payroll::isValidNis, "120564125450", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentNumbers, CompletingAppendsTheCheckDigits) {
    EXPECT_EQ(payroll::completeCpf("529982247"), "52998224725");
    // Branch 0002 changes the check digits too: 0001 of the same employer ends in 81, this one in
    // 62.
    EXPECT_EQ(payroll::completeCnpj("112223330002"), "11222333000262");
    EXPECT_EQ(payroll::completeNis("1234567890"), "12345678900");
}

TEST(DocumentNumbers, CompletingRefusesAnythingButTheRightNumberOfDigits) {
    EXPECT_THROW(payroll::completeCpf("52998224"), std::invalid_argument);
    // Without its punctuation this text has exactly the twelve digits required, so it is the mask
    // that is refused, not the length.
    EXPECT_THROW(payroll::completeCnpj("11.222.333/0001"), std::invalid_argument);
    EXPECT_THROW(payroll::completeNis("12345678901"), std::invalid_argument);
}

TEST(DocumentNumbers, MasksAreThoseThePayrollStores) {
    EXPECT_EQ(payroll::maskedCpf("52998224725"), "529.982.247-25");
    EXPECT_EQ(payroll::maskedCnpj("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(payroll::maskedCep("01310100"), "01.310-100");
}

}  // namespace
