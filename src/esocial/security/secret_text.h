#pragma once

#include <string>
#include <string_view>

namespace esocial {

// Text that must not outlive its use in clear (an unencrypted private key): wiped from memory
// when destroyed. Never log it.
class SecretText {
  public:
    SecretText() = default;
    explicit SecretText(std::string text) : text_(std::move(text)) {}
    SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { other.wipe(); }
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    ~SecretText() { wipe(); }

    std::string_view view() const { return text_; }

  private:
    void wipe() noexcept;
    std::string text_;
};

}  // namespace esocial
