#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/security/certificate.h"
#include "esocial/security/secret_text.h"

namespace esocial {

// The certificate store of this platform: a folder of PKCS#12 files (.pfx, .p12), opened with
// the configured password, and of PEM certificates (.pem, .crt, .cer) whose private key is in
// the same file or beside it with the extension ".key" (encrypted with the same password, or
// in clear). Files the store cannot open are not part of it.
class CertificateStore {
  public:
    CertificateStore(std::filesystem::path folder, std::string password);

    // Every certificate of the store with its private key, in file-name order. Throws
    // EeSocialException when the folder does not exist.
    std::vector<Certificate> certificates() const;

    // The certificate with this serial number; blanks, colons, letter case and leading zeros
    // do not matter, so a number copied from a certificate dialog is found. Throws
    // EeSocialException when the store has none.
    SigningCertificate findBySerialNumber(std::string_view serialNumber) const;

  private:
    template <typename Visit>
    void forEachCertificate(Visit visit) const;
    std::optional<SigningCertificate> open(const std::filesystem::path& file) const;

    std::filesystem::path folder_;
    SecretText password_;
};

}  // namespace esocial
