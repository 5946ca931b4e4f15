// libp11 builds a token's RSA key on OpenSSL's RSA interface, deprecated in OpenSSL 3 but the
// only way to reach that key object.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "esocial/security/pkcs11_token.h"

#include <openssl/err.h>
#include <openssl/rsa.h>

#include <cctype>

#include "esocial/esocial_exception.h"
#include "esocial/security/secret_text.h"

namespace esocial {

namespace {

// Codes of the PKCS#11 standard, which libp11 passes on as the reasons of its errors.
constexpr unsigned long ckrPinIncorrect = 0xA0;
constexpr unsigned long ckrPinInvalid = 0xA1;
constexpr unsigned long ckrPinLenRange = 0xA2;
constexpr unsigned long ckrPinLocked = 0xA4;

LoginRefusal refusalOf(unsigned long code) {
    switch (code) {
        case ckrPinIncorrect:
        case ckrPinInvalid:
        case ckrPinLenRange:
            return LoginRefusal::WrongPin;
        case ckrPinLocked:
            return LoginRefusal::PinLocked;
        default:
            return LoginRefusal::Other;
    }
}

// The reason the token gave for the last refusal, taken off OpenSSL's error queue.
LoginRefusal lastLoginRefusal() {
    LoginRefusal refusal = LoginRefusal::Other;
    while (const unsigned long error = ERR_get_error()) {
        if (ERR_GET_LIB(error) == ERR_get_CKR_code()) refusal = refusalOf(ERR_GET_REASON(error));
    }
    return refusal;
}

std::string hexOf(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t at = 0; at < size; ++at) {
        text += digits[bytes[at] >> 4];
        text += digits[bytes[at] & 0x0F];
    }
    return text;
}

// A key id as typed ("01", "A1:B2", "a1 b2"), lower case without separators; empty for text
// that is no id, such as a label.
std::string typedKeyId(std::string_view text) {
    std::string id;
    for (char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (std::isxdigit(byte)) {
            id += static_cast<char>(std::tolower(byte));
        } else if (character != ':' && character != ' ') {
            return {};
        }
    }
    return id;
}

bool sameLabel(const char* label, const std::string& choice) {
    return label != nullptr && choice == label;
}

bool matchesKeyChoice(const PKCS11_CERT& certificate, const PKCS11_KEY& key,
                      const std::string& choice) {
    if (choice.empty() || sameLabel(key.label, choice) || sameLabel(certificate.label, choice)) {
        return true;
    }
    const std::string id = typedKeyId(choice);
    return !id.empty() && id == hexOf(certificate.id, certificate.id_len);
}

// xmlsec (1.2, on OpenSSL 3) takes an RSA key for a private one only when it shows its private
// exponent, which a key on a token never does. A placeholder exponent passes that check and is
// never computed with: the key's RSA method, libp11's, has the token sign.
EvpPkeyPtr markedPrivate(EvpPkeyPtr key) {
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return key;
    RSA* rsa = EVP_PKEY_get1_RSA(key.get());
    BignumPtr placeholder(BN_new());
    if (rsa != nullptr && placeholder && BN_one(placeholder.get()) == 1 &&
        RSA_set0_key(rsa, nullptr, nullptr, placeholder.get()) == 1) {
        placeholder.release();  // the key's now
    }
    RSA_free(rsa);
    return key;
}

Certificate certificateOf(const PKCS11_CERT& certificate) {
    X509_up_ref(certificate.x509);
    return Certificate(X509Ptr(certificate.x509));
}

}  // namespace

std::shared_ptr<Pkcs11Token> Pkcs11Token::open(const TokenSettings& settings) {
    std::shared_ptr<Pkcs11Module> module = Pkcs11Module::load(settings.module);
    PKCS11_SLOT* slot = nullptr;
    {
        std::lock_guard lock(module->mutex());
        slot = module->findToken(settings.token);
    }
    return std::shared_ptr<Pkcs11Token>(new Pkcs11Token(std::move(module), slot));
}

Pkcs11Token::Pkcs11Token(std::shared_ptr<Pkcs11Module> module, PKCS11_SLOT* slot)
    : module_(std::move(module)),
      slot_(slot),
      label_(slot->token->label != nullptr ? slot->token->label : "") {}

bool Pkcs11Token::loggedIn() const {
    int loggedIn = 0;
    const bool known = PKCS11_is_logged_in(slot_, 0, &loggedIn) == 0;
    ERR_clear_error();
    return known && loggedIn != 0;
}

void Pkcs11Token::openSessionUnlessLoggedIn() const {
    // A new session replaces the slot's last one, whose closing would end the login.
    if (!loggedIn()) PKCS11_open_session(slot_, 0);
}

std::vector<PKCS11_CERT*> Pkcs11Token::tokenCertificates() const {
    openSessionUnlessLoggedIn();
    PKCS11_CERT* certificates = nullptr;
    unsigned int count = 0;
    std::vector<PKCS11_CERT*> found;
    if (PKCS11_enumerate_certs(slot_->token, &certificates, &count) != 0) count = 0;
    ERR_clear_error();
    for (unsigned int at = 0; at < count; ++at) {
        if (certificates[at].x509 != nullptr) found.push_back(&certificates[at]);
    }
    return found;
}

std::vector<TokenCertificate> Pkcs11Token::certificates() const {
    std::lock_guard lock(module_->mutex());
    std::vector<TokenCertificate> certificates;
    for (const PKCS11_CERT* certificate : tokenCertificates()) {
        certificates.push_back(
            {certificateOf(*certificate), hexOf(certificate->id, certificate->id_len)});
    }
    return certificates;
}

void Pkcs11Token::logIn(std::string_view pin) const {
    if (loggedIn()) return;
    PKCS11_open_session(slot_, 0);
    const TokenPinState before = pinStateOf(*slot_->token);
    // A locked PIN is not tried: the token would only refuse it again.
    if (before.locked) {
        throw ETokenPinRefused(loginRefusedMessage(label_, LoginRefusal::PinLocked, before));
    }
    const SecretText text{std::string(pin)};  // a std::string inside, hence NUL-terminated
    if (PKCS11_login(slot_, 0, text.view().data()) == 0) return;
    const LoginRefusal refusal = lastLoginRefusal();
    throw ETokenPinRefused(loginRefusedMessage(label_, refusal, module_->currentPinState(slot_)));
}

SigningCertificate Pkcs11Token::signingCertificate(std::string_view pin,
                                                   const std::string& keyChoice) {
    std::lock_guard lock(module_->mutex());
    logIn(pin);
    for (PKCS11_CERT* certificate : tokenCertificates()) {
        Certificate candidate = certificateOf(*certificate);
        if (candidate.cnpj().empty()) continue;
        PKCS11_KEY* key = PKCS11_find_key(certificate);
        if (key == nullptr || !key->isPrivate || !matchesKeyChoice(*certificate, *key, keyChoice)) {
            continue;
        }
        EvpPkeyPtr privateKey(PKCS11_get_private_key(key));
        ERR_clear_error();
        if (!privateKey) continue;
        return SigningCertificate(std::move(candidate), markedPrivate(std::move(privateKey)), {},
                                  shared_from_this());
    }
    ERR_clear_error();
    throw EeSocialException(noCnpjCertificateMessage(label_, keyChoice));
}

}  // namespace esocial
