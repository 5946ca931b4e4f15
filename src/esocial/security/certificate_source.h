#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "esocial/security/certificate.h"

namespace esocial {

// Where the employer's certificate comes from (the "Certificado" settings).
struct CertificateSettings {
    std::filesystem::path pfxFile;      // a PKCS#12 file; wins over the serial number
    std::string password;               // of the file, and of the store's files
    std::string serialNumber;           // looked up in the store when there is no file
    std::filesystem::path storeFolder;  // the certificate store of this platform
};

// Loads the configured certificate when it is first needed and keeps it, so that signing and
// the transport parse the key once; new settings unload it.
class CertificateSource {
  public:
    explicit CertificateSource(CertificateSettings settings = {});

    void configure(CertificateSettings settings);
    void unload();
    bool loaded() const { return certificate_ != nullptr; }

    // Throws EeSocialException when no certificate is configured or it cannot be loaded.
    std::shared_ptr<const SigningCertificate> certificate();

  private:
    CertificateSettings settings_;
    std::shared_ptr<const SigningCertificate> certificate_;
};

}  // namespace esocial
