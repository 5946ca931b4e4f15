#pragma once

#include <string>

#include "esocial/model/configuracoes.h"

namespace settings {

// What the settings screen (tela_config) shows: one member per control, named after it. The
// window binds its widgets to these; LoadSettings and SaveSettings move them between the
// settings file, the company's parameters and the eSocial component.
struct SettingsScreen {
    // "Certificado"
    int cbSSLLib = 0;
    int cbCryptLib = 0;
    int cbHttpLib = 0;
    int cbXmlSignLib = 0;
    std::string edtCaminho;
    std::string edtSenha;  // shown masked
    std::string edtNumSerie;
    std::string edtRepositorio;        // the certificate store: a folder of PKCS#12 and PEM files
    std::string edtPkcs11Modulo;       // an A3 certificate: the token's PKCS#11 module file,
    std::string edtPkcs11Token;        // the token's label or slot number
    std::string edtPkcs11Chave;        // and the key's id (hexadecimal) or label
    bool cbxVerificarValidade = true;  // refuse to call the services with an expired certificate
    std::string edtCalcHash;           // text of the hash tool
    bool ckAssinar = true;

    // "Geral"
    bool cbxExibirErroSchema = true;
    std::string edtFormatoAlerta;
    int cbVersaoDF = 0;
    bool cbxRetirarAcentos = true;
    bool ckSalvar = true;
    std::string edtPathLogs;
    std::string edtPathSchemas;
    std::string edtIdEmpregador;
    std::string edtIdTransmissor;
    int cbTEmpregador = 0;
    bool consolida_empresas = false;
    int rdgOperacao = 0;  // "Inclusão", "Alteração", "Exclusão"; disabled, read by the builders
    int rgGrupo = 0;      // the send group, set from the event tab

    // "Software House": the maker of this program, as S-1000 identifies it in the 2.x layouts
    std::string edtSoftHouseCnpj;
    std::string edtSoftHouseRazao;
    std::string edtSoftHouseContato;
    std::string edtSoftHouseTelefone;
    std::string edtSoftHouseEmail;

    // "WebService"
    int rgTipoAmb = 0;  // shown, disabled: events always go to production
    bool cbxVisualizar = false;
    bool cbxSalvarSOAP = false;
    bool cbxAjustarAut = false;
    std::string edtAguardar = "0";
    std::string edtTentativas = "5";  // attempts of a call that gets no answer at all
    std::string edtIntervalo = "0";
    int seTimeOut = 5000;
    int seEsperaAposEnvio = 3000;  // ms the run waits after each per-record send
    int seTamanhoMaximoResposta = esocial::defaultMaxAnswerMegabytes;  // of an answer, in MB
    int cbSSLType = 0;
    bool cbSSLTypeEnabled = false;
    std::string edtArquivoCA;      // PEM certificates trusted for the services besides the system's
    std::string edtUrlTesteHttps;  // the public SOAP service "HTTPS sem Certificado" posts to

    // "Proxy"
    std::string edtProxyHost;
    std::string edtProxyPorta;
    std::string edtProxyUser;
    std::string edtProxySenha;  // shown masked

    // "Arquivos"
    bool cbxSalvarArqs = false;
    bool cbxPastaMensal = false;
    bool cbxAdicionaLiteral = false;
    bool cbxEmissaoPatheSocial = false;
    bool cbxSalvaPathEvento = false;
    bool cbxSepararPorCNPJ = false;
    std::string edtPatheSocial;
    std::string edtPathEvento;
    std::string edtIniServicos;  // the table of service addresses

    // "Banco": the code page of the payroll database's text that does not arrive in UTF-8
    std::string edtPaginaCodigo = "1252";

    bool operator==(const SettingsScreen&) const = default;
};

}  // namespace settings
