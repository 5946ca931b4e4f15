/*
 * Maps each option list to its names, held in tables built on the first call and kept until the
 * program ends, so callers may hold the returned reference. A name's index is its stored number,
 * so the order of the tables is part of the settings format.
 */
#include "settings/option_lists.h"

namespace settings {

const std::vector<std::string_view>& optionNames(OptionList list) {
    static const std::vector<std::string_view> sslLib{
        "libNone", "libOpenSSL", "libCapicom", "libCapicomSoap", "libWinCrypt", "libCustom"};
    static const std::vector<std::string_view> cryptLib{"cryNone", "cryOpenSSL", "cryCapicom",
                                                        "cryWinCrypt"};
    static const std::vector<std::string_view> httpLib{"httpNone", "httpWinINet", "httpWinHttp",
                                                       "httpOpenSSL", "httpIndy"};
    static const std::vector<std::string_view> xmlSignLib{"xsNone", "xsXmlSec", "xsMsXml",
                                                          "xsMsXmlCapicom", "xsLibXml2"};
    // Inserting a name before the end renumbers those after it: a stored 5 means LT_TLSv1_2 here
    // and would then select its neighbour.
    static const std::vector<std::string_view> sslType{"LT_all",     "LT_SSLv2",   "LT_SSLv3",
                                                       "LT_TLSv1",   "LT_TLSv1_1", "LT_TLSv1_2",
                                                       "LT_TLSv1_3", "LT_SSHv2"};
    static const std::vector<std::string_view> versaoDF{
        "ve02_04_01",  "ve02_04_02",  "ve02_05_00", "veS01_00_00",
        "veS01_01_00", "veS01_02_00", "veS01_03_00"};
    static const std::vector<std::string_view> tEmpregador{
        "tePessoaJuridica",
        "teOrgaoPublico",
        "tePessoaFisica",
        "teOrgaoPublicoExecutivoFederal",
        "teOrgaoPublicoLegislativoFederal",
        "teOrgaoPublicoJudiciarioFederal",
        "teOrgaoPublicoAutonomoFederal"};
    switch (list) {
        case OptionList::SSLLib: return sslLib;
        case OptionList::CryptLib: return cryptLib;
        case OptionList::HttpLib: return httpLib;
        case OptionList::XmlSignLib: return xmlSignLib;
        case OptionList::SSLType: return sslType;
        case OptionList::VersaoDF: return versaoDF;
        case OptionList::TEmpregador: return tEmpregador;
    }
    // Reached when list holds a number outside the enumerators, as a cast can produce; a new
    // enumerator needs its own case above.
    return sslLib;
}

}  // namespace settings
