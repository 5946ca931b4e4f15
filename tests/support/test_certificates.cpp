/*
 * Generates X.509 certificates with OpenSSL and writes them to a temporary folder for the tests to
 * read. The constructor makes two RSA keys, then a self-signed CA, then three leaf certificates,
 * in that order, because issue() signs with the CA and writes into the folder. A profile passes
 * through newCertificate(), which fills in and signs the certificate, and then through the PKCS#12
 * and PEM writers. The OpenSSL results handed to check() become exceptions on failure. The
 * destructor deletes the folder, so paths taken from a TestIdentity are good only while the object
 * lives.
 */
#include "support/test_certificates.h"

#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <random>
#include <stdexcept>
#include "esocial/c_handle.h"

namespace test_support {

namespace {

using esocial::BignumPtr;
using esocial::BioPtr;
using esocial::EvpPkeyPtr;
using esocial::X509Ptr;

using Asn1IntegerPtr = esocial::CHandle<ASN1_INTEGER, ASN1_INTEGER_free>;
using X509ExtensionPtr =
    esocial::CHandle<X509_EXTENSION, X509_EXTENSION_free>;
using Pkcs12Ptr = esocial::Pkcs12Ptr;
using X509StackPtr = esocial::X509StackPtr;

void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate generation: ") + what);
}

// create_directory() returns false when the name already exists, so a collision with another
// process just draws a new number, up to 100 times. Other failures, such as a missing temporary
// directory, throw from create_directory() itself.
std::filesystem::path newTemporaryFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto folder = std::filesystem::temp_directory_path() /
                      ("esocial-certificados-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) return folder;
    }
    throw std::runtime_error("no temporary folder for the test certificates");
}

EvpPkeyPtr newRsaKey() {
    EvpPkeyPtr key(EVP_RSA_gen(2048));
    check(key != nullptr, "RSA key");
    return key;
}

// The first -1 lets OpenSSL measure the value up to its terminating null, the second appends the
// entry, and 0 gives it a relative name of its own. The subject therefore keeps the order of the
// calls: C, O, OU, CN.
void addNameEntry(X509_NAME* name, const char* field, const std::string& value) {
    check(X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1,
                                     0) == 1,
          field);
}

// X509_get_subject_name() returns a pointer into the certificate, so the name is edited in place
// and must not be freed here.
void setIcpBrasilSubject(X509* certificate, const std::string& commonName) {
    X509_NAME* name = X509_get_subject_name(certificate);
    addNameEntry(name, "C", "BR");
    addNameEntry(name, "O", "ICP-Brasil");
    addNameEntry(name, "OU", "Certificado PJ A1");
    addNameEntry(name, "CN", commonName);
}

// The value uses OpenSSL configuration syntax, where a leading "critical," marks the extension as
// critical. No configuration database is attached, so a value cannot refer to sections of a file.
// X509_add_ext() stores a copy, which leaves the handle to free the original.
void addExtension(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509ExtensionPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    check(extension && X509_add_ext(certificate, extension.get(), -1) == 1, value.c_str());
}

// A null issuer asks for a self-signed CA; the caller then passes the same key as subject and
// issuer key, or the signature would not match the certificate's public key.
X509Ptr newCertificate(const CertificateProfile& profile, EVP_PKEY* subjectKey, X509* issuer,
                       EVP_PKEY* issuerKey) {
    X509Ptr certificate(X509_new());
    check(certificate != nullptr, "X509_new");
    X509_set_version(certificate.get(), X509_VERSION_3);
    BIGNUM* rawSerial = nullptr;
    // BN_hex2bn() allocates the number because rawSerial is null, and returns the count of
    // hexadecimal digits read: 2 for "01", 0 for text without leading digits, which the check
    // rejects.
    check(BN_hex2bn(&rawSerial, profile.serialNumber.c_str()) > 0, "serial number");
    BignumPtr serial(rawSerial);
    Asn1IntegerPtr serialInteger(BN_to_ASN1_INTEGER(serial.get(), nullptr));
    X509_set_serialNumber(certificate.get(), serialInteger.get());
    // Offsets are counted in seconds from the present moment, not from midnight: -1 day becomes
    // -86400 and 365 days become 31536000.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 86400L * profile.validFromDays);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 86400L * profile.validUntilDays);
    setIcpBrasilSubject(certificate.get(), profile.commonName);
    // The subject must be set before this point, since a self-signed certificate copies its own
    // subject as the issuer name.
    X509* signer = issuer ? issuer : certificate.get();
    X509_set_issuer_name(certificate.get(), X509_get_subject_name(signer));
    X509_set_pubkey(certificate.get(), subjectKey);
    if (issuer == nullptr) {
        addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate.get(), signer, NID_key_usage,
                     "critical,digitalSignature,nonRepudiation,keyEncipherment");
        addExtension(certificate.get(), signer, NID_ext_key_usage, profile.extendedKeyUsage);
    }
    if (!profile.subjectAltName.empty()) {
        addExtension(certificate.get(), signer, NID_subject_alt_name, profile.subjectAltName);
    }
    // Signing comes last because the signature covers the fields and extensions set above; a later
    // change would invalidate it.
    check(X509_sign(certificate.get(), issuerKey, EVP_sha256()) > 0, "X509_sign");
    return certificate;
}

BioPtr writableFile(const std::filesystem::path& file) {
    BioPtr bio(BIO_new_file(file.string().c_str(), "wb"));
    check(bio != nullptr, "file");
    return bio;
}

void writeCertificatePem(const std::filesystem::path& file, X509* certificate) {
    // The temporary BIO lives until the end of the full expression, so the file is flushed and
    // closed before check() returns to the caller.
    check(PEM_write_bio_X509(writableFile(file).get(), certificate) == 1, "certificate PEM");
}

void writeKeyPem(const std::filesystem::path& file, EVP_PKEY* key) {
    check(PEM_write_bio_PrivateKey(writableFile(file).get(), key, nullptr, nullptr, 0, nullptr,
                                   nullptr) == 1,
          "key PEM");
}

void writePkcs12(const std::filesystem::path& file, const std::string& password, EVP_PKEY* key,
                 X509* certificate, X509* authority) {
    X509StackPtr chain(sk_X509_new_null());
    // sk_X509_push() stores the pointer without raising its count. The extra reference belongs to
    // the stack, so the caller's authority stays valid after the stack is released.
    X509_up_ref(authority);
    sk_X509_push(chain.get(), authority);
    // The zeros select OpenSSL's defaults for the encryption algorithms, iteration counts and key
    // type. The call returns null if the key does not belong to the certificate.
    Pkcs12Ptr pkcs12(PKCS12_create(password.c_str(), "certificado de teste", key, certificate,
                                   chain.get(), 0, 0, 0, 0, 0));
    check(pkcs12 && i2d_PKCS12_bio(writableFile(file).get(), pkcs12.get()) == 1, "PKCS#12");
}

std::string icpBrasilCnpjName(const std::string& cnpj) {
    return "otherName:2.16.76.1.3.3;OCTETSTRING:" + cnpj;
}

}  // namespace

TestCertificates::TestCertificates(const std::string& authorityName)
    : folder_(newTemporaryFolder()),
      password_("s3nh@-de-teste"),
      leafKey_(newRsaKey()),
      caKey_(newRsaKey()) {
    CertificateProfile authority{"ac", authorityName, "", "01", -30, 3650};
    caCertificate_ = newCertificate(authority, caKey_.get(), nullptr, caKey_.get());
    caPem_ = folder_ / "ac.pem";
    writeCertificatePem(caPem_, caCertificate_.get());

    const std::string companyCommonName = std::string(companyName) + ":" + companyCnpj;
    company_ = issue({"empresa", companyCommonName, icpBrasilCnpjName(companyCnpj),
                      "1A2B3C4D5E6F7081", -1, 365});
    // Valid from 400 days ago until one day ago. The first serial byte, C0, has its top bit set,
    // so DER puts a zero byte before it to keep the number positive: eight bytes are encoded as
    // nine.
    expired_ = issue({"vencido", companyCommonName, icpBrasilCnpjName(companyCnpj),
                      "C0FFEE0102030405", -400, -1});
    withoutOtherName_ = issue(
        {"sem-othername", "OUTRA EMPRESA SA:98765432000155", "", "2B3C4D5E6F708192", -1, 365});
}

TestCertificates::~TestCertificates() {
    // The error_code overload reports a failed deletion without throwing, as an exception leaving
    // a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// The file stem names all three files, so a second profile with the same stem overwrites the files
// of the first. Stems used by the constructor are "empresa", "vencido" and "sem-othername".
TestIdentity TestCertificates::issue(const CertificateProfile& profile) const {
    X509Ptr certificate =
        newCertificate(profile, leafKey_.get(), caCertificate_.get(), caKey_.get());
    TestIdentity identity{folder_ / (profile.fileStem + ".pfx"),
                          folder_ / (profile.fileStem + ".pem"),
                          folder_ / (profile.fileStem + ".key"), profile.serialNumber};
    writePkcs12(identity.pfx, password_, leafKey_.get(), certificate.get(), caCertificate_.get());
    writeCertificatePem(identity.certificatePem, certificate.get());
    writeKeyPem(identity.keyPem, leafKey_.get());
    return identity;
}

const TestCertificates& sharedTestCertificates() {
    // C++ initialises a local static once even when threads race for it; if the constructor
    // throws, the next call tries again.
    static const TestCertificates certificates;
    return certificates;
}

}  // namespace test_support
