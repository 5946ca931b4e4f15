#pragma once

namespace esocial {

// The security library choices of the settings ("Certificado" section), in the order their
// lists show them; the settings file stores their positions.
enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt, libCustom };
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TSSLType {
    LT_all,
    LT_SSLv2,
    LT_SSLv3,
    LT_TLSv1,
    LT_TLSv1_1,
    LT_TLSv1_2,
    LT_TLSv1_3,
    LT_SSHv2
};

// eSocial signatures need SHA-256 digests, which only some of the configurable libraries
// offer. Throws EeSocialException naming the setting to change when the choice cannot sign.
void requireSha256Signing(TSSLCryptLib cryptLib, TSSLXmlSignLib xmlSignLib);

}  // namespace esocial
