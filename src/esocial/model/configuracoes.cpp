/*
 * Keeps dependent settings consistent when one of them changes: folders keep their delimiter, a
 * security library brings its companions, and daily folders imply monthly ones.
 */
#include "esocial/model/configuracoes.h"

namespace esocial {

namespace {

bool endsWithDelimiter(const std::string& folder) {
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

}  // namespace

void FolderSetting::set(std::string folder) {
    // An empty folder stays empty, because adding a delimiter would turn "unset" into the root
    // folder "/".
    if (!folder.empty() && !endsWithDelimiter(folder)) folder += '/';
    folder_ = std::move(folder);
}

void TGeralConfeSocial::setSSLLib(TSSLLib library) {
    // The choice is stored apart from the three public fields, so changing one of them later does
    // not alter what SSLLib() reports.
    sslLib_ = library;
    switch (library) {
        case TSSLLib::libOpenSSL:
            SSLCryptLib = TSSLCryptLib::cryOpenSSL;
            SSLHttpLib = TSSLHttpLib::httpOpenSSL;
            SSLXmlSignLib = TSSLXmlSignLib::xsXmlSec;
            break;
        case TSSLLib::libCapicom:
        case TSSLLib::libCapicomSoap:
            SSLCryptLib = TSSLCryptLib::cryCapicom;
            SSLHttpLib = TSSLHttpLib::httpWinINet;
            SSLXmlSignLib = TSSLXmlSignLib::xsMsXmlCapicom;
            break;
        case TSSLLib::libWinCrypt:
            SSLCryptLib = TSSLCryptLib::cryWinCrypt;
            SSLHttpLib = TSSLHttpLib::httpWinHttp;
            SSLXmlSignLib = TSSLXmlSignLib::xsLibXml2;
            break;
        case TSSLLib::libNone:
        case TSSLLib::libCustom:
            break;
    }
}

// The temporary FolderSetting supplies the delimiter before each name: "/opt/app" gives
// "/opt/app/Docs/" and "/opt/app/eSocialServicos.ini", the latter a plain string with no delimiter
// at its end.
TArquivosConfeSocial::TArquivosConfeSocial(const std::string& programFolder)
    : PathSalvar(FolderSetting(programFolder).get() + "Docs"),
      PathSchemas(FolderSetting(programFolder).get() + "Schemas"),
      IniServicos(FolderSetting(programFolder).get() + "eSocialServicos.ini") {}

void TArquivosConfeSocial::setSepararPorMes(bool on) {
    separarPorMes_ = on;
    if (!on) separarPorDia_ = false;
}

void TArquivosConfeSocial::setSepararPorDia(bool on) {
    separarPorDia_ = on;
    if (on) separarPorMes_ = true;
}

TConfiguracoeseSocial::TConfiguracoeseSocial(const std::string& programFolder)
    : Arquivos(programFolder) {}

}  // namespace esocial
