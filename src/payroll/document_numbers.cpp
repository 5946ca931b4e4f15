/*
 * Appends and verifies modulo 11 check digits for CPF, CNPJ and NIS, and puts digit strings into
 * their stored masks. Each completing function checks length and digits first, then multiplies the
 * digits by a weight table. Validation cuts the check digits off, completes the rest again and
 * compares the whole number, so both directions share one calculation.
 */
#include "payroll/document_numbers.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

namespace payroll {

namespace {

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void requireDigits(std::string_view text, std::size_t count, const char* what) {
    if (text.size() != count || !allDigits(text)) {
        throw std::invalid_argument(std::string(what) + " needs " + std::to_string(count) +
                                    " digits: " + std::string(text));
    }
}

int weightedSum(std::string_view digits, std::span<const int> weights) {
    int sum = 0;
    // The weights set the length of the loop, so the digits must be at least as many;
    // requireDigits() in the callers ensures it.
    for (std::size_t i = 0; i < weights.size(); ++i) sum += (digits[i] - '0') * weights[i];
    return sum;
}

// CPF and CNPJ: remainder below 2 gives 0, otherwise 11 minus the remainder.
char modulo11Digit(std::string_view digits, std::span<const int> weights) {
    // For "111444777" the CPF sum is 162, the remainder 8 and the digit 3. With that 3 appended
    // the second sum is 204, the remainder 6 and the digit 5.
    const int remainder = weightedSum(digits, weights) % 11;
    return static_cast<char>('0' + (remainder < 2 ? 0 : 11 - remainder));
}

constexpr std::array cpfFirstWeights{10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array cpfSecondWeights{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array cnpjFirstWeights{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array cnpjSecondWeights{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
constexpr std::array nisWeights{3, 2, 9, 8, 7, 6, 5, 4, 3, 2};

bool oneRepeatedDigit(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(), [&](char c) { return c == digits.front(); });
}

std::string withoutCheck(std::string_view digits, std::size_t length) {
    return std::string(digits.substr(0, length));
}

std::string applyMask(std::string_view digits, std::string_view mask) {
    std::string result;
    std::size_t next = 0;
    // Each 9 in the mask consumes one digit, so the digits must be as many as the nines:
    // "12345678" becomes "12.345-678".
    for (const char m : mask) result += m == '9' ? digits[next++] : m;
    return result;
}

}  // namespace

std::string completeCpf(std::string_view nineDigits) {
    requireDigits(nineDigits, 9, "CPF");
    std::string cpf(nineDigits);
    cpf += modulo11Digit(cpf, cpfFirstWeights);
    // The second digit also covers the first one, so it must be computed after that one is
    // appended.
    cpf += modulo11Digit(cpf, cpfSecondWeights);
    return cpf;
}

std::string completeCnpj(std::string_view twelveDigits) {
    requireDigits(twelveDigits, 12, "CNPJ");
    std::string cnpj(twelveDigits);
    cnpj += modulo11Digit(cnpj, cnpjFirstWeights);
    cnpj += modulo11Digit(cnpj, cnpjSecondWeights);
    return cnpj;
}

// NIS: 11 minus the remainder, where 10 and 11 give 0.
std::string completeNis(std::string_view tenDigits) {
    requireDigits(tenDigits, 10, "NIS");
    // Remainders 0 and 1 give 11 and 10, which don't fit in one character and become 0; remainder
    // 4 gives 7.
    const int check = 11 - weightedSum(tenDigits, nisWeights) % 11;
    return std::string(tenDigits) + static_cast<char>('0' + (check >= 10 ? 0 : check));
}

bool isValidCpf(std::string_view digits) {
    // The size and digit tests must come first, because completeCpf() throws on malformed input
    // where this function has to return false.
    return digits.size() == 11 && allDigits(digits) && !oneRepeatedDigit(digits) &&
           completeCpf(withoutCheck(digits, 9)) == digits;
}

bool isValidCnpj(std::string_view digits) {
    return digits.size() == 14 && allDigits(digits) && !oneRepeatedDigit(digits) &&
           completeCnpj(withoutCheck(digits, 12)) == digits;
}

bool isValidNis(std::string_view digits) {
    return digits.size() == 11 && allDigits(digits) &&
           completeNis(withoutCheck(digits, 10)) == digits;
}

std::string maskedCpf(std::string_view elevenDigits) {
    requireDigits(elevenDigits, 11, "CPF");
    return applyMask(elevenDigits, "999.999.999-99");
}

std::string maskedCnpj(std::string_view fourteenDigits) {
    requireDigits(fourteenDigits, 14, "CNPJ");
    return applyMask(fourteenDigits, "99.999.999/9999-99");
}

std::string maskedCep(std::string_view eightDigits) {
    requireDigits(eightDigits, 8, "CEP");
    return applyMask(eightDigits, "99.999-999");
}

}  // namespace payroll
