/*
 * Picks one of three origins for the signing certificate, a token, a PKCS#12 file or the store
 * folder, and caches the result until unload or configure drops it. The token path also carries
 * state between calls: a PIN typed in is kept for reloads, and a configured PIN the token refused
 * blocks further tries.
 */
#include "esocial/security/certificate_source.h"

#include "esocial/security/certificate_store.h"
#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

SigningCertificate load(const CertificateSettings& settings) {
    if (!settings.pfxFile.empty()) {
        return SigningCertificate::fromPkcs12File(settings.pfxFile, settings.password);
    }
    if (!settings.serialNumber.empty()) {
        return CertificateStore(settings.storeFolder, settings.password)
            .findBySerialNumber(settings.serialNumber);
    }
    throw EeSocialException("Certificado não informado.");
}

}  // namespace

CertificateSource::CertificateSource(CertificateSettings settings)
    : settings_(std::move(settings)) {}

void CertificateSource::configure(CertificateSettings settings) {
    // Both PIN memories belong to the old settings and go with them; unload alone keeps them.
    settings_ = std::move(settings);
    askedPin_.reset();
    refusedConfiguredPin_.reset();
    unload();
}

// Callers still holding the shared pointer keep their certificate; only the cached reference goes.
void CertificateSource::unload() { certificate_.reset(); }

std::shared_ptr<const SigningCertificate> CertificateSource::certificate(const PinPrompt& askPin) {
    if (!certificate_) {
        certificate_ = std::make_shared<const SigningCertificate>(
            settings_.token.module.empty() ? load(settings_) : fromToken(askPin));
    }
    return certificate_;
}

SigningCertificate CertificateSource::fromToken(const PinPrompt& askPin) {
    // Each refused try uses up one of the token's: a configured PIN it refused is not tried
    // again before the settings change.
    if (refusedConfiguredPin_) throw ETokenPinRefused(*refusedConfiguredPin_);
    const std::shared_ptr<Pkcs11Token> token = Pkcs11Token::open(settings_.token);
    const bool configured = !settings_.password.empty();
    if (!configured && !askedPin_) {
        // A missing prompt and a clerk who gives up end alike, in an exception, and the next call
        // may ask again.
        askedPin_ = askPin ? askPin(token->label()) : std::nullopt;
        if (!askedPin_) throw EeSocialException(pinNotGivenMessage(token->label()));
    }
    try {
        return token->signingCertificate(
            configured ? std::string_view(settings_.password) : askedPin_->view(),
            settings_.token.key);
    } catch (const ETokenPinRefused& refused) {
        if (configured) refusedConfiguredPin_ = refused.what();
        // Forgetting the typed PIN makes the next call prompt anew. Other exceptions pass by this
        // handler and leave it stored.
        askedPin_.reset();
        throw;
    }
}

}  // namespace esocial
