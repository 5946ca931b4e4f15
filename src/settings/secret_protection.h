#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace settings {

// A protected value that cannot be opened: damaged, or protected under another key.
class SecretError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Protects the passwords kept in the settings file and in ESOCIAL_PARAM: AES-256-GCM under a
// key kept in its own file (created on first use, readable by its owner only), so neither the
// settings nor the database hold a password in clear.
class SecretProtector {
public:
    explicit SecretProtector(std::filesystem::path keyFile);

    // "" stays ""; anything else becomes "ENC1:" + Base64 of nonce, ciphertext and tag.
    std::string protect(std::string_view clear) const;

    // The clear text of a protected value. A value without the "ENC1:" mark was written by
    // hand and is taken as it is (it is protected at the next save). Throws SecretError when a
    // protected value does not open.
    std::string reveal(std::string_view stored) const;

private:
    std::string key() const;

    std::filesystem::path keyFile_;
};

}  // namespace settings
