#include "esocial/security/secret_text.h"

#include <openssl/crypto.h>

namespace esocial {

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        wipe();
        text_ = std::move(other.text_);
        other.wipe();
    }
    return *this;
}

void SecretText::wipe() noexcept {
    // OPENSSL_cleanse is not optimised away like a plain fill before the memory is released.
    OPENSSL_cleanse(text_.data(), text_.size());
    text_.clear();
}

}  // namespace esocial
