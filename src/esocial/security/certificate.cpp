/*
 * Turns certificate bytes, from PKCS#12 or PEM files, bare Base64 or DER, into owned OpenSSL
 * objects and reads names, serial number, CNPJ and validity out of them. The loaders end in the
 * Certificate constructor, which rejects a null parse result, and with a key also in the
 * SigningCertificate constructor, which rejects a missing or foreign key. PKCS#12 data passes two
 * steps in a fixed order: the password is checked against the file's MAC, then the contents are
 * parsed, with a second try once the legacy algorithms are loaded. A failed parse surfaces as
 * EeSocialException, with OpenSSL's error queue emptied behind it.
 */
#include "esocial/security/certificate.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

constexpr const char* icpBrasilCnpjOid = "2.16.76.1.3.3";

// The BIO keeps ownership of the bytes it points to, so they are copied out before the caller's
// handle frees it. An empty BIO gives an empty string.
std::string bioText(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

BioPtr memoryBio() { return BioPtr(BIO_new(BIO_s_mem())); }

// BIO_new_mem_buf does not copy: the data must outlive the returned BIO. It takes an int length
// and reads a negative one as "NUL-terminated text", hence the size check before the cast.
BioPtr readOnlyBio(std::span<const unsigned char> data) {
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw EeSocialException("Certificado grande demais.");
    }
    return BioPtr(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())));
}

std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string distinguishedName(const X509_NAME* name) {
    // RFC 2253 order and escaping, but UTF-8 left readable and ", " between the parts.
    constexpr unsigned long flags =
        (XN_FLAG_RFC2253 & ~XN_FLAG_SEP_MASK & ~ASN1_STRFLGS_ESC_MSB) | XN_FLAG_SEP_CPLUS_SPC;
    BioPtr bio = memoryBio();
    X509_NAME_print_ex(bio.get(), name, 0, flags);
    return bioText(bio.get());
}

// On success OpenSSL allocates the UTF-8 buffer, which must go back through OPENSSL_free; on
// failure the length is negative and there is nothing to free.
std::string asn1Utf8(const ASN1_STRING* value) {
    unsigned char* utf8 = nullptr;
    int length = ASN1_STRING_to_UTF8(&utf8, value);
    if (length < 0) return {};
    std::string text(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
    OPENSSL_free(utf8);
    return text;
}

std::string nameCommonName(const X509_NAME* name) {
    // Starting after index -1 includes entry 0 in the search, so the first common name in encoding
    // order is the one returned.
    int index = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (index < 0) return {};
    return asn1Utf8(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
}

// Keeps the characters a CNPJ may hold: digits, and from 2026 on upper-case letters.
std::string cnpjCharacters(std::string_view text) {
    std::string cnpj;
    for (char character : text) {
        auto byte = static_cast<unsigned char>(character);
        if (std::isdigit(byte) || std::isalpha(byte)) {
            cnpj += static_cast<char>(std::toupper(byte));
        }
    }
    return cnpj;
}

// Guards the read of the asn1_string union member in otherNameCnpj: a BOOLEAN value, for one,
// keeps an int in that place, not a string pointer.
bool holdsText(const ASN1_TYPE* value) {
    switch (value->type) {
        case V_ASN1_OCTET_STRING:
        case V_ASN1_PRINTABLESTRING:
        case V_ASN1_UTF8STRING:
        case V_ASN1_IA5STRING:
        case V_ASN1_VISIBLESTRING:
            return true;
        default:
            return false;
    }
}

// A missing extension gives null and so an empty result, which sends Certificate::cnpj to the
// common name. The first otherName with the right OID and a text value decides; later ones are not
// looked at.
std::string otherNameCnpj(const X509* certificate) {
    GeneralNamesPtr names(static_cast<GENERAL_NAMES*>(
        X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr)));
    if (!names) return {};
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        const GENERAL_NAME* name = sk_GENERAL_NAME_value(names.get(), i);
        if (name->type != GEN_OTHERNAME) continue;
        char oid[64];
        // The final 1 asks for the dotted numeric form even where OpenSSL knows a name for the
        // OID, as the comparison below is with digits.
        OBJ_obj2txt(oid, sizeof oid, name->d.otherName->type_id, 1);
        const ASN1_TYPE* value = name->d.otherName->value;
        if (std::string_view(oid) == icpBrasilCnpjOid && holdsText(value)) {
            const ASN1_STRING* text = value->value.asn1_string;
            return cnpjCharacters(
                std::string_view(reinterpret_cast<const char*>(ASN1_STRING_get0_data(text)),
                                 static_cast<std::size_t>(ASN1_STRING_length(text))));
        }
    }
    return {};
}

// ASN1_TIME_to_tm fills in UTC, and building the date with sys_days keeps it so, where mktime
// would apply the local time zone. The tm fields count years from 1900 and months from 0: 5 March
// 2026 arrives as tm_year 126, tm_mon 2, tm_mday 5.
Certificate::Clock::time_point timePoint(const ASN1_TIME* time) {
    std::tm parts{};
    if (ASN1_TIME_to_tm(time, &parts) != 1) {
        throw EeSocialException("Data de validade do certificado inválida.");
    }
    using namespace std::chrono;
    sys_days date{year{parts.tm_year + 1900} / month(static_cast<unsigned>(parts.tm_mon + 1)) /
                  day(static_cast<unsigned>(parts.tm_mday))};
    return date + hours(parts.tm_hour) + minutes(parts.tm_min) + seconds(parts.tm_sec);
}

std::vector<unsigned char> base64Decode(std::string_view text) {
    EncodeCtxPtr context(EVP_ENCODE_CTX_new());
    EVP_DecodeInit(context.get());
    // Four characters decode to at most three bytes, and the 3 extra cover a remainder: 8
    // characters reserve 9 bytes and yield at most 6. The vector is cut to the true length at the
    // end.
    std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
    int written = 0;
    int finalWritten = 0;
    // The size test stands first so that the cast to int below is not reached with a length it
    // cannot hold.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        EVP_DecodeUpdate(context.get(), bytes.data(), &written, bytesOf(text).data(),
                         static_cast<int>(text.size())) < 0 ||
        EVP_DecodeFinal(context.get(), bytes.data() + written, &finalWritten) < 0) {
        throw EeSocialException("Certificado X509 inválido.");
    }
    bytes.resize(static_cast<std::size_t>(written + finalWritten));
    return bytes;
}

std::vector<unsigned char> readCertificateFile(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) {
        throw EeSocialException("Arquivo do certificado não encontrado: " + file.string());
    }
    std::ifstream stream(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(stream)),
                                     std::istreambuf_iterator<char>());
    // A file that exists but cannot be opened has failbit set without eofbit and is caught here.
    // An empty file passes as an empty vector and is left to the parsers to refuse.
    if (!stream.good() && !stream.eof()) {
        throw EeSocialException("Não foi possível ler o arquivo do certificado: " + file.string());
    }
    return bytes;
}

// PKCS#12 files exported by older systems encrypt with RC2 or DES, which OpenSSL 3 keeps in
// its legacy provider; load it (beside the default one) the first time such a file appears.
void enableLegacyAlgorithms() {
    // Loading a provider explicitly stops OpenSSL from loading the default one by itself, so
    // "legacy" alone would take away the ordinary algorithms. If a load fails its pointer stays
    // null, and the caller notices only because its second parse fails too.
    struct Providers {
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        ~Providers() {
            if (standard) OSSL_PROVIDER_unload(standard);
            if (legacy) OSSL_PROVIDER_unload(legacy);
        }
    };
    // A function-local static, so the providers are loaded once, on the first call, and stay until
    // the program ends.
    static Providers providers;
}

// The error queue belongs to the thread, and entries left in it can be mistaken for the failure of
// a later, unrelated call such as a TLS read.
void clearOpenSslErrors() { ERR_clear_error(); }

// The password as OpenSSL wants it: NUL-terminated, or null for files saved without one.
class Pkcs12Password {
  public:
    // An empty password has two encodings in PKCS#12, an empty string and none at all, and their
    // MACs differ; both are tried before the password is refused. A file without a MAC offers
    // nothing to check against, so any password is accepted here.
    Pkcs12Password(PKCS12* pkcs12, std::string_view password) : text_(std::string(password)) {
        if (!PKCS12_mac_present(pkcs12) || PKCS12_verify_mac(pkcs12, pointer(), -1)) return;
        if (password.empty() && PKCS12_verify_mac(pkcs12, nullptr, 0)) {
            withoutPassword_ = true;
            return;
        }
        clearOpenSslErrors();
        throw EeSocialException("Senha do certificado inválida.");
    }
    const char* pointer() const { return withoutPassword_ ? nullptr : text_.view().data(); }

  private:
    SecretText text_;  // a std::string inside, hence NUL-terminated
    bool withoutPassword_ = false;
};

// A successful parse can still leave a handle null: fromPkcs12 checks the certificate, the
// SigningCertificate constructor the key.
struct Pkcs12Contents {
    X509Ptr certificate;
    EvpPkeyPtr key;
    X509StackPtr chain;
};

// The chain pointer starts as null because PKCS12_parse appends to a stack it is given and creates
// one otherwise. False leaves contents untouched, so the caller can try again with the same
// object.
bool parsePkcs12(PKCS12* pkcs12, const Pkcs12Password& password, Pkcs12Contents& contents) {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    if (PKCS12_parse(pkcs12, password.pointer(), &key, &certificate, &chain) != 1) {
        clearOpenSslErrors();
        return false;
    }
    contents = {X509Ptr(certificate), EvpPkeyPtr(key), X509StackPtr(chain)};
    return true;
}

std::vector<Certificate> certificatesOf(X509StackPtr stack) {
    std::vector<Certificate> certificates;
    while (stack && sk_X509_num(stack.get()) > 0) {
        // Popping hands the certificate's ownership from the stack to the new object, so freeing
        // the stack does not free it again. Pops come from the end and go in at the front, which
        // keeps the order: A, B, C is popped as C, B, A and stored as A, B, C.
        certificates.emplace(certificates.begin(), X509Ptr(sk_X509_pop(stack.get())));
    }
    return certificates;
}

}  // namespace

Certificate::Certificate(X509Ptr certificate) : certificate_(std::move(certificate)) {
    if (!certificate_) throw EeSocialException("Certificado X509 inválido.");
}

// Copies share one X509 object; the extra reference pays for the X509_free that each handle makes.
Certificate::Certificate(const Certificate& other) : certificate_(other.certificate_.get()) {
    X509_up_ref(certificate_.get());
}

Certificate& Certificate::operator=(const Certificate& other) {
    if (this != &other) {
        X509_up_ref(other.certificate_.get());
        certificate_.reset(other.certificate_.get());
    }
    return *this;
}

// Text without a PEM header is taken as bare Base64. In PEM text the reader skips blocks of other
// types, so a private key ahead of the certificate does no harm; only the first certificate is
// read.
Certificate Certificate::fromPem(std::string_view text) {
    if (text.find("-----BEGIN") == std::string_view::npos) return fromDer(base64Decode(text));
    BioPtr bio = readOnlyBio(bytesOf(text));
    X509Ptr certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    clearOpenSslErrors();
    return Certificate(std::move(certificate));
}

Certificate Certificate::fromDer(std::span<const unsigned char> der) {
    // d2i_X509 moves the pointer it is given past what it has read, so it gets a copy.
    const unsigned char* cursor = der.data();
    X509Ptr certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    clearOpenSslErrors();
    return Certificate(std::move(certificate));
}

std::string Certificate::subjectName() const {
    return distinguishedName(X509_get_subject_name(x509()));
}

std::string Certificate::issuerName() const {
    return distinguishedName(X509_get_issuer_name(x509()));
}

std::string Certificate::commonName() const {
    return nameCommonName(X509_get_subject_name(x509()));
}

std::string Certificate::certifyingAuthority() const {
    return nameCommonName(X509_get_issuer_name(x509()));
}

std::string Certificate::companyName() const {
    std::string name = commonName();
    // Without a colon rfind gives npos and substr keeps the whole name. The last colon counts:
    // "A:B:123" gives "A:B".
    return name.substr(0, name.rfind(':'));
}

// BN_bn2hex writes whole bytes, two digits each. Letters sort after digits in ASCII, so the test
// for '8' also covers A to F: "8F01" becomes "008F01", while "7F01" stays as it is.
std::string Certificate::serialNumber() const {
    BignumPtr number(ASN1_INTEGER_to_BN(X509_get0_serialNumber(x509()), nullptr));
    OpenSslTextPtr hex(BN_bn2hex(number.get()));
    std::string serial = hex.get();
    // Dialogs show the encoded bytes, which keep a zero byte before a high first bit.
    if (serial.size() > 1 && serial.front() >= '8') serial.insert(0, "00");
    return serial;
}

std::string Certificate::cnpj() const {
    std::string fromOtherName = otherNameCnpj(x509());
    if (!fromOtherName.empty()) return fromOtherName;
    std::string name = commonName();
    std::size_t colon = name.rfind(':');
    // Unlike companyName, a name without a colon gives nothing here, and punctuation is dropped:
    // "EMPRESA:12.345.678/0001-90" gives "12345678000190".
    return colon == std::string::npos ? std::string() : cnpjCharacters(name.substr(colon + 1));
}

Certificate::Clock::time_point Certificate::notBefore() const {
    return timePoint(X509_get0_notBefore(x509()));
}

Certificate::Clock::time_point Certificate::notAfter() const {
    return timePoint(X509_get0_notAfter(x509()));
}

// The instant of notAfter itself still counts as valid. A certificate whose notBefore lies ahead
// is not reported as expired.
bool Certificate::isExpired(Clock::time_point now) const { return now > notAfter(); }

std::vector<unsigned char> Certificate::der() const {
    // The first call only measures; the second writes and advances its cursor, which is why
    // bytes.data() is not passed directly.
    int length = i2d_X509(x509(), nullptr);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max(length, 0)));
    unsigned char* cursor = bytes.data();
    i2d_X509(x509(), &cursor);
    return bytes;
}

std::string Certificate::base64() const {
    std::vector<unsigned char> bytes = der();
    // Four characters for each group of three bytes begun, plus one for the NUL that
    // EVP_EncodeBlock appends: 10 bytes need 4 * 4 + 1 = 17, and the returned length, 16, trims
    // the NUL off.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                 static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string Certificate::pem() const {
    BioPtr bio = memoryBio();
    PEM_write_bio_X509(bio.get(), x509());
    return bioText(bio.get());
}

SigningCertificate::SigningCertificate(Certificate certificate, EvpPkeyPtr privateKey,
                                       std::vector<Certificate> chain,
                                       std::shared_ptr<const void> keyStorage)
    : certificate_(std::move(certificate)),
      keyStorage_(std::move(keyStorage)),
      privateKey_(std::move(privateKey)),
      chain_(std::move(chain)) {
    if (!privateKey_) throw EeSocialException("O certificado não contém a chave privada.");
    // Compares the public parts of the two, so no private key operation is needed.
    if (X509_check_private_key(certificate_.x509(), privateKey_.get()) != 1) {
        clearOpenSslErrors();
        throw EeSocialException("A chave privada não corresponde ao certificado.");
    }
}

SigningCertificate SigningCertificate::fromPkcs12File(const std::filesystem::path& file,
                                                      std::string_view password) {
    return fromPkcs12(readCertificateFile(file), password);
}

SigningCertificate SigningCertificate::fromPkcs12(std::span<const unsigned char> data,
                                                  std::string_view password) {
    BioPtr bio = readOnlyBio(data);
    Pkcs12Ptr pkcs12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!pkcs12) {
        clearOpenSslErrors();
        throw EeSocialException("Arquivo de certificado PKCS#12 inválido.");
    }
    // Must come before the parse: with a wrong password already refused here, a failure further
    // down is reported as an unsupported algorithm.
    Pkcs12Password checkedPassword(pkcs12.get(), password);
    Pkcs12Contents contents;
    if (!parsePkcs12(pkcs12.get(), checkedPassword, contents)) {
        enableLegacyAlgorithms();
        if (!parsePkcs12(pkcs12.get(), checkedPassword, contents)) {
            throw EeSocialException(
                "Não foi possível abrir o certificado PKCS#12: algoritmo não suportado.");
        }
    }
    if (!contents.certificate) throw EeSocialException("Arquivo de certificado sem certificado.");
    return SigningCertificate(Certificate(std::move(contents.certificate)), std::move(contents.key),
                              certificatesOf(std::move(contents.chain)));
}

SigningCertificate SigningCertificate::fromPemFiles(const std::filesystem::path& certificateFile,
                                                    const std::filesystem::path& keyFile,
                                                    std::string_view password) {
    std::vector<unsigned char> certificateText = readCertificateFile(certificateFile);
    Certificate certificate = Certificate::fromPem(std::string_view(
        reinterpret_cast<const char*>(certificateText.data()), certificateText.size()));
    std::vector<unsigned char> keyText = readCertificateFile(keyFile);
    // Only selects the error message if the key cannot be read. Both PEM forms of an encrypted key
    // carry this word, in the BEGIN line or in the Proc-Type header.
    bool encrypted = std::string_view(reinterpret_cast<const char*>(keyText.data()), keyText.size())
                         .find("ENCRYPTED") != std::string_view::npos;
    BioPtr bio = readOnlyBio(keyText);
    SecretText passwordText{std::string(password)};
    // With a password given as user data OpenSSL never prompts on the console.
    EvpPkeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr,
                                           const_cast<char*>(passwordText.view().data())));
    // The BIO reads straight from keyText, so the wipe has to wait until the key is parsed; it
    // precedes the throw so that a failed read is wiped too.
    OPENSSL_cleanse(keyText.data(), keyText.size());
    clearOpenSslErrors();
    if (!key) {
        throw EeSocialException(encrypted ? "Senha do certificado inválida."
                                          : "Chave privada não encontrada em " + keyFile.string());
    }
    // No chain is passed, so further certificates in the PEM file are not picked up.
    return SigningCertificate(std::move(certificate), std::move(key));
}

}  // namespace esocial
