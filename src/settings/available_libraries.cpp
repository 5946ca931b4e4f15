/*
 * Checks four library settings one by one, notes those that differ from what the program uses,
 * then switches to OpenSSL with a single call and words the log line. When nothing differs it
 * returns early, with the settings untouched and the text empty. The values are noted before the
 * switch, so that the line names what the settings held.
 */
#include "settings/available_libraries.h"

#include <vector>

#include "settings/option_lists.h"

namespace settings {

namespace {

using esocial::TSSLLib;

// "CryptLib=cryNone": the key and the name of the value it held.
template <typename Enum>
std::string choice(const char* key, OptionList list, Enum value) {
    // The enum value serves as the index into the names, so both must keep the same order; at()
    // throws when the list is too short.
    return std::string(key) + "=" +
           std::string(optionNames(list).at(static_cast<std::size_t>(value)));
}

bool namesAnotherPlatform(TSSLLib library) {
    return library == TSSLLib::libCapicom || library == TSSLLib::libCapicomSoap ||
           library == TSSLLib::libWinCrypt;
}

}  // namespace

std::string useAvailableLibraries(esocial::TGeralConfeSocial& geral) {
    std::vector<std::string> replaced;
    // SSLLib is tested against a list of refused values, while each of the three settings below
    // must equal one accepted value.
    if (namesAnotherPlatform(geral.SSLLib())) {
        replaced.push_back(choice("SSLLib", OptionList::SSLLib, geral.SSLLib()));
    }
    if (geral.SSLCryptLib != esocial::TSSLCryptLib::cryOpenSSL) {
        replaced.push_back(choice("CryptLib", OptionList::CryptLib, geral.SSLCryptLib));
    }
    if (geral.SSLHttpLib != esocial::TSSLHttpLib::httpOpenSSL) {
        replaced.push_back(choice("HttpLib", OptionList::HttpLib, geral.SSLHttpLib));
    }
    if (geral.SSLXmlSignLib != esocial::TSSLXmlSignLib::xsXmlSec) {
        replaced.push_back(choice("XmlSignLib", OptionList::XmlSignLib, geral.SSLXmlSignLib));
    }
    if (replaced.empty()) return {};
    geral.setSSLLib(TSSLLib::libOpenSSL);
    std::string listed;
    for (const std::string& item : replaced) listed += (listed.empty() ? "" : ", ") + item;
    return "Configurações [Certificado]: biblioteca ausente ou indisponível neste sistema (" +
           listed + "); o programa usa OpenSSL (chaves e HTTPS) e xmlsec (assinatura).";
}

}  // namespace settings
