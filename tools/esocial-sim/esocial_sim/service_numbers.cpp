/*
 * Joins a fixed agent digit, the environment and a padded sequence into protocol and receipt
 * numbers, and hashes texts with OpenSSL.
 */
#include "esocial_sim/service_numbers.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <cstdio>

namespace esocial_sim {

namespace {

std::string sequenceDigits(std::int64_t sequence) {
    char digits[32];
    // Zero padding to 19 digits, as many as the largest int64 has: 7 becomes eighteen zeros and a
    // 7.
    std::snprintf(digits, sizeof digits, "%019lld", static_cast<long long>(sequence));
    return digits;
}

}  // namespace

std::string protocolNumber(int environment, std::string_view yearMonth, std::int64_t sequence) {
    return "1." + std::to_string(environment) + "." + std::string(yearMonth) + "." +
           sequenceDigits(sequence);
}

std::string receiptNumber(int environment, std::int64_t sequence) {
    return "1." + std::to_string(environment) + "." + sequenceDigits(sequence);
}

std::string sha256Base64(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    // The 32 digest bytes give 4 * ((32 + 2) / 3) = 44 characters; the extra byte takes the NUL
    // that EVP_EncodeBlock writes but leaves out of its length.
    std::array<unsigned char, 4 * ((SHA256_DIGEST_LENGTH + 2) / 3) + 1> encoded{};
    const int length = EVP_EncodeBlock(encoded.data(), digest.data(), SHA256_DIGEST_LENGTH);
    return std::string(reinterpret_cast<const char*>(encoded.data()), length);
}

}  // namespace esocial_sim
