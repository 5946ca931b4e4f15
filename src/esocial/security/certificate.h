#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "esocial/security/openssl_handles.h"
#include "esocial/security/secret_text.h"

namespace esocial {

// A public X.509 certificate and the data the settings screen, the file folders and the
// signature's KeyInfo take from it. ICP-Brasil e-CNPJ certificates name the company in their
// common name as "EMPRESA LTDA:12345678000190" and carry the CNPJ in the subject alternative
// name (otherName 2.16.76.1.3.3).
class Certificate {
  public:
    using Clock = std::chrono::system_clock;

    explicit Certificate(X509Ptr certificate);
    Certificate(const Certificate& other);
    Certificate& operator=(const Certificate& other);
    Certificate(Certificate&&) noexcept = default;
    Certificate& operator=(Certificate&&) noexcept = default;
    ~Certificate() = default;

    // "Leitura de X509": a PEM certificate, or the bare Base64 of its DER form as it appears in
    // a signature's X509Certificate element.
    static Certificate fromPem(std::string_view text);
    static Certificate fromDer(std::span<const unsigned char> der);

    // Distinguished names most specific part first: "CN=..., OU=..., O=ICP-Brasil, C=BR".
    std::string subjectName() const;
    std::string issuerName() const;
    std::string commonName() const;
    // The issuer's common name.
    std::string certifyingAuthority() const;
    // The subject's common name up to a ":", if it has one.
    std::string companyName() const;
    // Hexadecimal, upper case, without separators, as certificate dialogs show it.
    std::string serialNumber() const;
    // From the otherName 2.16.76.1.3.3, else what follows ":" in the common name; empty when
    // the certificate names no company.
    std::string cnpj() const;

    Clock::time_point notBefore() const;
    Clock::time_point notAfter() const;
    bool isExpired(Clock::time_point now = Clock::now()) const;

    std::vector<unsigned char> der() const;
    std::string base64() const;
    std::string pem() const;

    // Borrowed, for OpenSSL calls (TLS client certificate, xmlsec key data).
    X509* x509() const { return certificate_.get(); }

  private:
    X509Ptr certificate_;
};

// A certificate with its private key: what signing and the client side of TLS need. The key is
// in memory (A1), or a handle of a key that stays on a token (A3), which keyStorage keeps open.
class SigningCertificate {
  public:
    // Throws EeSocialException when the key does not belong to the certificate.
    SigningCertificate(Certificate certificate, EvpPkeyPtr privateKey,
                       std::vector<Certificate> chain = {},
                       std::shared_ptr<const void> keyStorage = {});

    // Throws EeSocialException naming the file when it cannot be read, and
    // "Senha do certificado inválida." when the password does not open it.
    static SigningCertificate fromPkcs12File(const std::filesystem::path& file,
                                             std::string_view password);
    static SigningCertificate fromPkcs12(std::span<const unsigned char> data,
                                         std::string_view password);
    // A PEM certificate and its PEM key (encrypted with the password, or in clear); both may be
    // the same file.
    static SigningCertificate fromPemFiles(const std::filesystem::path& certificateFile,
                                           const std::filesystem::path& keyFile,
                                           std::string_view password);

    const Certificate& certificate() const { return certificate_; }
    // The CA certificates that came with it (PKCS#12 bags), for the TLS chain.
    const std::vector<Certificate>& chain() const { return chain_; }
    // Borrowed, for OpenSSL calls.
    EVP_PKEY* privateKey() const { return privateKey_.get(); }

  private:
    Certificate certificate_;
    std::shared_ptr<const void> keyStorage_;  // outlives the key, which is destroyed first
    EvpPkeyPtr privateKey_;
    std::vector<Certificate> chain_;
};

}  // namespace esocial
