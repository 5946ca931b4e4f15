/*
 * Exercises the settings panel inside a real main window: its captions and limits, saving and
 * reloading, the file and certificate dialogs, and the tools that answer in the window's memos.
 * The tests change widgets, click buttons and then look at the widgets, the component or the
 * settings file. Modal dialogs are answered by a callback registered before the click, because the
 * click returns only after the dialog closes. The HTTPS test instead waits for the window's worker
 * to finish.
 */
#include "app/tela_config.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFileDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/certificate_picker.h"
#include "dialog_answers.h"
#include "support/counter_fixture.h"
#include "support/test_certificates.h"
#include "support/tls_test_server.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace {

// The test framework builds a new object for each test, so edits and settings made in one test do
// not reach the next.
class TelaConfigTest : public testing::Test {
  protected:
    // The window starts on a payroll database when it is first activated.
    void SetUp() override {
        // The tables have to exist before the window is first shown, which is why this happens
        // here and not in openPanel.
        auto session = fixture.database().connect();
        test_support::createCounterFixture(session);
    }

    // Shows the window and opens the panel by its button, as a user would. The reference stays
    // valid as long as the fixture's window, so tests may keep using it after the panel was
    // closed.
    app::TelaConfig& openPanel() {
        fixture.window().show();
        fixture.window().Button2->click();
        return *fixture.window().tela_config;
    }

    // Gives the whole settings file as text. A file that cannot be opened gives an empty string,
    // so a check that something is absent means little unless another check finds text that must
    // be there.
    std::string settingsText() const {
        std::ifstream file(fixture.folder() / "esocial.ini");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    app_test::WindowFixture fixture;
};

// The caption beside a field: the label whose buddy it is.
QString captionOf(QWidget& panel, QWidget* field) {
    // The search covers nested children too, so a field inside a tab or group is found from the
    // panel itself.
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        if (label->buddy() == field) return label->text();
    }
    // A field without a label gives an empty caption, which differs from the expected ones and so
    // fails the comparison.
    return {};
}

// Widgets are looked up by object name, so renaming one in the panel breaks this test even when
// its caption is unchanged. The captions are compared exactly, including odd spacing.
TEST_F(TelaConfigTest, EveryControlIsUnderItsNameWithItsCaption) {
    app::TelaConfig& panel = openPanel();
    EXPECT_EQ(panel.titulo->titulo->text(), "CONFIGURAÇÕES");
    EXPECT_EQ(panel.btnSalvarConfig->text(), "Salvar Configurações");
    QStringList tabs;
    for (int tab = 0; tab < panel.pgConfig->count(); ++tab) tabs << panel.pgConfig->tabText(tab);
    EXPECT_EQ(tabs, (QStringList{"Geral", "Certificado", "WebService", "Arquivos"}));

    // Fields named by the label beside them, the rest by their own text.
    const std::pair<const char*, const char*> labelled[] = {
        {"edtFormatoAlerta", "Formato Alerta"},
        {"cbVersaoDF", "Versão Documento Fiscal"},
        {"edtPathSchemas", "Diretórios com os arquivos XSD(Schemas)"},
        {"edtPathLogs", "Diretórios com os arquivos de Log"},
        {"edtIdEmpregador", "CNPJ do Empregador"},
        {"edtIdTransmissor", "CNPJ do Transmissor"},
        {"cbTEmpregador", "Tipo de Empregador"},
        {"edtCaminho", "Caminho"},
        {"edtSenha", "Senha"},
        {"edtNumSerie", "Número de Série"},
        {"edtPkcs11Modulo", "Módulo PKCS#11 (A3)"},
        {"edtPkcs11Token", "Token (rótulo ou slot)"},
        {"edtPkcs11Chave", "Chave no Token (id ou rótulo)"},
        {"cbSSLLib", "SSLLib"},
        {"cbCryptLib", "CryptLib"},
        {"cbHttpLib", "HttpLib"},
        {"cbXmlSignLib", "XMLSignLib"},
        {"seTimeOut", "TimeOut"},
        {"cbSSLType", "SSLType"},
        {"edtProxyHost", "Host"},
        {"edtProxyPorta", "Porta"},
        {"edtProxyUser", "Usuário"},
        {"edtProxySenha", "Senha"},
        {"edtTentativas", "Tentativas"},
        {"edtIntervalo", "Intervalo"},
        {"edtAguardar", "Aguardar"},
        {"edtPatheSocial", "Pasta Arquivos eSocial"},
        {"edtPathEvento", "Pasta Arquivos Evento"},
    };
    for (const auto& [name, caption] : labelled) {
        SCOPED_TRACE(name);
        QWidget* field = app_test::child<QWidget>(panel, name);
        // Stops here when the name is unknown, since the next line needs a real widget.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(captionOf(panel, field), caption);
    }
    const std::pair<const char*, const char*> captioned[] = {
        {"ckSalvar", "Salvar Arquivos de Envio e Resposta"},
        {"cbxExibirErroSchema", "Exibir Erro Schema"},
        {"cbxRetirarAcentos", "Retirar Acentos dos XMLs enviados"},
        {"consolida_empresas", "Consolidar Empresas"},
        {"cbxLimparPastaDocs", "Limpar Pasta Docs"},
        {"btnDataValidade", "Data de Validade"},
        {"btnNumSerie", "Num.Série"},
        {"btnSubjectName", "Subject Name"},
        {"btnCNPJ", "CNPJ"},
        {"btnIssuerName", "Issuer Name"},
        {"btnSha256", "SHA256+RSA"},
        {"ckAssinar", "Assinar"},
        {"btnHTTPS", "HTTPS sem Certificado"},
        {"btnLeituraX509", "Leitura de X509"},
        {"cbxVisualizar", "Visualizar Mensagem"},
        {"cbxSalvarSOAP", "Salvar envelope SOAP"},
        {"cbxAjustarAut", "Ajustar Automaticamente prop. \"Aguardar\""},
        {"cbxSalvarArqs", "Salvar Arquivos em Pastas Separadas"},
        {"cbxPastaMensal", "Criar Pastas Mensalmente"},
        {"cbxAdicionaLiteral", "Adicionar Literal no nome das pastas"},
        {"cbxEmissaoPatheSocial", "Salvar eSocial pelo campo Data de Emissão"},
        {"cbxSalvaPathEvento", "Salvar Arqs de Eventos"},
        {"cbxSepararPorCNPJ", "Separar Arqs pelo CNPJ do Certificado"},
    };
    for (const auto& [name, caption] : captioned) {
        SCOPED_TRACE(name);
        // The lookup asks for the common button base class, so check boxes and push buttons can
        // share one table.
        auto* button = app_test::child<QAbstractButton>(panel, name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), caption);
    }
    const std::pair<const char*, const char*> groups[] = {
        {"grpGeral", "Geral"},
        {"grpDadosEmpresa", "Dados Empresa"},
        {"rdgOperacao", "  Operação  "},
        {"rgGrupo", "  Grupo  "},
        {"grpCertificado", "Certificado"},
        {"grpCalcHash", "Calculo de Hash e assinatura"},
        {"grpWebService", "WebService"},
        {"rgTipoAmb", "Selecione o Ambiente de Destino"},
        {"grpProxy", "Proxy"},
        {"grpRetorno", "Retorno de Envio do eSocial "},
    };
    // Leading and trailing spaces belong to the expected titles, as in "  Grupo  ".
    for (const auto& [name, title] : groups) {
        SCOPED_TRACE(name);
        auto* group = app_test::child<QGroupBox>(panel, name);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), title);
    }

    EXPECT_EQ(panel.cbSSLType->toolTip(), "Depende de configuração de  SSL.HttpLib");
    EXPECT_EQ(panel.edtAguardar->toolTip(),
              "Aguardar quantos segundos para primeira consulta de retorno de envio");
    EXPECT_EQ(panel.edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(panel.edtProxySenha->echoMode(), QLineEdit::Password);
    // These groups only display a value, so the user must not be able to change them.
    for (QGroupBox* shownOnly : {panel.rdgOperacao, panel.rgGrupo, panel.rgTipoAmb}) {
        EXPECT_FALSE(shownOnly->isEnabled()) << shownOnly->objectName().toStdString();
    }
    EXPECT_FALSE(panel.cbxLimparPastaDocs->isEnabled());
    EXPECT_FALSE(panel.cbxLimparPastaDocs->isChecked());
    EXPECT_EQ(panel.seTimeOut->minimum(), 1000);
    EXPECT_EQ(panel.seTimeOut->maximum(), 999999);
    EXPECT_EQ(panel.seTimeOut->singleStep(), 10);
    EXPECT_EQ(panel.cbVersaoDF->count(), 7);
    // Entry 5 of the seven is the version that the save test expects to be selected at first; that
    // test then picks the last one, index 6.
    EXPECT_EQ(panel.cbVersaoDF->itemText(5), "veS01_02_00");
    EXPECT_EQ(panel.cbTEmpregador->itemText(0), "tePessoaJuridica");

    // A fixed size keeps the pictures comparable between runs.
    fixture.window().resize(1024, 700);
    for (int tab = 0; tab < panel.pgConfig->count(); ++tab) {
        // Only the current tab page is visible, so it is switched before its picture is taken. Tab
        // 0 is saved as "configuracoes.png", tab 1 as "configuracoes-certificado.png".
        panel.pgConfig->setCurrentIndex(tab);
        app_test::saveScreenshot(
            panel, tab == 0 ? "configuracoes.png"
                            : "configuracoes-" +
                                  panel.pgConfig->tabText(tab).toLower().toStdString() + ".png");
    }
}

// Follows a set of edits through one save to four places: the settings file, the panel itself, the
// running component with the main screen, and a second application that reads the same files.
TEST_F(TelaConfigTest, SavedSettingsAreWrittenAndShownByTheNextPanel) {
    app::TelaConfig& panel = openPanel();
    // The starting values are checked first, so the later comparisons prove a change and not a
    // default.
    EXPECT_EQ(panel.edtIdEmpregador->text(), "11111111000191");
    EXPECT_EQ(panel.cbVersaoDF->currentIndex(), 5);

    panel.edtIdEmpregador->setText("12345678000190");
    panel.cbVersaoDF->setCurrentIndex(6);
    panel.edtSenha->setText("senha-do-certificado");
    panel.consolida_empresas->setChecked(true);
    // An empty count is saved on purpose, to see what the panel shows in its place afterwards.
    panel.edtTentativas->setText("");
    panel.seTimeOut->setValue(30000);
    panel.cbxPastaMensal->setChecked(true);
    panel.btnSalvarConfig->click();

    EXPECT_EQ(fixture.window().openPanel(), nullptr) << "saving closes the panel";
    const std::string text = settingsText();
    // Finding this entry also proves that the file was read, which gives the password check below
    // its meaning.
    EXPECT_NE(text.find("IdEmpregador=12345678000190"), std::string::npos) << text;
    EXPECT_NE(text.find("Consolidar=S"), std::string::npos);
    EXPECT_EQ(text.find("senha-do-certificado"), std::string::npos) << "kept protected";
    // Loaded again: an empty count shows the component's.
    EXPECT_EQ(panel.edtTentativas->text(), "5");
    // Saving reaches the running component and the main screen too, without a restart.
    EXPECT_EQ(fixture.application().component().Configuracoes.WebServices.TimeOut, 30000);
    EXPECT_EQ(fixture.application().mainScreen().consolidationFlag(), "S");

    // A second application on the same settings file, key file and folder takes the place of a
    // restart of the program. It can only know the edits from what was written to disk.
    shell::Application reopened(
        settings::SettingsLocation{fixture.folder() / "esocial.ini", fixture.folder() / "chave.bin",
                                   fixture.folder().string()},
        fixture.database().odbc());
    // The application is created before the window, because the panel takes its values from it.
    reopened.create();
    app::TMenuPrinc window(reopened, fixture.prompt, {});
    // This window is never shown; its panel must already hold the saved values once the window is
    // constructed.
    app::TelaConfig& next = *window.tela_config;
    EXPECT_EQ(next.edtIdEmpregador->text(), "12345678000190");
    EXPECT_EQ(next.cbVersaoDF->currentIndex(), 6);
    // The password is not readable in the file but comes back complete, so it must be stored in a
    // form that can be reversed.
    EXPECT_EQ(next.edtSenha->text(), "senha-do-certificado");
    EXPECT_TRUE(next.consolida_empresas->isChecked());
    EXPECT_EQ(next.seTimeOut->value(), 30000);
    EXPECT_TRUE(next.cbxPastaMensal->isChecked());
    EXPECT_TRUE(fixture.prompt.messages.empty());
}

// Separates closing from loading. Closing keeps the text in the widgets and leaves the component
// alone; the edit disappears only after the settings were saved elsewhere and the panel is opened
// again.
TEST_F(TelaConfigTest, ClosedWithoutSavingKeepsItsEditsUntilTheNextLoad) {
    app::TelaConfig& panel = openPanel();
    panel.edtIdTransmissor->setText("98765432000155");
    panel.titulo->fechar->click();
    EXPECT_EQ(fixture.window().openPanel(), nullptr);
    // The edit was not saved, so the component still has no transmitter.
    EXPECT_EQ(fixture.application().component().Configuracoes.Geral.IdTransmissor, "");

    // Opening the panel again does not load it by itself, so the unsaved text is still there.
    fixture.window().openScreen(&panel);
    EXPECT_EQ(panel.edtIdTransmissor->text(), "98765432000155");

    fixture.window().closeScreens();
    // Changes the settings behind the panel's back. On the next opening it must take over the new
    // employer, and the unsaved transmitter gives way to the stored empty value.
    fixture.application().settingsScreen().edtIdEmpregador = "22222222000191";
    fixture.application().saveSettings();
    fixture.window().openScreen(&panel);
    EXPECT_EQ(panel.edtIdTransmissor->text(), "");
    EXPECT_EQ(panel.edtIdEmpregador->text(), "22222222000191");
}

// Runs the two folder buttons and the certificate button through one table. For each, it checks
// the folder where the dialog starts and that the chosen path lands in the matching edit.
TEST_F(TelaConfigTest, FolderAndCertificateButtonsStartWhereTheClerkExpectsAndFillTheirEdit) {
    app::TelaConfig& panel = openPanel();
    const QString programFolder = QString::fromStdString(fixture.folder().string());
    const QString chosen = QString::fromStdString((fixture.folder() / "escolhida").string());
    fs::create_directories(chosen.toStdString());
    const QString certificate = chosen + "/empresa.pfx";
    // The dialog needs a file it can select; its content does not matter, as only the path is used
    // here.
    std::ofstream(certificate.toStdString()) << "pfx";

    const struct {
        QToolButton* button;
        QLineEdit* edit;
        QString text;   // in the edit before the click
        QString start;  // where the dialog opens
        QString choice;
    } cases[] = {
        {panel.sbPatheSocial, panel.edtPatheSocial, "", programFolder, chosen},
        {panel.sbPathEvento, panel.edtPathEvento, chosen, chosen, programFolder},
        {panel.sbtCaminhoCert, panel.edtCaminho, "", programFolder, certificate},
    };
    // An empty edit makes the dialog start in the program folder. The second case has "escolhida"
    // in its edit, so it starts there and then chooses the program folder instead, which shows
    // that the edit is replaced.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.button->objectName().toStdString());
        expected.edit->setText(expected.text);
        QString start;
        QString title;
        QStringList filters;
        QString suffix;
        // Registered before the click, because the click blocks while the dialog is open. The
        // callback copies what it needs into local variables, since the dialog may be gone when
        // the checks run.
        app_test::answerNextDialog<QFileDialog>([&](QFileDialog& dialog) {
            start = dialog.directory().absolutePath();
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            suffix = dialog.defaultSuffix();
            // A folder dialog takes the directory it stands in as its answer, while a file dialog
            // needs a selected file.
            if (dialog.fileMode() == QFileDialog::Directory) {
                dialog.setDirectory(expected.choice);
            } else {
                dialog.selectFile(expected.choice);
            }
            // QFileDialog makes its own accept protected. The call through the base class is
            // allowed and, being virtual, still runs the file dialog's version.
            static_cast<QDialog&>(dialog).accept();  // as the dialog's own button does
        });
        expected.button->click();
        EXPECT_EQ(start, expected.start);
        EXPECT_EQ(expected.edit->text(), expected.choice);
        // Title, filters and suffix are checked for the certificate dialog alone.
        if (expected.edit == panel.edtCaminho) {
            EXPECT_EQ(title, "Selecione o Certificado");
            EXPECT_EQ(filters, (QStringList{"Arquivos PFX (*.pfx)", "Todos os Arquivos (*.*)"}));
            EXPECT_EQ(suffix, "pfx");
        }
    }
}

// Picking the SSL library may change the other library boxes, and the HTTP library decides whether
// an SSL type can be chosen. The panel must show what the component holds after the choice.
TEST_F(TelaConfigTest, ALibraryChoiceShowsWhatTheComponentChoseWithIt) {
    app::TelaConfig& panel = openPanel();
    const struct {
        int sslLib;
        int cryptLib, httpLib, xmlSignLib;
        bool sslTypeEnabled;
    } cases[] = {
        {1, 1, 3, 1, true},  // libOpenSSL brings its companions
        {0, 1, 3, 1, true},  // libNone leaves them
    };
    // The order of the cases matters: the second starts from the values that the first one left,
    // which is how it can show that they stay unchanged.
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.sslLib);
        panel.cbSSLLib->setCurrentIndex(expected.sslLib);
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand.
        emit panel.cbSSLLib->activated(expected.sslLib);
        EXPECT_EQ(panel.cbCryptLib->currentIndex(), expected.cryptLib);
        EXPECT_EQ(panel.cbHttpLib->currentIndex(), expected.httpLib);
        EXPECT_EQ(panel.cbXmlSignLib->currentIndex(), expected.xmlSignLib);
        EXPECT_EQ(panel.cbSSLType->isEnabled(), expected.sslTypeEnabled);
    }
    panel.cbHttpLib->setCurrentIndex(1);
    emit panel.cbHttpLib->activated(1);
    EXPECT_FALSE(panel.cbSSLType->isEnabled()) << "httpWinINet has no SSL type";
    // Index 1 must also have arrived in the component, not just in the box.
    EXPECT_EQ(fixture.application().component().Configuracoes.Geral.SSLHttpLib,
              esocial::TSSLHttpLib::httpWinINet);
}

// Puts three certificates in a folder, two with a CNPJ and one without, and expects the list to
// show two. Accepting the dialog must copy the selected row's serial number into the panel.
TEST_F(TelaConfigTest, TheCertificateListOffersOnlyCertificatesWithACnpjAndOkTakesTheSerial) {
    const auto& certificates = test_support::sharedTestCertificates();
    const fs::path store = fixture.folder() / "repositorio";
    fs::create_directories(store);
    fs::copy_file(certificates.company().pfx, store / "empresa.pfx");
    fs::copy_file(certificates.withoutOtherName().pfx, store / "outra.pfx");
    const auto person = certificates.issue({"pessoa-janela", "FULANO DE TAL", "", "7A02"});
    fs::copy_file(person.pfx, store / "pessoa.pfx");
    auto& configured = fixture.application().component().Configuracoes.Certificados;
    // The folder and the password are given to the component before the panel is opened. One
    // password serves the three files, which come from the same test set.
    configured.PastaRepositorio.set(store.string());
    configured.Senha = certificates.password();
    app::TelaConfig& panel = openPanel();

    std::vector<QStringList> rows;
    QStringList headers;
    std::vector<int> widths;
    // The grid is copied into local lists while the dialog is open and compared after it has
    // closed.
    app_test::answerNextDialog<app::TfrSelecionarCertificado>(
        [&](app::TfrSelecionarCertificado& picker) {
            QTableWidget& grid = *picker.gridCertificados;
            for (int column = 0; column < grid.columnCount(); ++column) {
                headers << grid.horizontalHeaderItem(column)->text();
                widths.push_back(grid.columnWidth(column));
            }
            for (int row = 0; row < grid.rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < grid.columnCount(); ++column) {
                    cells << grid.item(row, column)->text();
                }
                rows.push_back(cells);
            }
            // Selects the last row, so the serial number taken over cannot simply be that of the
            // first one. With two rows this is row 1.
            grid.selectRow(static_cast<int>(rows.size()) - 1);
            app_test::saveScreenshot(picker, "selecionar-certificado.png");
            picker.accept();
        });
    panel.sbtnListaCert->click();

    EXPECT_EQ(headers,
              (QStringList{"Num.Série", "Razão Social", "CNPJ", "Validade", "Certificadora"}));
    EXPECT_EQ(widths, (std::vector<int>{220, 250, 120, 80, 150}));
    // The company's certificate carries its CNPJ in the alternative name, the other one in
    // its common name; the person's has none.
    ASSERT_EQ(rows.size(), 2u);
    QStringList cnpjs{rows[0][2], rows[1][2]};
    // Sorted first, so the test does not depend on the order in which the files are listed.
    cnpjs.sort();
    EXPECT_EQ(cnpjs, (QStringList{"12345678000190", "98765432000155"}));
    EXPECT_TRUE(QDate::fromString(rows[0][3], "dd/MM/yyyy").isValid()) << rows[0][3].toStdString();
    EXPECT_EQ(panel.edtNumSerie->text(), rows.back()[0]);
    EXPECT_TRUE(fixture.prompt.messages.empty());
}

// Uses the hash, certificate reading and expiry buttons in turn. The first two write into the
// answer memo; the last one fails for want of a certificate and must report through the prompt.
TEST_F(TelaConfigTest, TheCertificateToolsAnswerInTheMessageArea) {
    const auto& certificates = test_support::sharedTestCertificates();
    app::TMenuPrinc& window = fixture.window();
    app::TelaConfig& panel = openPanel();

    panel.edtCalcHash->setText("abc");
    // With signing switched off the result depends on the text alone, so no certificate is needed
    // and a fixed value can be expected.
    panel.ckAssinar->setChecked(false);
    panel.btnSha256->click();
    EXPECT_EQ(window.MemoResp->toPlainText(), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
    // The window also brings the page with the answer to the front.
    EXPECT_EQ(window.pgWebservice->currentWidget(), window.memoLog);

    std::ifstream pem(certificates.company().certificatePem);
    std::stringstream pemText;
    pemText << pem.rdbuf();
    // The reading tool takes its input from the window's send memo, not from a field of the panel.
    window.MemoXmlEnvio->setPlainText(QString::fromStdString(pemText.str()));
    // Cleared so that the earlier hash cannot pass for the answer of the next tool.
    window.MemoResp->clear();
    panel.btnLeituraX509->click();
    const QStringList lines = window.MemoResp->toPlainText().split('\n');
    // Five lines are required before single ones are read; the holder's name and CNPJ are the
    // second and third.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], "EMPRESA TESTE LTDA");
    EXPECT_EQ(lines[2], "12345678000190");

    // Without a configured certificate the clerk is told why.
    panel.btnDataValidade->click();
    ASSERT_EQ(fixture.prompt.messages.size(), 1u);
    EXPECT_FALSE(fixture.prompt.messages[0].empty());
}

// Posts to a TLS server in the test process and checks the panel while the worker is busy and
// again after it has finished.
TEST_F(TelaConfigTest, TheHttpsTestRunsOnTheWorkerAndAnswersInTheMessageArea) {
    using test_support::TlsTestServer;
    // The client certificate is optional on the server, so a call without one is accepted and can
    // be checked afterwards.
    TlsTestServer server(test_support::sharedTestCertificates(),
                         TlsTestServer::ClientCertificate::Optional,
                         test_support::answerWith("<resposta/>"));
    // The server's certificate comes from the test authority, so the component is given that
    // authority's file to verify it with.
    fixture.application().component().Configuracoes.WebServices.ArquivoCA =
        test_support::sharedTestCertificates().caPem().string();
    app::TMenuPrinc& window = fixture.window();
    app::TelaConfig& panel = openPanel();
    panel.edtUrlTesteHttps->setText(QString::fromStdString(server.url("/teste")));

    // Watches from before the click, so a quick answer is not missed.
    QSignalSpy finished(&window.runWorker(), &app::RunWorker::finished);
    panel.btnHTTPS->click();
    // The click returns while the request is still under way; the disabled panel keeps the user
    // from starting a second one.
    EXPECT_FALSE(panel.isEnabled()) << "while the worker posts";
    ASSERT_TRUE(finished.wait(20000));
    // Delivers events that are still queued after the signal, such as enabling the panel and
    // writing the answer.
    QCoreApplication::processEvents();

    EXPECT_TRUE(panel.isEnabled());
    EXPECT_EQ(window.MemoResp->toPlainText(), "<resposta/>");
    EXPECT_EQ(window.pgWebservice->currentWidget(), window.memoLog);
    ASSERT_EQ(server.requests().size(), 1u);
    // An empty name shows that the client presented no certificate, although the server would have
    // taken one.
    EXPECT_EQ(server.requests()[0].clientCommonName, "");
    EXPECT_TRUE(fixture.prompt.messages.empty());
}

}  // namespace
