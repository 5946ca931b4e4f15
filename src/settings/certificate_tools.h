#pragma once

#include <string>
#include <vector>

#include "esocial/security/certificate.h"
#include "esocial/esocial_component.h"

namespace settings {

// The certificate buttons of the settings screen: each gives the message shown to the clerk
// about the configured certificate. Without a usable certificate they throw the component's
// error (EeSocialException).
std::string validityMessage(esocial::TeSocialComponent& component);      // "Data de Validade"
std::string serialNumberMessage(esocial::TeSocialComponent& component);  // "Num.Série"
std::string subjectMessage(esocial::TeSocialComponent& component);       // "Subject Name"
std::string cnpjMessage(esocial::TeSocialComponent& component);          // "CNPJ"
std::string issuerMessage(esocial::TeSocialComponent& component);        // "Issuer Name"

// "SHA256+RSA": the Base64 of the SHA-256 digest of the text, or, with sign, of its RSA-SHA256
// signature under the configured certificate's key.
std::string hashText(esocial::TeSocialComponent& component, const std::string& text, bool sign);

// "Leitura de X509": issuer name, company name, CNPJ, subject name and serial number of a
// public certificate given as PEM text, one per line.
std::vector<std::string> describeCertificate(const std::string& pemText);

// One row of the certificate picker.
struct CertificateChoice {
    std::string serialNumber;  // "Num.Série"
    std::string companyName;   // "Razão Social"
    std::string cnpj;          // "CNPJ"
    std::string validUntil;    // "Validade", dd/mm/yyyy
    std::string issuer;        // "Certificadora"
    std::string tokenKeyId;    // of a certificate on a token: its key's id, for "Pkcs11Chave"
};

// The certificates that carry a CNPJ: on the configured token when a PKCS#11 module is set
// (read without the PIN), else in the configured store.
std::vector<CertificateChoice> certificateChoices(const esocial::TeSocialComponent& component);

// "HTTPS sem Certificado": posts a sample SOAP request to a public HTTPS service without the
// client certificate (for that call only) and gives the answer, to tell a certificate problem
// from a network one.
inline constexpr const char* defaultHttpsTestAddress =
    "https://www.dataaccess.com/webservicesserver/NumberConversion.wso";
std::string httpsWithoutCertificate(esocial::TeSocialComponent& component,
                                    const std::string& address);

// A date as the window shows it: dd/mm/yyyy.
std::string displayDate(esocial::Certificate::Clock::time_point moment);

}  // namespace settings
