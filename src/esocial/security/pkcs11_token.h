#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/esocial_exception.h"
#include "esocial/security/certificate.h"
#include "esocial/security/pkcs11_module.h"

namespace esocial {

// Where an A3 certificate is: the "Pkcs11..." keys of the certificate settings.
struct TokenSettings {
    std::string module;  // the PKCS#11 module file of the token's maker
    std::string token;   // label or slot number; empty: the first slot holding a token
    std::string key;     // key id in hexadecimal, or key label; empty: the first with a CNPJ

    bool operator==(const TokenSettings&) const = default;
};

// The token refused the PIN (wrong or locked): trying the same PIN again would only use up the
// token's tries.
class ETokenPinRefused : public EeSocialException {
  public:
    using EeSocialException::EeSocialException;
};

// A certificate on a token and the id of the key it goes with.
struct TokenCertificate {
    Certificate certificate;
    std::string keyId;  // hexadecimal, lower case
};

// A token or smart card in a slot of a PKCS#11 module. Its certificates are read without the
// PIN; its private keys never leave it: signing and the TLS handshake ask the token to sign.
class Pkcs11Token : public std::enable_shared_from_this<Pkcs11Token> {
  public:
    // Throws EeSocialException when the module cannot be loaded or the token is not present.
    static std::shared_ptr<Pkcs11Token> open(const TokenSettings& settings);

    const std::string& label() const { return label_; }

    std::vector<TokenCertificate> certificates() const;

    // Logs in with the PIN (unless this process already has) and gives the first certificate
    // with a CNPJ whose key matches the choice, with that key. The key keeps the token open.
    // Throws ETokenPinRefused for a refused PIN, EeSocialException when no such certificate is
    // there.
    SigningCertificate signingCertificate(std::string_view pin, const std::string& keyChoice);

  private:
    Pkcs11Token(std::shared_ptr<Pkcs11Module> module, PKCS11_SLOT* slot);
    bool loggedIn() const;
    void logIn(std::string_view pin) const;
    void openSessionUnlessLoggedIn() const;
    std::vector<PKCS11_CERT*> tokenCertificates() const;

    std::shared_ptr<Pkcs11Module> module_;
    PKCS11_SLOT* slot_;
    std::string label_;
};

}  // namespace esocial
