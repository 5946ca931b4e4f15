#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "builders/builder.h"
#include "builders/conversions.h"

namespace builders {

// The payroll's rubrics are numbered: those up to 500 are earnings, those above it deductions,
// whatever zeros lead the code ("0380" and "380" are earnings, "0510" and "1000" deductions).
inline constexpr std::int64_t lastEarningRubric = 500;

// Whether the rubric code is a deduction. A code that is not a number cannot be told apart and
// refuses the record, named with the field that holds the code.
inline bool isDeductionRubric(std::string_view code, std::string_view record,
                              std::string_view field) {
    const std::string digits = trimmed(code);
    const bool numeric = !digits.empty() && std::ranges::all_of(digits, [](char character) {
        return character >= '0' && character <= '9';
    });
    if (!numeric) {
        throw BuildRefused(std::string(record) + ": o código de rubrica \"" + std::string(code) +
                           "\" de " + std::string(field) +
                           " não é numérico; não se sabe se é provento ou desconto.");
    }
    return wholeNumber(digits) > lastEarningRubric;
}

}  // namespace builders
