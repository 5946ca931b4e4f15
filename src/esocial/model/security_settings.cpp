/*
 * Stops a signing setup early by comparing both library choices with the ones accepted for
 * SHA-256, throwing on the first mismatch.
 */
#include "esocial/model/security_settings.h"

#include "esocial/esocial_exception.h"

namespace esocial {

void requireSha256Signing(TSSLCryptLib cryptLib, TSSLXmlSignLib xmlSignLib) {
    if (cryptLib != TSSLCryptLib::cryOpenSSL && cryptLib != TSSLCryptLib::cryWinCrypt) {
        throw EeSocialException(
            "Necessário DigestMethod Algorithm SHA256. use cryOpenSSL ou cryWinCrypt na "
            "propriedade SSLCryptLib.");
    }
    // Checked second, so when both choices are unsuitable the message names SSLCryptLib first.
    if (xmlSignLib != TSSLXmlSignLib::xsXmlSec && xmlSignLib != TSSLXmlSignLib::xsLibXml2) {
        throw EeSocialException(
            "Necessário DigestMethod Algorithm SHA256. use xsXmlSec ou xsLibXml2 na "
            "propriedade SSLXmlSignLib.");
    }
}

}  // namespace esocial
