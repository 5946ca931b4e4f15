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
    settings_ = std::move(settings);
    unload();
}

void CertificateSource::unload() { certificate_.reset(); }

std::shared_ptr<const SigningCertificate> CertificateSource::certificate() {
    if (!certificate_) certificate_ = std::make_shared<const SigningCertificate>(load(settings_));
    return certificate_;
}

}  // namespace esocial
