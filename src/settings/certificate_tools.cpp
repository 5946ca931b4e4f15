/*
 * Gives the certificate buttons of the settings screen their ready text. The message functions
 * read the component's configured certificate; hashText() uses it only to sign, and the HTTPS test
 * and the PEM reading do without it. The picker goes another way: it takes the certificate
 * settings and opens the token or the store itself.
 */
#include "settings/certificate_tools.h"

#include <cstdio>
#include <memory>

#include <openssl/evp.h>

#include "esocial/security/certificate_store.h"
#include "esocial/security/pkcs11_token.h"
#include "esocial/esocial_exception.h"
#include "esocial/c_handle.h"

namespace settings {

namespace {

const esocial::Certificate& configured(esocial::TeSocialComponent& component) {
    return component.Certificate()->certificate();
}

std::string base64(const unsigned char* data, std::size_t size) {
    // Base64 takes 4 characters for each 3 bytes begun, and EVP_EncodeBlock adds a NUL that needs
    // its own place: 32 bytes take 4 * 11 + 1 = 45. The returned length leaves the NUL out, so the
    // text is then cut to 44.
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data,
                                       static_cast<int>(size));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

using DigestContext = esocial::CHandle<EVP_MD_CTX, EVP_MD_CTX_free>;

// The token's certificates when a PKCS#11 module is set, else the store's (without a key id).
std::vector<esocial::TokenCertificate> offeredCertificates(
    const esocial::TCertificadosConfeSocial& settings) {
    // The module setting alone decides: with one set, the store is not consulted even when the
    // token offers nothing.
    if (!settings.Pkcs11Modulo.empty()) {
        return esocial::Pkcs11Token::open(
                   {settings.Pkcs11Modulo, settings.Pkcs11Token, settings.Pkcs11Chave})
            ->certificates();
    }
    std::vector<esocial::TokenCertificate> offered;
    const esocial::CertificateStore store(settings.PastaRepositorio.get(), settings.Senha);
    for (auto& certificate : store.certificates()) offered.push_back({std::move(certificate), ""});
    return offered;
}

}  // namespace

std::string displayDate(esocial::Certificate::Clock::time_point moment) {
    // The day is taken in local time, so west of Greenwich a certificate that ends shortly after
    // midnight UTC shows the day before.
    const esocial::Date date =
        esocial::localDateTime(esocial::Certificate::Clock::to_time_t(moment)).date;
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

std::string validityMessage(esocial::TeSocialComponent& component) {
    return displayDate(configured(component).notAfter());
}

std::string serialNumberMessage(esocial::TeSocialComponent& component) {
    return configured(component).serialNumber();
}

std::string subjectMessage(esocial::TeSocialComponent& component) {
    const auto& certificate = configured(component);
    return certificate.subjectName() + "\n\nRazão Social: " + certificate.companyName();
}

std::string cnpjMessage(esocial::TeSocialComponent& component) {
    return configured(component).cnpj();
}

std::string issuerMessage(esocial::TeSocialComponent& component) {
    const auto& certificate = configured(component);
    return certificate.issuerName() + "\n\nCertificadora: " + certificate.certifyingAuthority();
}

std::string hashText(esocial::TeSocialComponent& component, const std::string& text, bool sign) {
    if (!sign) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
            throw esocial::EeSocialException("Falha ao calcular o resumo SHA-256.");
        }
        return base64(digest, size);
    }
    const auto certificate = component.Certificate();
    DigestContext context(EVP_MD_CTX_new());
    std::size_t size = 0;
    // The context is tested first, as the calls after it use it. The last call passes no buffer:
    // it only reports the largest signature size, and the context can still sign afterwards.
    if (!context ||
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr,
                           certificate->privateKey()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1) {
        throw esocial::EeSocialException("Falha ao assinar o texto com o certificado.");
    }
    std::vector<unsigned char> signature(size);
    // This call writes the signature and sets size to its real length, so size and not
    // signature.size() goes to base64(). A 2048-bit RSA key gives 256 bytes, or 344 characters.
    if (EVP_DigestSign(context.get(), signature.data(), &size,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1) {
        throw esocial::EeSocialException("Falha ao assinar o texto com o certificado.");
    }
    return base64(signature.data(), size);
}

std::string httpsWithoutCertificate(esocial::TeSocialComponent& component,
                                    const std::string& address) {
    static constexpr const char* sampleRequest =
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
        "<soap:Body><NumberToWords xmlns=\"http://www.dataaccess.com/webservicesserver/\">"
        "<ubiNum>2024</ubiNum></NumberToWords></soap:Body></soap:Envelope>";
    // Only the body comes back. The request asks for 2024 in words, so a reply that spells out the
    // number shows that the whole exchange worked.
    return component.PostWithoutCertificate(address, sampleRequest, "").body;
}

std::vector<std::string> describeCertificate(const std::string& pemText) {
    const auto certificate = esocial::Certificate::fromPem(pemText);
    // The lines carry no labels, so the reader tells them apart by this order alone.
    return {certificate.issuerName(), certificate.companyName(), certificate.cnpj(),
            certificate.subjectName(), certificate.serialNumber()};
}

std::vector<CertificateChoice> certificateChoices(const esocial::TeSocialComponent& component) {
    std::vector<CertificateChoice> choices;
    const auto& settings = component.Configuracoes.Certificados;
    for (const auto& [certificate, keyId] : offeredCertificates(settings)) {
        if (certificate.cnpj().empty()) continue;
        // Filled in the field order of CertificateChoice: six strings, so a swap would compile
        // unnoticed. keyId is empty for a certificate from the store.
        choices.push_back({certificate.serialNumber(), certificate.companyName(), certificate.cnpj(),
                           displayDate(certificate.notAfter()), certificate.certifyingAuthority(),
                           keyId});
    }
    return choices;
}

}  // namespace settings
