#pragma once

#include <string>
#include <string_view>

namespace payroll {

// Brazilian registration numbers: CPF (persons, 11 digits), CNPJ (companies, 14 digits: an
// 8-digit root, a 4-digit branch, 2 check digits) and NIS/PIS (social integration, 11 digits).
// The "complete" functions append the check digits to the given digits; they throw
// std::invalid_argument when the input is not that many digits.

std::string completeCpf(std::string_view nineDigits);
std::string completeCnpj(std::string_view twelveDigits);
std::string completeNis(std::string_view tenDigits);

// Digits only, right length, right check digits. A CPF or CNPJ of one repeated digit is invalid
// although its check digits add up.
bool isValidCpf(std::string_view digits);
bool isValidCnpj(std::string_view digits);
bool isValidNis(std::string_view digits);

// The masks the payroll stores: 999.999.999-99, 99.999.999/9999-99 and 99.999-999.
std::string maskedCpf(std::string_view elevenDigits);
std::string maskedCnpj(std::string_view fourteenDigits);
std::string maskedCep(std::string_view eightDigits);

}  // namespace payroll
