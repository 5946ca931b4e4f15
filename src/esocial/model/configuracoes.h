#pragma once

#include <string>

#include "esocial/model/security_settings.h"
#include "esocial/model/versions.h"

namespace esocial {

// Where events are sent: production (tpAmb "1") or restricted production (tpAmb "2").
enum class TAmbiente { taProducao, taHomologacao };

// A folder setting, always kept with a trailing path delimiter (or empty).
class FolderSetting {
public:
    FolderSetting() = default;
    FolderSetting(std::string folder) { set(std::move(folder)); }  // NOLINT: reads as a setting
    void set(std::string folder);
    const std::string& get() const { return folder_; }
    bool empty() const { return folder_.empty(); }

private:
    std::string folder_;
};

class TGeralConfeSocial {
public:
    TVersaoeSocial VersaoDF = TVersaoeSocial::veS01_02_00;
    TEmpregador TipoEmpregador = TEmpregador::tePessoaJuridica;
    std::string IdEmpregador;
    std::string IdTransmissor;
    std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ExibirErroSchema = true;
    bool Salvar = true;
    TSSLCryptLib SSLCryptLib = TSSLCryptLib::cryOpenSSL;
    TSSLHttpLib SSLHttpLib = TSSLHttpLib::httpOpenSSL;
    TSSLXmlSignLib SSLXmlSignLib = TSSLXmlSignLib::xsXmlSec;

    // Choosing a security library chooses the cryptography, HTTP and XML-signature libraries
    // that go with it; libNone and libCustom leave them as they are.
    TSSLLib SSLLib() const { return sslLib_; }
    void setSSLLib(TSSLLib library);

private:
    TSSLLib sslLib_ = TSSLLib::libOpenSSL;
};

class TArquivosConfeSocial {
public:
    explicit TArquivosConfeSocial(const std::string& programFolder);

    bool Salvar = true;
    bool EmissaoPatheSocial = false;
    bool SepararPorCNPJ = false;
    bool SepararPorAno = false;
    bool AdicionarLiteral = false;
    FolderSetting PathSalvar;
    FolderSetting PathSchemas;
    FolderSetting PatheSocial;
    // The table of the web-service addresses; when the file is missing the built-in one is used.
    std::string IniServicos;

    // Days are kept in monthly folders: switching days on switches months on, switching
    // months off switches days off.
    bool SepararPorMes() const { return separarPorMes_; }
    bool SepararPorDia() const { return separarPorDia_; }
    void setSepararPorMes(bool on);
    void setSepararPorDia(bool on);

private:
    bool separarPorMes_ = false;
    bool separarPorDia_ = false;
};

// The default limit of an answer's size: far above the largest answer of the services (50
// downloaded events), well below what would exhaust the memory of a workstation.
inline constexpr int defaultMaxAnswerMegabytes = 64;

struct TWebServicesConfeSocial {
    TAmbiente Ambiente = TAmbiente::taHomologacao;
    bool Visualizar = false;
    bool Salvar = false;
    bool AjustaAguardaConsultaRet = false;
    int AguardarConsultaRet = 0;  // milliseconds
    // Attempts of a post that gets no answer at all (no connection, time-out), and the wait
    // between them.
    int Tentativas = 5;
    int IntervaloTentativas = 0;  // milliseconds
    int TimeOut = 5000;           // milliseconds
    int TamanhoMaximoResposta = defaultMaxAnswerMegabytes;  // megabytes; a longer answer is refused
    std::string ProxyHost;
    std::string ProxyPort;
    std::string ProxyUser;
    std::string ProxyPass;
    TSSLType SSLType = TSSLType::LT_TLSv1_2;
    // PEM certificates trusted for the services' TLS besides the system store (the ICP-Brasil
    // chain); the server's certificate is always verified.
    std::string ArquivoCA;
};

struct TCertificadosConfeSocial {
    std::string ArquivoPFX;
    std::string Senha;
    std::string NumeroSerie;
    FolderSetting PastaRepositorio;  // the certificate store: a folder of PKCS#12 and PEM files
    // An A3 certificate: with a module, the certificate and its key come from a token through
    // PKCS#11 (token label or slot number, key id in hexadecimal or key label); Senha is the PIN.
    std::string Pkcs11Modulo;
    std::string Pkcs11Token;
    std::string Pkcs11Chave;
    // Refuse to call the services with an expired certificate, before anything is posted.
    bool VerificarValidade = true;
};

// The component's configuration, with the defaults of a freshly created component.
class TConfiguracoeseSocial {
public:
    explicit TConfiguracoeseSocial(const std::string& programFolder);

    TGeralConfeSocial Geral;
    TArquivosConfeSocial Arquivos;
    TWebServicesConfeSocial WebServices;
    TCertificadosConfeSocial Certificados;
};

}  // namespace esocial
