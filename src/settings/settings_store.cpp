/*
 * Carries one set of settings between an ini file, the screen structure, the eSocial component and
 * the company's parameters. Loading works group by group: a read function fills the screen from
 * the file, then an apply function copies that group into the component, so an exception leaves
 * the earlier groups applied. Saving builds a new ini text from the screen alone. Choices from a
 * list travel as positions that are cast to and from the component's enums. Passwords are plain
 * text in the screen and the component, and protected in the file and the parameters, under a key
 * file that the settings file itself can name.
 */
#include "settings/settings_store.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "esocial/esocial_exception.h"
#include "payroll/payroll_session.h"
#include "settings/available_libraries.h"
#include "settings/certificate_tools.h"
#include "settings/ini_file.h"
#include "settings/option_lists.h"

namespace settings {

namespace {

namespace fs = std::filesystem;
using esocial::TeSocialComponent;

// Sections of the settings file.
constexpr const char* certificado = "Certificado";
constexpr const char* geral = "Geral";
constexpr const char* webService = "WebService";
constexpr const char* proxy = "Proxy";
constexpr const char* arquivos = "Arquivos";
constexpr const char* softwareHouse = "SoftwareHouse";
constexpr const char* banco = "Banco";

// Only composes the path; nothing is created or opened here. Outside Windows an empty
// XDG_CONFIG_HOME counts as unset, so with HOME=/home/u the result is
// /home/u/.config/esocial/chave-senhas.bin. With neither variable the key path falls under the
// temporary folder.
fs::path userKeyFile() {
#ifdef _WIN32
    const char* base = std::getenv("APPDATA");
    const fs::path folder = base ? fs::path(base) : fs::temp_directory_path();
#else
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const fs::path folder = config && *config ? fs::path(config)
                            : home            ? fs::path(home) / ".config"
                                              : fs::temp_directory_path();
#endif
    return folder / "esocial" / "chave-senhas.bin";
}

// Accepts the text only if all of it is one int: from_chars skips no blanks and takes no plus
// sign, so "12" and "-3" pass, while "", " 12", "+12", "12a" and a number too large for int throw.
int wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The comparison with the end is what rejects "12a": from_chars itself succeeds there with 12
    // and stops at the "a".
    if (text.empty() || error != std::errc() || stop != end) {
        throw SettingsConversionError("'" + text + "' não é um valor inteiro válido.");
    }
    return value;
}

// "Aguardar" and "Intervalo" are given in seconds below 1000 and in milliseconds from there on.
int milliseconds(const std::string& text) {
    const int value = wholeNumber(text);
    // "5" gives 5000 and "999" gives 999000, but "1000" stays 1000, which is one second.
    return value < 1000 ? value * 1000 : value;
}

// An unchecked cast: the position must already lie inside the list, which readOption ensures for
// values from the file and chooseLibrary for a clicked item. It also needs each option list to
// keep the order of its enum's values.
template <typename Enum>
Enum option(int position) {
    return static_cast<Enum>(position);
}

// The position in its list, or the name of the value ("VersaoDF=veS01_02_00"); a position
// outside the list or an unknown name counts as missing.
int readOption(const IniFile& ini, const char* section, const char* key, OptionList list) {
    // The name is tried first and must match exactly, including case. Otherwise the value is read
    // as a number: in a list of three names "2" gives 2, while "3" and "-1" give 0, so the first
    // entry of every list serves as its default.
    const auto& names = optionNames(list);
    const std::string text = ini.readString(section, key, "");
    const auto named = std::find(names.begin(), names.end(), text);
    if (!text.empty() && named != names.end()) return static_cast<int>(named - names.begin());
    const int position = ini.readInteger(section, key, 0);
    return position >= 0 && position < static_cast<int>(names.size()) ? position : 0;
}

// The inverse of option(), for showing a component value in its list or for indexing a table by an
// enum.
template <typename Enum>
int position(Enum value) {
    return static_cast<int>(value);
}

// Fills the screen only; LoadSettings copies these values to the component afterwards. Since
// reveal can throw for a password that does not open, a failure here comes before the component
// has been touched, though some screen members are already replaced.
void readCertificado(const IniFile& ini, const SecretProtector& protector,
                     const std::string& programFolder, SettingsScreen& screen) {
    screen.cbSSLLib = readOption(ini, certificado, "SSLLib", OptionList::SSLLib);
    screen.cbCryptLib = readOption(ini, certificado, "CryptLib", OptionList::CryptLib);
    screen.cbHttpLib = readOption(ini, certificado, "HttpLib", OptionList::HttpLib);
    screen.cbXmlSignLib = readOption(ini, certificado, "XmlSignLib", OptionList::XmlSignLib);
    screen.edtCaminho = ini.readString(certificado, "Caminho", "");
    screen.edtSenha = protector.reveal(ini.readString(certificado, "Senha", ""));
    screen.edtNumSerie = ini.readString(certificado, "NumSerie", "");
    // The subfolder name is appended as plain text, so this relies on FolderSetting::get() ending
    // the folder with a separator.
    screen.edtRepositorio = ini.readString(
        certificado, "Repositorio", esocial::FolderSetting(programFolder).get() + "Certificados");
    screen.edtPkcs11Modulo = ini.readString(certificado, "Pkcs11Modulo", "");
    screen.edtPkcs11Token = ini.readString(certificado, "Pkcs11Token", "");
    screen.edtPkcs11Chave = ini.readString(certificado, "Pkcs11Chave", "");
    screen.cbxVerificarValidade = ini.readBool(certificado, "VerificarValidade", true);
}

// Must run before readArquivos, which derives the default schema folder from the layout version
// read here.
void readGeral(const IniFile& ini, SettingsScreen& screen, std::string& consolidationFlag) {
    screen.cbxExibirErroSchema = ini.readBool(geral, "ExibirErroSchema", true);
    screen.edtFormatoAlerta = ini.readString(geral, "FormatoAlerta",
                                             "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    screen.cbVersaoDF = readOption(ini, geral, "VersaoDF", OptionList::VersaoDF);
    screen.ckSalvar = ini.readBool(geral, "Salvar", true);
    screen.cbxRetirarAcentos = ini.readBool(geral, "RetirarAcentos", true);
    screen.edtIdEmpregador = ini.readString(geral, "IdEmpregador", "");
    screen.edtIdTransmissor = ini.readString(geral, "IdTransmissor", "");
    screen.cbTEmpregador = readOption(ini, geral, "TipoEmpregador", OptionList::TEmpregador);
    // Only the first character counts, and only a capital S turns consolidation on: "Sim" gives
    // "S" and true, "sim" gives "s" and false. The caller receives the character itself, the
    // screen just the yes or no.
    consolidationFlag = ini.readString(geral, "Consolidar", "N").substr(0, 1);
    screen.consolida_empresas = consolidationFlag == "S";
}

void readSoftwareHouse(const IniFile& ini, SettingsScreen& screen) {
    screen.edtSoftHouseCnpj = ini.readString(softwareHouse, "CNPJ", "");
    screen.edtSoftHouseRazao = ini.readString(softwareHouse, "RazaoSocial", "");
    screen.edtSoftHouseContato = ini.readString(softwareHouse, "Contato", "");
    screen.edtSoftHouseTelefone = ini.readString(softwareHouse, "Telefone", "");
    screen.edtSoftHouseEmail = ini.readString(softwareHouse, "Email", "");
}

// Takes the screen as const, so it cannot show a library that was changed along the way;
// LoadSettings calls SyncLibraryCombos right after it for that.
void applyGeral(const SettingsScreen& screen, TeSocialComponent& component) {
    auto& configuration = component.Configuracoes.Geral;
    // The general library goes first because its setter may change the other three; assigning
    // those afterwards lets the individual choices of the file prevail.
    configuration.setSSLLib(option<esocial::TSSLLib>(screen.cbSSLLib));
    configuration.SSLCryptLib = option<esocial::TSSLCryptLib>(screen.cbCryptLib);
    configuration.SSLHttpLib = option<esocial::TSSLHttpLib>(screen.cbHttpLib);
    configuration.SSLXmlSignLib = option<esocial::TSSLXmlSignLib>(screen.cbXmlSignLib);
    // Runs once all four libraries are set, so that it judges the complete combination. A
    // non-empty result is a message for the log, not an error, and the load goes on.
    if (std::string note = useAvailableLibraries(configuration); !note.empty()) {
        component.NoteInLog(std::move(note));
    }
    configuration.ExibirErroSchema = screen.cbxExibirErroSchema;
    configuration.RetirarAcentos = screen.cbxRetirarAcentos;
    configuration.FormatoAlerta = screen.edtFormatoAlerta;
    configuration.VersaoDF = option<esocial::TVersaoeSocial>(screen.cbVersaoDF);
    configuration.Salvar = screen.ckSalvar;
    configuration.IdEmpregador = screen.edtIdEmpregador;
    configuration.IdTransmissor = screen.edtIdTransmissor;
    configuration.TipoEmpregador = option<esocial::TEmpregador>(screen.cbTEmpregador);
}

// The waits and the attempt count are taken as text without a check; applyWebService converts
// them. When that conversion throws, the screen already holds the faulty text as it stands in the
// file.
void readWebServiceAndProxy(const IniFile& ini, const SecretProtector& protector,
                            SettingsScreen& screen) {
    // The tpAmb digit: 2 is restricted production; 1, and the 0 of older files, production.
    screen.rgTipoAmb = ini.readInteger(webService, "Ambiente", 1) == 2 ? 1 : 0;
    screen.cbxVisualizar = ini.readBool(webService, "Visualizar", false);
    screen.cbxSalvarSOAP = ini.readBool(webService, "SalvarSOAP", false);
    screen.cbxAjustarAut = ini.readBool(webService, "AjustarAut", false);
    screen.edtAguardar = ini.readString(webService, "Aguardar", "0");
    screen.edtTentativas = ini.readString(webService, "Tentativas", "5");
    screen.edtIntervalo = ini.readString(webService, "Intervalo", "0");
    screen.seTimeOut = ini.readInteger(webService, "TimeOut", 5000);
    screen.seEsperaAposEnvio = ini.readInteger(webService, "EsperaAposEnvio", 3000);
    screen.seTamanhoMaximoResposta =
        ini.readInteger(webService, "TamanhoMaximoResposta", esocial::defaultMaxAnswerMegabytes);
    screen.cbSSLType = readOption(ini, webService, "SSLType", OptionList::SSLType);
    screen.edtArquivoCA = ini.readString(webService, "ArquivoCA", "");
    screen.edtUrlTesteHttps = ini.readString(webService, "UrlTesteHttps", defaultHttpsTestAddress);
    screen.edtProxyHost = ini.readString(proxy, "Host", "");
    screen.edtProxyPorta = ini.readString(proxy, "Porta", "");
    screen.edtProxyUser = ini.readString(proxy, "User", "");
    screen.edtProxySenha = protector.reveal(ini.readString(proxy, "Pass", ""));
}

// An empty edit shows the component's value; a filled one is applied.
void applyNumber(std::string& edit, int& setting, int (*convert)(const std::string&)) {
    // The edit keeps what was typed: with milliseconds as the converter, "5" stays "5" on the
    // screen while the setting becomes 5000. When the converter throws, the setting keeps its
    // former value.
    if (edit.empty()) {
        edit = std::to_string(setting);
    } else {
        setting = convert(edit);
    }
}

// The screen is not const because applyNumber fills empty edits from the component. A conversion
// that throws leaves the assignments above it in force and skips those below, the proxy and the
// SSL type among them.
void applyWebService(SettingsScreen& screen, TeSocialComponent& component) {
    auto& configuration = component.Configuracoes.WebServices;
    configuration.Ambiente =
        screen.rgTipoAmb == 1 ? esocial::TAmbiente::taHomologacao : esocial::TAmbiente::taProducao;
    configuration.Visualizar = screen.cbxVisualizar;
    configuration.Salvar = screen.cbxSalvarSOAP;
    configuration.AjustaAguardaConsultaRet = screen.cbxAjustarAut;
    applyNumber(screen.edtAguardar, configuration.AguardarConsultaRet, milliseconds);
    applyNumber(screen.edtTentativas, configuration.Tentativas, wholeNumber);
    applyNumber(screen.edtIntervalo, configuration.IntervaloTentativas, milliseconds);
    configuration.TimeOut = screen.seTimeOut;
    configuration.TamanhoMaximoResposta = screen.seTamanhoMaximoResposta;
    configuration.ProxyHost = screen.edtProxyHost;
    configuration.ProxyPort = screen.edtProxyPorta;
    configuration.ProxyUser = screen.edtProxyUser;
    configuration.ProxyPass = screen.edtProxySenha;
    configuration.SSLType = option<esocial::TSSLType>(screen.cbSSLType);
    configuration.ArquivoCA = screen.edtArquivoCA;
}

// Expects screen.cbVersaoDF to be set already. The folders for logs and schemas are read here,
// although their keys stand in the "Geral" section, because their defaults hang on the program
// folder and the layout version.
void readArquivos(const IniFile& ini, const std::string& programFolder, SettingsScreen& screen) {
    const std::string folder = esocial::FolderSetting(programFolder).get();
    const auto version = option<esocial::TVersaoeSocial>(screen.cbVersaoDF);
    screen.edtPathLogs = ini.readString(geral, "PathSalvar", folder + "Logs");
    // The default ends in the name of the chosen version, so an installation without this key
    // follows a change of VersaoDF. SaveSettings writes the path out, and from then on the saved
    // folder holds whatever the version.
    screen.edtPathSchemas = ini.readString(geral, "PathSchemas",
                                           folder + "Schemas/" + std::string(versionName(version)));
    screen.cbxSalvarArqs = ini.readBool(arquivos, "Salvar", false);
    screen.cbxPastaMensal = ini.readBool(arquivos, "PastaMensal", false);
    screen.cbxAdicionaLiteral = ini.readBool(arquivos, "AddLiteral", false);
    screen.cbxEmissaoPatheSocial = ini.readBool(arquivos, "EmissaoPatheSocial", false);
    screen.cbxSalvaPathEvento = ini.readBool(arquivos, "SalvarPathEvento", false);
    screen.cbxSepararPorCNPJ = ini.readBool(arquivos, "SepararPorCNPJ", false);
    screen.edtPatheSocial = ini.readString(arquivos, "PatheSocial", "");
    screen.edtPathEvento = ini.readString(arquivos, "PathEvento", "");
    screen.edtIniServicos = ini.readString(arquivos, "IniServicos", folder + "eSocialServicos.ini");
}

void applyArquivos(const SettingsScreen& screen, TeSocialComponent& component) {
    auto& configuration = component.Configuracoes.Arquivos;
    configuration.Salvar = screen.cbxSalvarArqs;
    configuration.setSepararPorMes(screen.cbxPastaMensal);
    configuration.AdicionarLiteral = screen.cbxAdicionaLiteral;
    configuration.EmissaoPatheSocial = screen.cbxEmissaoPatheSocial;
    configuration.SepararPorCNPJ = screen.cbxSepararPorCNPJ;
    // Holds only until the end of this function, where the same setting receives the folder of the
    // day. The logs folder itself stays available in screen.edtPathLogs.
    configuration.PathSalvar.set(screen.edtPathLogs);
    configuration.PathSchemas.set(screen.edtPathSchemas);
    configuration.PatheSocial.set(screen.edtPatheSocial);
    configuration.IniServicos = screen.edtIniServicos;
    // Sent and received files go to the eSocial folder of the day.
    configuration.PathSalvar.set(component.EventFilesFolder(esocial::localNow().date));
}

// Starts from an empty IniFile, so the result holds just the keys written here: a new setting
// needs a line in this function as well as in its read function. Options are written as positions,
// so one that was given by name in the file comes back as a number.
IniFile screenToIni(const SettingsScreen& screen, const SecretProtector& protector,
                    const std::string& keyFileSetting) {
    IniFile ini;
    ini.writeInteger(certificado, "SSLLib", screen.cbSSLLib);
    ini.writeInteger(certificado, "CryptLib", screen.cbCryptLib);
    ini.writeInteger(certificado, "HttpLib", screen.cbHttpLib);
    ini.writeInteger(certificado, "XmlSignLib", screen.cbXmlSignLib);
    ini.writeString(certificado, "Caminho", screen.edtCaminho);
    // Protected with the key file that protectorFor chose, which must be the one the next load
    // will choose, or the password will not open again.
    ini.writeString(certificado, "Senha", protector.protect(screen.edtSenha));
    ini.writeString(certificado, "NumSerie", screen.edtNumSerie);
    ini.writeString(certificado, "Repositorio", screen.edtRepositorio);
    ini.writeString(certificado, "Pkcs11Modulo", screen.edtPkcs11Modulo);
    ini.writeString(certificado, "Pkcs11Token", screen.edtPkcs11Token);
    ini.writeString(certificado, "Pkcs11Chave", screen.edtPkcs11Chave);
    ini.writeBool(certificado, "VerificarValidade", screen.cbxVerificarValidade);
    // The screen has no member for this setting, so the caller hands it over from the previous
    // file. If it were dropped, the next load would turn to the default key file for passwords
    // protected under another one.
    if (!keyFileSetting.empty()) ini.writeString(certificado, "ArquivoChave", keyFileSetting);

    ini.writeBool(geral, "AtualizarXML", screen.ckSalvar);
    ini.writeBool(geral, "ExibirErroSchema", screen.cbxExibirErroSchema);
    ini.writeString(geral, "FormatoAlerta", screen.edtFormatoAlerta);
    ini.writeInteger(geral, "VersaoDF", screen.cbVersaoDF);
    ini.writeBool(geral, "RetirarAcentos", screen.cbxRetirarAcentos);
    ini.writeBool(geral, "Salvar", screen.ckSalvar);
    ini.writeString(geral, "PathSalvar", screen.edtPathLogs);
    ini.writeString(geral, "PathSchemas", screen.edtPathSchemas);
    ini.writeString(geral, "IdEmpregador", screen.edtIdEmpregador);
    ini.writeString(geral, "IdTransmissor", screen.edtIdTransmissor);
    ini.writeInteger(geral, "TipoEmpregador", screen.cbTEmpregador);
    // Normalizes the flag: a file that said "Sim" is saved as "S", and any text not starting with
    // a capital S as "N".
    ini.writeString(geral, "Consolidar", screen.consolida_empresas ? "S" : "N");

    ini.writeString(softwareHouse, "CNPJ", screen.edtSoftHouseCnpj);
    ini.writeString(softwareHouse, "RazaoSocial", screen.edtSoftHouseRazao);
    ini.writeString(softwareHouse, "Contato", screen.edtSoftHouseContato);
    ini.writeString(softwareHouse, "Telefone", screen.edtSoftHouseTelefone);
    ini.writeString(softwareHouse, "Email", screen.edtSoftHouseEmail);

    // Maps the screen's 0 and 1 back to the file's 1 and 2, the reverse of readWebServiceAndProxy.
    // A file that held 0 is therefore saved with 1.
    ini.writeInteger(webService, "Ambiente", screen.rgTipoAmb == 1 ? 2 : 1);
    ini.writeBool(webService, "Visualizar", screen.cbxVisualizar);
    ini.writeBool(webService, "SalvarSOAP", screen.cbxSalvarSOAP);
    ini.writeBool(webService, "AjustarAut", screen.cbxAjustarAut);
    // These three are saved as the screen's text, not as the converted numbers: a wait of "5"
    // remains 5 seconds in the file, though the component works with 5000.
    ini.writeString(webService, "Aguardar", screen.edtAguardar);
    ini.writeString(webService, "Tentativas", screen.edtTentativas);
    ini.writeString(webService, "Intervalo", screen.edtIntervalo);
    ini.writeInteger(webService, "TimeOut", screen.seTimeOut);
    ini.writeInteger(webService, "EsperaAposEnvio", screen.seEsperaAposEnvio);
    ini.writeInteger(webService, "TamanhoMaximoResposta", screen.seTamanhoMaximoResposta);
    ini.writeInteger(webService, "SSLType", screen.cbSSLType);
    ini.writeString(webService, "ArquivoCA", screen.edtArquivoCA);
    ini.writeString(webService, "UrlTesteHttps", screen.edtUrlTesteHttps);

    ini.writeString(proxy, "Host", screen.edtProxyHost);
    ini.writeString(proxy, "Porta", screen.edtProxyPorta);
    ini.writeString(proxy, "User", screen.edtProxyUser);
    ini.writeString(proxy, "Pass", protector.protect(screen.edtProxySenha));

    ini.writeBool(arquivos, "Salvar", screen.cbxSalvarArqs);
    ini.writeBool(arquivos, "PastaMensal", screen.cbxPastaMensal);
    ini.writeBool(arquivos, "AddLiteral", screen.cbxAdicionaLiteral);
    ini.writeBool(arquivos, "EmissaoPatheSocial", screen.cbxEmissaoPatheSocial);
    ini.writeBool(arquivos, "SalvarPathEvento", screen.cbxSalvaPathEvento);
    ini.writeBool(arquivos, "SepararPorCNPJ", screen.cbxSepararPorCNPJ);
    ini.writeString(arquivos, "PatheSocial", screen.edtPatheSocial);
    ini.writeString(arquivos, "PathEvento", screen.edtPathEvento);
    ini.writeString(arquivos, "IniServicos", screen.edtIniServicos);

    ini.writeString(banco, "PaginaCodigo", screen.edtPaginaCodigo);
    return ini;
}

}  // namespace

// The given folder decides only where the settings file lies. The key file stays in the user's
// profile, so two users of one settings file have different default keys unless "ArquivoChave"
// names a common one.
SettingsLocation SettingsLocation::inFolder(const std::string& folder,
                                            const std::string& programFolder) {
    return {fs::path(folder) / "esocial.ini", userKeyFile(), programFolder};
}

std::string SettingsLocation::settingsFolder(const std::string& programFolder) {
    // A variable that is set but empty counts as not set.
    const char* configured = std::getenv("ESOCIAL_CONFIG_DIR");
    return configured && *configured ? configured : programFolder;
}

SettingsStore::SettingsStore(SettingsLocation location) : location_(std::move(location)) {}

namespace {

// The key file may be moved by the settings (to share one key between workstations).
SecretProtector protectorFor(const IniFile& ini, const fs::path& defaultKeyFile) {
    const std::string configured = ini.readString(certificado, "ArquivoChave", "");
    return SecretProtector(configured.empty() ? defaultKeyFile : fs::path(configured));
}

// The values are matched to the fields by position, and nearly all are plain strings, so two
// exchanged lines would still compile and store values under the wrong parameter. The order must
// agree with payroll::CompanyParameters; showCompanyParameters shows which field belongs to which
// control.
payroll::CompanyParameters parametersOf(const SettingsScreen& screen,
                                        const SecretProtector& protector) {
    return {screen.edtIdEmpregador,
            screen.edtIdTransmissor,
            screen.edtNumSerie,
            screen.edtCalcHash,
            protector.protect(screen.edtSenha),
            screen.edtPatheSocial,
            screen.edtPathEvento};
}

}  // namespace

// The order of the steps matters: the protector needs the loaded file, each group is read before
// it is applied, and the folders come after the version. A certificate password that does not open
// stops the load before the component changes; a proxy password that does not open stops it with
// the certificate and general groups already applied.
void SettingsStore::LoadSettings(SettingsScreen& screen, TeSocialComponent& component,
                                 std::string& consolidationFlag) const {
    const IniFile ini = IniFile::load(location_.settingsFile);
    const SecretProtector protector = protectorFor(ini, location_.keyFile);
    readCertificado(ini, protector, location_.programFolder, screen);
    auto& certificates = component.Configuracoes.Certificados;
    certificates.ArquivoPFX = screen.edtCaminho;
    certificates.Senha = screen.edtSenha;
    certificates.NumeroSerie = screen.edtNumSerie;
    certificates.PastaRepositorio.set(screen.edtRepositorio);
    certificates.Pkcs11Modulo = screen.edtPkcs11Modulo;
    certificates.Pkcs11Token = screen.edtPkcs11Token;
    certificates.Pkcs11Chave = screen.edtPkcs11Chave;
    certificates.VerificarValidade = screen.cbxVerificarValidade;

    readGeral(ini, screen, consolidationFlag);
    readSoftwareHouse(ini, screen);
    // Drops the certificate loaded under the former settings before the libraries are changed, so
    // that it does not remain in use beside the new file, store or serial number.
    component.UnloadCertificate();
    applyGeral(screen, component);
    // Brings the lists on the screen in line with the libraries the component ended up with, which
    // may differ from those the file asked for.
    SyncLibraryCombos(screen, component);

    readWebServiceAndProxy(ini, protector, screen);
    applyWebService(screen, component);

    readArquivos(ini, location_.programFolder, screen);
    applyArquivos(screen, component);

    // Read last, so an unknown code page leaves the rest of the load applied.
    screen.edtPaginaCodigo = ini.readString(banco, "PaginaCodigo", "1252");
    // Called for its check alone; the result is discarded, and an unknown page throws.
    databaseCodePage(screen);
}

payroll::CodePage SettingsStore::databaseCodePage(const SettingsScreen& screen) {
    const auto codePage = payroll::codePageNamed(screen.edtPaginaCodigo);
    if (!codePage) {
        throw SettingsConversionError("Página de código do banco desconhecida: '" +
                                      screen.edtPaginaCodigo + "' (use 1252, 850 ou 65001).");
    }
    return *codePage;
}

// A null session means that only the file is written, and companyCode is then not used.
void SettingsStore::SaveSettings(const SettingsScreen& screen, payroll::PayrollSession* session,
                                 const std::string& companyCode) const {
    // The former file is read for its key file setting alone, which both protects the passwords
    // and is carried into the new file. All other values come from the screen.
    const IniFile previous = IniFile::load(location_.settingsFile);
    const SecretProtector protector = protectorFor(previous, location_.keyFile);
    screenToIni(screen, protector, previous.readString(certificado, "ArquivoChave", ""))
        .save(location_.settingsFile);
    if (session != nullptr) {
        // The file is already saved at this point, so an exception from the database leaves the
        // new settings in the file and the company's parameters as they were.
        payroll::saveCompanyParameters(*session, companyCode, parametersOf(screen, protector));
    }
}

// Changes one key in the loaded settings and saves them again, unlike SaveSettings, which builds
// the text anew. Neither the screen nor the component learns of the new password.
void SettingsStore::StoreCertificatePassword(std::string_view password) const {
    IniFile ini = IniFile::load(location_.settingsFile);
    ini.writeString(certificado, "Senha", protectorFor(ini, location_.keyFile).protect(password));
    ini.save(location_.settingsFile);
}

// Reads the settings file just to find the key; the values, including the password to protect, are
// those on the screen, saved or not.
payroll::CompanyParameters SettingsStore::companyParameters(const SettingsScreen& screen) const {
    return parametersOf(screen,
                        protectorFor(IniFile::load(location_.settingsFile), location_.keyFile));
}

// Changes the screen only, so the component keeps its former values. The password must have been
// protected under the key that this settings file selects; otherwise reveal throws, with the four
// members above it already replaced and the two folders not.
void SettingsStore::showCompanyParameters(const payroll::CompanyParameters& parameters,
                                          SettingsScreen& screen) const {
    const IniFile ini = IniFile::load(location_.settingsFile);
    screen.edtIdEmpregador = parameters.employerId;
    screen.edtIdTransmissor = parameters.transmitterId;
    screen.edtNumSerie = parameters.certificateSerial;
    screen.edtCalcHash = parameters.hashText;
    screen.edtSenha = protectorFor(ini, location_.keyFile).reveal(parameters.certificatePassword);
    screen.edtPatheSocial = parameters.esocialFolder;
    screen.edtPathEvento = parameters.eventFolder;
}

void SettingsStore::SyncLibraryCombos(SettingsScreen& screen, const TeSocialComponent& component) {
    const auto& configuration = component.Configuracoes.Geral;
    screen.cbSSLLib = position(configuration.SSLLib());
    screen.cbCryptLib = position(configuration.SSLCryptLib);
    screen.cbHttpLib = position(configuration.SSLHttpLib);
    screen.cbXmlSignLib = position(configuration.SSLXmlSignLib);
    // The SSL type can be chosen only with the WinHttp or OpenSSL HTTP library; for the others the
    // list is disabled, but the chosen type is kept.
    screen.cbSSLTypeEnabled = configuration.SSLHttpLib == esocial::TSSLHttpLib::httpWinHttp ||
                              configuration.SSLHttpLib == esocial::TSSLHttpLib::httpOpenSSL;
}

// The component is changed first and the screen is then redrawn from it, so the lists show its
// state and not the click itself.
void SettingsStore::chooseLibrary(SettingsScreen& screen, TeSocialComponent& component,
                                  LibraryList list, int item) {
    // Indexed by the LibraryList value, so both must keep the same order: HttpLib is 2 and finds
    // OptionList::HttpLib.
    static constexpr OptionList lists[] = {OptionList::SSLLib, OptionList::CryptLib,
                                           OptionList::HttpLib, OptionList::XmlSignLib};
    auto& configuration = component.Configuracoes.Geral;
    // An item outside the list, such as the -1 of a combo box without a selection, changes nothing
    // in the component.
    if (item >= 0 && item < static_cast<int>(optionNames(lists[position(list)]).size())) {
        switch (list) {
            case LibraryList::SSLLib:
                configuration.setSSLLib(option<esocial::TSSLLib>(item));
                break;
            case LibraryList::CryptLib:
                configuration.SSLCryptLib = option<esocial::TSSLCryptLib>(item);
                break;
            case LibraryList::HttpLib:
                configuration.SSLHttpLib = option<esocial::TSSLHttpLib>(item);
                break;
            case LibraryList::XmlSignLib:
                configuration.SSLXmlSignLib = option<esocial::TSSLXmlSignLib>(item);
                break;
        }
    }
    // Runs for an invalid item too, which puts the list back on the component's current choice.
    // After a new general library it also shows the other three as the setter left them, and after
    // a new HTTP library it updates whether the SSL type can be chosen.
    SyncLibraryCombos(screen, component);
}

}  // namespace settings
