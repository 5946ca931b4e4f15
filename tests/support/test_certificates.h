#pragma once

#include <filesystem>
#include <string>

#include "esocial/security/openssl_handles.h"

namespace test_support {

// What a generated certificate looks like.
struct CertificateProfile {
    std::string fileStem;  // names the files of the identity
    std::string commonName;
    std::string subjectAltName;  // in OpenSSL configuration syntax; empty for none
    std::string serialNumber;    // hexadecimal
    int validFromDays = -1;      // relative to today
    int validUntilDays = 365;
    std::string extendedKeyUsage = "clientAuth,emailProtection";  // "serverAuth" for a server
};

// A generated certificate with its key, in the forms the certificate code reads.
struct TestIdentity {
    std::filesystem::path pfx;  // certificate, key and CA, under the password
    std::filesystem::path certificatePem;
    std::filesystem::path keyPem;  // in clear
    std::string serialNumber;      // as given in its profile
};

// ICP-Brasil-like A1 certificates made at test time: RSA-2048 keys, a CA made for the purpose,
// e-CNPJ subjects ("EMPRESA TESTE LTDA:12345678000190") and the CNPJ in the subject alternative
// name (otherName 2.16.76.1.3.3, as an OCTET STRING). The files live in a temporary folder that
// is removed with the object. Making keys takes a moment: share one object per test suite.
class TestCertificates {
  public:
    static constexpr const char* companyCnpj = "12345678000190";
    static constexpr const char* companyName = "EMPRESA TESTE LTDA";
    static constexpr const char* caCommonName = "AC TESTE ICP-BRASIL";

    TestCertificates() : TestCertificates(caCommonName) {}
    // A set under a CA of another name, which a verifier of the first set does not know.
    explicit TestCertificates(const std::string& authorityName);
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& caPem() const { return caPem_; }
    const std::string& password() const { return password_; }

    // Valid for a year, CNPJ in the otherName.
    const TestIdentity& company() const { return company_; }
    // The same subject, expired yesterday; its serial number has the high bit set.
    const TestIdentity& expired() const { return expired_; }
    // "OUTRA EMPRESA SA:98765432000155" without a subject alternative name.
    const TestIdentity& withoutOtherName() const { return withoutOtherName_; }

    // Another certificate under the same CA, for cases the three above do not cover.
    TestIdentity issue(const CertificateProfile& profile) const;

  private:
    std::filesystem::path folder_;
    std::string password_;
    // Leaf certificates share one key: generating RSA keys is the slow part, and no test
    // depends on the keys being different.
    esocial::EvpPkeyPtr leafKey_;
    esocial::EvpPkeyPtr caKey_;
    esocial::X509Ptr caCertificate_;
    std::filesystem::path caPem_;
    TestIdentity company_;
    TestIdentity expired_;
    TestIdentity withoutOtherName_;
};

// One set per test process, made on first use and removed when the process ends.
const TestCertificates& sharedTestCertificates();

}  // namespace test_support
