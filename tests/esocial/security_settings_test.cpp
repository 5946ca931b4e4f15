/*
 * Checks which pairs of cryptography and XML signature library requireSha256Signing accepts, and
 * which message it raises for the others. Each row of the table is one call, with the full text
 * expected from the exception.
 */
#include "esocial/model/security_settings.h"

#include <gtest/gtest.h>

#include "esocial/esocial_exception.h"

using namespace esocial;

namespace {

constexpr const char* cryptLibMessage =
    "Necessário DigestMethod Algorithm SHA256. use cryOpenSSL ou cryWinCrypt na propriedade "
    "SSLCryptLib.";
constexpr const char* xmlSignLibMessage =
    "Necessário DigestMethod Algorithm SHA256. use xsXmlSec ou xsLibXml2 na propriedade "
    "SSLXmlSignLib.";

TEST(Sha256Requirement, NamesTheSettingThatCannotSignWithSha256) {
    struct Case {
        TSSLCryptLib cryptLib;
        TSSLXmlSignLib xmlSignLib;
        const char* message;  // empty: the choice can sign
    };
    const Case cases[] = {
        {TSSLCryptLib::cryOpenSSL, TSSLXmlSignLib::xsXmlSec, ""},
        {TSSLCryptLib::cryWinCrypt, TSSLXmlSignLib::xsLibXml2, ""},
        {TSSLCryptLib::cryNone, TSSLXmlSignLib::xsXmlSec, cryptLibMessage},
        {TSSLCryptLib::cryCapicom, TSSLXmlSignLib::xsXmlSec, cryptLibMessage},
        // The cryptography library is checked first.
        {TSSLCryptLib::cryCapicom, TSSLXmlSignLib::xsMsXml, cryptLibMessage},
        {TSSLCryptLib::cryOpenSSL, TSSLXmlSignLib::xsNone, xmlSignLibMessage},
        {TSSLCryptLib::cryOpenSSL, TSSLXmlSignLib::xsMsXml, xmlSignLibMessage},
        {TSSLCryptLib::cryWinCrypt, TSSLXmlSignLib::xsMsXmlCapicom, xmlSignLibMessage},
    };
    for (const Case& row : cases) {
        // Stays empty when nothing is thrown, so a single comparison covers accepted and refused
        // pairs alike.
        std::string raised;
        try {
            requireSha256Signing(row.cryptLib, row.xmlSignLib);
        } catch (const EeSocialException& error) {
            raised = error.what();
        }
        // The enum values are printed as numbers to tell which row failed.
        EXPECT_EQ(raised, row.message)
            << static_cast<int>(row.cryptLib) << ", " << static_cast<int>(row.xmlSignLib);
    }
}

}  // namespace
