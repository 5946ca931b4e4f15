/*
 * Checks how the settings file, the settings screen and the component are kept in agreement.
 * Loading reads the file into the screen and the component, converting units, option names, paths
 * and protected passwords on the way; saving writes the screen back to the file. The fixture keeps
 * one store, screen and component for the whole test, so a second load works on top of the state
 * left by the first. Several tests depend on the order inside a load, since an error part way
 * through leaves some settings applied and others not.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "esocial/model/security_settings.h"
#include "settings/ini_file.h"

namespace fs = std::filesystem;
using esocial::TeSocialComponent;
using settings::SettingsScreen;
using settings::SettingsStore;

namespace {

class SettingsStoreTest : public testing::Test {
  protected:
    // The store and the component get the same program folder, so default paths agree between
    // them. The test name is part of the folder name, which keeps the key and settings files of
    // different tests apart.
    SettingsStoreTest()
        : folder_(fs::temp_directory_path() /
                  ("esocial-settings-" +
                   std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name())),
          store_({folder_ / "esocial.ini", folder_ / "chave.bin", (folder_ / "programa").string()}),
          component_((folder_ / "programa").string()) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    ~SettingsStoreTest() override { fs::remove_all(folder_); }

    // Replaces the whole file, so each case starts with just the keys it names.
    void writeSettings(const std::string& text) { std::ofstream(folder_ / "esocial.ini") << text; }

    std::string settingsText() const {
        std::ifstream file(folder_ / "esocial.ini");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Fills three targets at once. None of them is reset first, so a value seen after a second
    // load may have been left by the first unless the load sets it again.
    void load() { store_.LoadSettings(screen_, component_, consolidation_); }

    // Must stay first among the members: the store and the component are both constructed from
    // paths below it.
    fs::path folder_;
    SettingsStore store_;
    TeSocialComponent component_;
    SettingsScreen screen_;
    std::string consolidation_ = "N";
};

TEST_F(SettingsStoreTest, WithoutASettingsFileTheDefaultsApply) {
    load();
    const std::string programa = (folder_ / "programa").string() + "/";
    EXPECT_EQ(component_.Configuracoes.Geral.VersaoDF, esocial::TVersaoeSocial::ve02_04_01);
    // The screen shows the folder without a closing slash, while the component returns the same
    // path with one. The version chosen by default also names the schema folder.
    EXPECT_EQ(screen_.edtPathSchemas, programa + "Schemas/ve02_04_01");
    EXPECT_EQ(component_.Configuracoes.Arquivos.PathSchemas.get(),
              programa + "Schemas/ve02_04_01/");
    EXPECT_EQ(screen_.edtPathLogs, programa + "Logs");
    EXPECT_EQ(component_.Configuracoes.Certificados.PastaRepositorio.get(),
              programa + "Certificados/");
    // With nothing configured, saved files go to the log folder.
    EXPECT_EQ(component_.Configuracoes.Arquivos.PathSalvar.get(), programa + "Logs/");
    EXPECT_TRUE(component_.Configuracoes.Geral.ExibirErroSchema);
    EXPECT_EQ(component_.Configuracoes.Geral.FormatoAlerta,
              "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    EXPECT_EQ(component_.Configuracoes.WebServices.TimeOut, 5000);
    EXPECT_EQ(component_.Configuracoes.WebServices.Tentativas, 5);
    EXPECT_EQ(consolidation_, "N");
}

TEST_F(SettingsStoreTest, WaitsBelow1000AreSecondsAndTheRestMilliseconds) {
    // A value below 1000 is multiplied by 1000 and others are taken as they are: "5" gives 5000,
    // "999" gives 999000 and "1500" stays 1500. The cases 999 and 1500 lie on either side of the
    // limit.
    const struct {
        const char* aguardar;
        int milliseconds;
    } cases[] = {{"5", 5000}, {"1500", 1500}, {"999", 999000}, {"0", 0}};
    for (const auto& expected : cases) {
        // Both keys get the same text, so each case checks the rule for the wait and for the
        // interval.
        writeSettings(std::string("[WebService]\nAguardar=") + expected.aguardar +
                      "\nIntervalo=" + expected.aguardar + "\n");
        load();
        EXPECT_EQ(component_.Configuracoes.WebServices.AguardarConsultaRet, expected.milliseconds);
        EXPECT_EQ(component_.Configuracoes.WebServices.IntervaloTentativas, expected.milliseconds);
    }
}

TEST_F(SettingsStoreTest, AnEmptyCountShowsTheComponentsValue) {
    writeSettings("[WebService]\nTentativas=\nAguardar=\n");
    // Set before the load, because an empty Tentativas must show and keep what the component
    // already holds. An empty Aguardar is handled differently and shows "0".
    component_.Configuracoes.WebServices.Tentativas = 7;
    load();
    EXPECT_EQ(screen_.edtTentativas, "7");
    EXPECT_EQ(screen_.edtAguardar, "0");
    EXPECT_EQ(component_.Configuracoes.WebServices.Tentativas, 7);
}

TEST_F(SettingsStoreTest, ANonNumericWaitStopsTheRestOfTheLoad) {
    // The wait is converted before the [Arquivos] section is applied, so the exception leaves
    // SepararPorCNPJ at false. Moving that conversion later in the load would break this check.
    writeSettings("[WebService]\nAguardar=abc\n[Arquivos]\nSepararPorCNPJ=1\n");
    EXPECT_THROW(load(), settings::SettingsConversionError);
    EXPECT_FALSE(component_.Configuracoes.Arquivos.SepararPorCNPJ);
}

TEST_F(SettingsStoreTest, TheDatabaseCodePageIsWindows1252UnlessNamedAndAnUnknownOneIsRefused) {
    load();
    EXPECT_EQ(SettingsStore::databaseCodePage(screen_), payroll::CodePage::Windows1252);

    writeSettings("[Arquivos]\nSepararPorCNPJ=1\n[Banco]\nPaginaCodigo=utf-8\n");
    load();
    EXPECT_EQ(SettingsStore::databaseCodePage(screen_), payroll::CodePage::Utf8);

    writeSettings("[Arquivos]\nSepararPorCNPJ=1\n[Banco]\nPaginaCodigo=1250\n");
    // The previous load set this to true. Resetting it means that a true value at the end can only
    // come from the load that threw.
    component_.Configuracoes.Arquivos.SepararPorCNPJ = false;
    // The exception is caught by hand because its text is compared too: it must quote the value
    // found in the file and name the accepted ones.
    try {
        load();
        ADD_FAILURE() << "an unknown code page was taken";
    } catch (const settings::SettingsConversionError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Página de código do banco desconhecida: '1250' (use 1252, 850 ou 65001).");
    }
    // Read last: the rest of the load is applied.
    EXPECT_TRUE(component_.Configuracoes.Arquivos.SepararPorCNPJ);
}

TEST_F(SettingsStoreTest, ConsolidationTakesTheFirstCharacter) {
    // Of a longer value just the first character is kept, so "XYZ" becomes "X". That does not tick
    // the box, whereas "S" does.
    writeSettings("[Geral]\nConsolidar=XYZ\n");
    load();
    EXPECT_EQ(consolidation_, "X");
    EXPECT_FALSE(screen_.consolida_empresas);

    writeSettings("[Geral]\nConsolidar=S\n");
    load();
    EXPECT_EQ(consolidation_, "S");
    EXPECT_TRUE(screen_.consolida_empresas);
}

TEST_F(SettingsStoreTest, TheEnvironmentIsTheTpAmbDigitAndOlderFilesStayInProduction) {
    using esocial::TAmbiente;
    // The digit in the file is the box position plus one: position 0 is saved as 1 and position 1
    // as 2. A missing key and the digit 0 both load as production.
    const struct {
        const char* settings;
        TAmbiente environment;
        int shown;  // the environment box: 0 production, 1 restricted production
    } cases[] = {
        {"[Geral]\nVersaoDF=5\n", TAmbiente::taProducao, 0},
        {"[WebService]\nAmbiente=0\n", TAmbiente::taProducao, 0},
        {"[WebService]\nAmbiente=1\n", TAmbiente::taProducao, 0},
        {"[WebService]\nAmbiente=2\n", TAmbiente::taHomologacao, 1},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.settings);
        writeSettings(expected.settings);
        load();
        EXPECT_EQ(component_.Configuracoes.WebServices.Ambiente, expected.environment);
        // The box is checked before saving because the save below takes the environment from the
        // screen, not from the component.
        EXPECT_EQ(screen_.rgTipoAmb, expected.shown);
        // Saved, the file holds the digit.
        store_.SaveSettings(screen_, nullptr, "001");
        // The first two cases had no digit or a 0, and after saving they hold Ambiente=1: a save
        // writes the environment out explicitly.
        EXPECT_NE(settingsText().find(expected.shown == 1 ? "Ambiente=2" : "Ambiente=1"),
                  std::string::npos)
            << settingsText();
    }
}

TEST_F(SettingsStoreTest, EveryKeyComesBackAsSavedAndPasswordsNeverInClear) {
    // The screen is filled directly, without a load, so what is saved comes from these assignments
    // and the screen's own defaults.
    screen_.cbSSLLib = 1;
    screen_.cbCryptLib = 1;
    screen_.cbHttpLib = 3;
    screen_.cbXmlSignLib = 1;
    screen_.edtCaminho = "/certificados/empresa.pfx";
    screen_.edtSenha = "senha-do-certificado";
    screen_.edtNumSerie = "0A1B2C";
    screen_.edtRepositorio = (folder_ / "repositorio").string();
    screen_.cbxVerificarValidade = false;
    screen_.edtPkcs11Modulo = "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so";
    screen_.edtPkcs11Token = "CARTAO EMPRESA";
    screen_.edtPkcs11Chave = "a1b2";
    screen_.cbxExibirErroSchema = false;
    screen_.edtFormatoAlerta = "%TAG%: %MSG%";
    screen_.cbVersaoDF = 5;
    screen_.cbxRetirarAcentos = false;
    screen_.ckSalvar = false;
    screen_.edtPathLogs = (folder_ / "logs").string();
    screen_.edtPathSchemas = (folder_ / "schemas").string();
    screen_.edtIdEmpregador = "12345678000190";
    screen_.edtIdTransmissor = "98765432000155";
    screen_.cbTEmpregador = 2;
    screen_.consolida_empresas = true;
    screen_.edtSoftHouseCnpj = "11222333000181";
    screen_.edtSoftHouseRazao = "SISTEMAS DE FOLHA LTDA";
    screen_.edtSoftHouseContato = "SUPORTE";
    screen_.edtSoftHouseTelefone = "1133334444";
    screen_.edtSoftHouseEmail = "suporte@example.com";
    screen_.rgTipoAmb = 1;
    screen_.cbxVisualizar = true;
    screen_.cbxSalvarSOAP = true;
    screen_.cbxAjustarAut = true;
    // Entered as seconds, this reaches the component as 10000, while the interval of "2000" below
    // is already in milliseconds and stays 2000. The screen gets back the text as entered in both
    // cases.
    screen_.edtAguardar = "10";
    screen_.edtTentativas = "3";
    screen_.edtIntervalo = "2000";
    screen_.seTimeOut = 30000;
    screen_.seTamanhoMaximoResposta = 8;
    screen_.cbSSLType = 5;
    screen_.edtProxyHost = "proxy.local";
    screen_.edtProxyPorta = "3128";
    screen_.edtProxyUser = "rh";
    screen_.edtProxySenha = "senha-do-proxy";
    screen_.cbxSalvarArqs = true;
    screen_.cbxPastaMensal = true;
    screen_.cbxAdicionaLiteral = true;
    screen_.cbxEmissaoPatheSocial = true;
    screen_.cbxSalvaPathEvento = true;
    screen_.cbxSepararPorCNPJ = true;
    screen_.edtPatheSocial = (folder_ / "esocial").string();
    screen_.edtPathEvento = (folder_ / "eventos").string();
    screen_.edtPaginaCodigo = "850";
    store_.SaveSettings(screen_, nullptr, "001");

    const std::string text = settingsText();
    // Both passwords begin with "senha-do", so one search shows that neither is in the file as
    // plain text.
    EXPECT_EQ(text.find("senha-do"), std::string::npos) << text;
    // This key is written although no field of that name is set on the screen above.
    EXPECT_NE(text.find("AtualizarXML=0"), std::string::npos);
    // Sections must come out in a fixed order, which these two comparisons sample.
    EXPECT_LT(text.find("[Certificado]"), text.find("[Geral]"));
    EXPECT_LT(text.find("[WebService]"), text.find("[Proxy]"));

    // A new screen is loaded, so a match with the saved one has to come through the file and not
    // from values still in memory.
    SettingsScreen loaded;
    store_.LoadSettings(loaded, component_, consolidation_);
    settings::SettingsScreen expected = screen_;
    EXPECT_EQ(loaded.edtSenha, expected.edtSenha);
    EXPECT_EQ(loaded.edtProxySenha, expected.edtProxySenha);
    EXPECT_EQ(loaded.edtFormatoAlerta, expected.edtFormatoAlerta);
    EXPECT_EQ(loaded.edtRepositorio, expected.edtRepositorio);
    EXPECT_EQ(loaded.edtPkcs11Modulo, expected.edtPkcs11Modulo);
    EXPECT_EQ(loaded.edtPkcs11Token, expected.edtPkcs11Token);
    EXPECT_EQ(loaded.edtPkcs11Chave, expected.edtPkcs11Chave);
    EXPECT_EQ(loaded.cbVersaoDF, expected.cbVersaoDF);
    EXPECT_EQ(loaded.cbTEmpregador, expected.cbTEmpregador);
    EXPECT_EQ(loaded.edtAguardar, expected.edtAguardar);
    EXPECT_EQ(loaded.edtIntervalo, expected.edtIntervalo);
    EXPECT_EQ(loaded.seTimeOut, expected.seTimeOut);
    EXPECT_EQ(loaded.seTamanhoMaximoResposta, expected.seTamanhoMaximoResposta);
    EXPECT_EQ(loaded.cbSSLType, expected.cbSSLType);
    EXPECT_EQ(loaded.edtPatheSocial, expected.edtPatheSocial);
    EXPECT_EQ(loaded.edtPathEvento, expected.edtPathEvento);
    EXPECT_EQ(loaded.cbxSalvaPathEvento, expected.cbxSalvaPathEvento);
    EXPECT_EQ(loaded.edtSoftHouseCnpj, expected.edtSoftHouseCnpj);
    EXPECT_EQ(loaded.edtSoftHouseRazao, expected.edtSoftHouseRazao);
    EXPECT_EQ(loaded.edtSoftHouseContato, expected.edtSoftHouseContato);
    EXPECT_EQ(loaded.edtSoftHouseTelefone, expected.edtSoftHouseTelefone);
    EXPECT_EQ(loaded.edtSoftHouseEmail, expected.edtSoftHouseEmail);
    // The text "850" is interpreted when the code page is asked for, not stored on the screen as
    // an enum.
    EXPECT_EQ(SettingsStore::databaseCodePage(loaded), payroll::CodePage::Dos850);
    EXPECT_TRUE(loaded.consolida_empresas);
    EXPECT_EQ(consolidation_, "S");

    // From here on the component is checked, where box positions have become enum values: version
    // 5 is veS01_02_00, employer type 2 is tePessoaFisica and SSL type 5 is LT_TLSv1_2.
    const auto& configuration = component_.Configuracoes;
    EXPECT_EQ(configuration.Certificados.Senha, "senha-do-certificado");
    EXPECT_FALSE(configuration.Certificados.VerificarValidade);
    EXPECT_EQ(configuration.Certificados.Pkcs11Modulo,
              "/usr/lib/x86_64-linux-gnu/opensc-pkcs11.so");
    EXPECT_EQ(configuration.Certificados.Pkcs11Token, "CARTAO EMPRESA");
    EXPECT_EQ(configuration.Certificados.Pkcs11Chave, "a1b2");
    EXPECT_EQ(configuration.Certificados.PastaRepositorio.get(),
              (folder_ / "repositorio").string() + "/");
    EXPECT_EQ(configuration.Geral.VersaoDF, esocial::TVersaoeSocial::veS01_02_00);
    EXPECT_EQ(configuration.Geral.TipoEmpregador, esocial::TEmpregador::tePessoaFisica);
    EXPECT_EQ(configuration.WebServices.AguardarConsultaRet, 10000);
    EXPECT_EQ(configuration.WebServices.IntervaloTentativas, 2000);
    EXPECT_EQ(configuration.WebServices.Tentativas, 3);
    EXPECT_EQ(configuration.WebServices.TamanhoMaximoResposta, 8);
    EXPECT_EQ(configuration.WebServices.ProxyPass, "senha-do-proxy");
    EXPECT_EQ(configuration.WebServices.SSLType, esocial::TSSLType::LT_TLSv1_2);
    EXPECT_TRUE(configuration.Arquivos.SepararPorCNPJ);
    EXPECT_TRUE(configuration.Arquivos.AdicionarLiteral);
    EXPECT_EQ(configuration.Arquivos.PathSchemas.get(), (folder_ / "schemas").string() + "/");
    // Files are saved in the eSocial folder of the day: CNPJ, month and literal levels.
    EXPECT_TRUE(configuration.Arquivos.PathSalvar.get().starts_with(
        (folder_ / "esocial" / "12345678000190").string() + "/"));
    // The levels between the CNPJ and the last folder depend on the current date, so just the
    // start and the end of the path are compared.
    EXPECT_TRUE(configuration.Arquivos.PathSalvar.get().ends_with("/eSocial/"));
}

TEST_F(SettingsStoreTest, OptionsAreReadByPositionOrByName) {
    // Each case names the box to inspect through a pointer to member, so one loop can cover
    // different fields of the screen.
    const struct {
        const char* settings;
        int SettingsScreen::*control;
        int position;
    } cases[] = {
        {"[Geral]\nVersaoDF=veS01_02_00\n", &SettingsScreen::cbVersaoDF, 5},
        {"[Geral]\nVersaoDF=6\n", &SettingsScreen::cbVersaoDF, 6},
        {"[Geral]\nVersaoDF=veS09_00_00\n", &SettingsScreen::cbVersaoDF, 0},
        {"[Geral]\nVersaoDF=7\n", &SettingsScreen::cbVersaoDF, 0},
        {"[Geral]\nTipoEmpregador=tePessoaFisica\n", &SettingsScreen::cbTEmpregador, 2},
        {"[WebService]\nSSLType=LT_TLSv1_2\n", &SettingsScreen::cbSSLType, 5},
        {"[Certificado]\nSSLLib=libOpenSSL\n", &SettingsScreen::cbSSLLib, 1},
    };
    // The screen is shared by all cases, which makes their order useful: position 6 is loaded just
    // before the unknown name veS09_00_00, so the 0 expected there shows a real fallback and not
    // an untouched box. Position 7 lies outside the list and falls back to 0 as well.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.settings);
        writeSettings(expected.settings);
        load();
        EXPECT_EQ(screen_.*expected.control, expected.position);
    }
    // The loop looks at the screen alone; this last load shows that an option given by name
    // reaches the component too.
    writeSettings("[Geral]\nVersaoDF=veS01_02_00\n");
    load();
    EXPECT_EQ(component_.Configuracoes.Geral.VersaoDF, esocial::TVersaoeSocial::veS01_02_00);
}

TEST_F(SettingsStoreTest, TheCertificatePasswordIsStoredProtectedAndTheRestOfTheFileKept) {
    // The file starts with bare "\n" line ends, comments and a readable old password. Just the
    // password value may change, though the lines come back with CRLF ends.
    writeSettings(
        "; explicação do leitor\n[Certificado]\n; o arquivo A1\nCaminho=/a1.pfx\n"
        "Senha=antiga\n[Geral]\nVersaoDF=5\n");
    // Works on the file directly: the fixture's screen has not been loaded yet and plays no part
    // in what is written.
    store_.StoreCertificatePassword("s3nh@ nova");

    const std::string text = settingsText();
    EXPECT_EQ(text.find("s3nh@"), std::string::npos) << text;
    EXPECT_EQ(text.find("antiga"), std::string::npos) << text;
    EXPECT_NE(text.find("Senha=ENC1:"), std::string::npos) << text;
    EXPECT_TRUE(text.starts_with("; explicação do leitor\r\n")) << text;
    EXPECT_NE(text.find("; o arquivo A1\r\nCaminho=/a1.pfx\r\n"), std::string::npos) << text;
    // Loading through the same store proves that the written value opens again with its key file,
    // and that the neighbouring keys still read as before.
    load();
    EXPECT_EQ(component_.Configuracoes.Certificados.Senha, "s3nh@ nova");
    EXPECT_EQ(component_.Configuracoes.Certificados.ArquivoPFX, "/a1.pfx");
    EXPECT_EQ(screen_.cbVersaoDF, 5);
}

TEST_F(SettingsStoreTest, AProtectedPasswordThatDoesNotOpenIsAClearError) {
    // The prefix declares the value protected, so it has to be opened. When that fails the load
    // must raise an error, not use the stored text as if it were a typed password.
    writeSettings("[Certificado]\nSenha=ENC1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n");
    EXPECT_THROW(load(), settings::SecretError);
}

TEST_F(SettingsStoreTest, ChoosingALibraryShowsTheComponentsChoicesAgain) {
    load();
    // Choosing the SSL library in the component also moves the libraries that depend on it. The
    // screen is then refreshed from the component, which is why boxes that were not chosen change
    // as well.
    SettingsStore::chooseLibrary(screen_, component_, SettingsStore::LibraryList::SSLLib, 1);
    EXPECT_EQ(screen_.cbCryptLib, 1);  // cryOpenSSL
    EXPECT_EQ(screen_.cbHttpLib, 3);   // httpOpenSSL
    EXPECT_EQ(screen_.cbXmlSignLib, 1);
    EXPECT_TRUE(screen_.cbSSLTypeEnabled);

    // Position 0 changes the SSL choice itself but leaves the other libraries as they were:
    // CryptLib stays at 1.
    SettingsStore::chooseLibrary(screen_, component_, SettingsStore::LibraryList::SSLLib, 0);
    EXPECT_EQ(screen_.cbSSLLib, 0);
    EXPECT_EQ(screen_.cbCryptLib, 1);

    // A position outside the list is ignored, so the box keeps 3.
    SettingsStore::chooseLibrary(screen_, component_, SettingsStore::LibraryList::HttpLib, 99);
    EXPECT_EQ(screen_.cbHttpLib, 3);
    // The SSL type box follows the HTTP library: enabled while it is at 3, disabled at 1.
    SettingsStore::chooseLibrary(screen_, component_, SettingsStore::LibraryList::HttpLib, 1);
    EXPECT_FALSE(screen_.cbSSLTypeEnabled);
}

}  // namespace

namespace {

// Covers libraries that the file omits or that cannot be used here. The load replaces them with
// working ones and leaves a note in the component, which the first log call writes out ahead of
// its own line.
TEST_F(SettingsStoreTest, LibrariesTheFileLacksOrThisSystemHasNotGiveWayToOpenSslAndXmlsec) {
    // The text lists what gave way, by option name even where the file used a position: CryptLib=2
    // is reported as cryCapicom. A missing SSLLib becomes 1 without being listed, and an explicit
    // 0 is kept, while a missing CryptLib, HttpLib or XmlSignLib is reported as its "None" option.
    const struct {
        const char* settings;
        const char* replaced;  // what the log line lists; empty when nothing gave way
        int sslLib;
    } cases[] = {
        {"[Geral]\nVersaoDF=5\n", "CryptLib=cryNone, HttpLib=httpNone, XmlSignLib=xsNone", 1},
        {"[Certificado]\nSSLLib=2\nCryptLib=2\nHttpLib=1\nXmlSignLib=3\n",
         "SSLLib=libCapicom, CryptLib=cryCapicom, HttpLib=httpWinINet, "
         "XmlSignLib=xsMsXmlCapicom",
         1},
        {"[Certificado]\nSSLLib=libWinCrypt\nCryptLib=1\nHttpLib=3\nXmlSignLib=1\n",
         "SSLLib=libWinCrypt", 1},
        {"[Certificado]\nSSLLib=1\nCryptLib=1\nHttpLib=3\nXmlSignLib=1\n", "", 1},
        {"[Certificado]\nSSLLib=0\nCryptLib=1\nHttpLib=3\nXmlSignLib=1\n", "", 0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.settings);
        writeSettings(expected.settings);
        // A new component for each case keeps libraries and pending notes of the previous case out
        // of this one.
        TeSocialComponent component((folder_ / "programa").string());
        store_.LoadSettings(screen_, component, consolidation_);

        const auto& geral = component.Configuracoes.Geral;
        // The replacements must also be a pair that can sign with SHA-256; this call throws for a
        // pair that cannot.
        EXPECT_NO_THROW(esocial::requireSha256Signing(geral.SSLCryptLib, geral.SSLXmlSignLib));
        EXPECT_EQ(screen_.cbSSLLib, expected.sslLib);
        EXPECT_EQ(screen_.cbCryptLib, 1);
        EXPECT_EQ(screen_.cbHttpLib, 3);
        EXPECT_EQ(screen_.cbXmlSignLib, 1);

        // The log tells it once, before the first line of the calls.
        std::vector<std::string> log;
        // The handler is attached after the load, so the note has to be kept by the component
        // until something is logged.
        component.OnGerarLog = [&](const std::string& line, bool&) { log.push_back(line); };
        component.GerarLog("primeira");
        component.GerarLog("segunda");
        // An empty text marks a case where nothing gave way: the log must then hold just the two
        // lines written here.
        if (*expected.replaced == '\0') {
            EXPECT_EQ(log, (std::vector<std::string>{"primeira", "segunda"}));
            continue;
        }
        // Three entries mean the note and the two calls, so the second call did not repeat it. The
        // assertion also guards the indexing below.
        ASSERT_EQ(log.size(), 3U);
        EXPECT_EQ(log[0],
                  std::string("Configurações [Certificado]: biblioteca ausente ou indisponível "
                              "neste sistema (") +
                      expected.replaced +
                      "); o programa usa OpenSSL (chaves e HTTPS) e xmlsec (assinatura).");
        EXPECT_EQ(log[1], "primeira");
    }
}

}  // namespace
