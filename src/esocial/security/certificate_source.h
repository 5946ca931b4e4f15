#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "esocial/security/certificate.h"
#include "esocial/security/pkcs11_token.h"
#include "esocial/security/secret_text.h"

namespace esocial {

// Where the employer's certificate comes from (the "Certificado" settings).
struct CertificateSettings {
    std::filesystem::path pfxFile;      // a PKCS#12 file; wins over the serial number
    std::string password;               // of the file, and of the store's files; a token's PIN
    std::string serialNumber;           // looked up in the store when there is no file
    std::filesystem::path storeFolder;  // the certificate store of this platform
    TokenSettings token{};              // with a module, the certificate is on a token (A3)

    bool operator==(const CertificateSettings&) const = default;
};

// Asks the clerk for the PIN of the token with this label, when the settings hold none;
// nothing when the clerk gives up.
using PinPrompt = std::function<std::optional<SecretText>(const std::string& tokenLabel)>;

// Loads the configured certificate when it is first needed and keeps it, so that signing and
// the transport parse the key once; new settings unload it.
class CertificateSource {
  public:
    explicit CertificateSource(CertificateSettings settings = {});

    void configure(CertificateSettings settings);
    void unload();
    bool loaded() const { return certificate_ != nullptr; }

    // Throws EeSocialException when no certificate is configured or it cannot be loaded. A
    // token's PIN, when the settings hold none, comes from askPin: once a run, as reloading the
    // same settings does not ask again; a PIN the token refuses is forgotten, and a configured
    // one is not tried again until the settings change.
    std::shared_ptr<const SigningCertificate> certificate(const PinPrompt& askPin = {});

  private:
    SigningCertificate fromToken(const PinPrompt& askPin);

    CertificateSettings settings_;
    std::shared_ptr<const SigningCertificate> certificate_;
    std::optional<SecretText> askedPin_;
    std::optional<std::string> refusedConfiguredPin_;  // the token's message, not the PIN
};

}  // namespace esocial
