#pragma once

#include <filesystem>
#include <string>

#include "support/test_certificates.h"

namespace test_support {

// SoftHSM2 tokens made at test time in a folder of their own, to which this process (and the
// tools it runs) is pointed through SOFTHSM2_CONF. Keys and certificates are put on them with
// softhsm2-util and pkcs11-tool (opensc), as a token maker's tools would. Make every token before
// the module is first loaded: SoftHSM2 reads its tokens when it is initialised.
class SoftHsmTokens {
  public:
    static constexpr const char* pin = "123456";

    // The SoftHSM2 module, or an empty path when softhsm2 is not installed.
    static std::filesystem::path moduleFile();

    SoftHsmTokens();
    ~SoftHsmTokens();
    SoftHsmTokens(const SoftHsmTokens&) = delete;
    SoftHsmTokens& operator=(const SoftHsmTokens&) = delete;

    // A new token with the PIN above.
    void addToken(const std::string& label);
    // The identity's key and certificate on the token, both with the id (hexadecimal) and the
    // label.
    void importIdentity(const std::string& tokenLabel, const TestIdentity& identity,
                        const std::string& id, const std::string& label);
    // The token's PIN becomes another one.
    void changePin(const std::string& tokenLabel, const std::string& newPin);
    // The PKCS#11 id of the slot holding the token, as softhsm2-util shows it (decimal).
    std::string slotIdOf(const std::string& tokenLabel) const;

  private:
    void run(const std::string& command) const;

    std::filesystem::path folder_;
};

}  // namespace test_support
