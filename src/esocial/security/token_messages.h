#pragma once

#include <string>

namespace esocial {

// What a token says of its user PIN (the CKF_USER_PIN_* flags of its token information).
struct TokenPinState {
    bool countLow = false;  // a wrong PIN was given since the last right one
    bool finalTry = false;  // one more wrong PIN locks it
    bool locked = false;
};

// The reasons of a refused login (CKR_* codes of PKCS#11) that name the PIN.
enum class LoginRefusal { WrongPin, PinLocked, Other };

// The messages of an A3 certificate (a token or smart card reached through PKCS#11) for the
// clerk. Nothing is signed or sent after any of them.
std::string moduleNotLoadedMessage(const std::string& moduleFile);
// choice: the configured label or slot number; empty when the first token was wanted.
std::string tokenNotFoundMessage(const std::string& choice);
// With the tries left when the token's flags tell them.
std::string loginRefusedMessage(const std::string& tokenLabel, LoginRefusal refusal,
                                TokenPinState pin);
std::string pinNotGivenMessage(const std::string& tokenLabel);
// key: the configured key id or label; empty when any key would do.
std::string noCnpjCertificateMessage(const std::string& tokenLabel, const std::string& key);

}  // namespace esocial
