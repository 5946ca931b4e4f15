/*
 * Builds the settings panel with its four tabs and carries values between the controls and the
 * application's SettingsScreen. The functions that create bound controls register a filler, which
 * copies one field into the control, and, except for radio groups, a taker, which copies it back.
 * showSettings() runs the fillers and keeps a copy of the screen in shown_; showEvent() compares
 * against that copy to decide whether a refill is needed. Saving runs the takers first, then
 * stores the screen. Library and SSL type choices reach the component at once, without waiting for
 * a save, and the tools write their answers to the window's log.
 */
#include "app/tela_config.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "app/certificate_picker.h"
#include "app/main_window.h"
#include "app/panel_job.h"
#include "settings/certificate_tools.h"

namespace app {

namespace {

using settings::OptionList;
using settings::SettingsScreen;
using LibraryList = settings::SettingsStore::LibraryList;

// Made without a parent, like the buttons below. Adding it to a page's layout gives it one, and
// with that an owner, so a control created here has to end up in a layout.
QGroupBox* groupBox(const char* name, const QString& title) {
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    return box;
}

QPushButton* pushButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    return button;
}

QToolButton* toolButton(const char* name, const QString& caption, const QString& hint) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    return button;
}

// A form row whose field carries buttons beside it; the caption's label names the field.
void addRow(QFormLayout* form, const QString& caption, QWidget* field,
            std::initializer_list<QWidget*> buttons = {}) {
    // For a lone field QFormLayout makes the label itself and ties it to the field, so no wrapper
    // is needed.
    if (buttons.size() == 0) {
        form->addRow(caption, field);
        return;
    }
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    for (QWidget* button : buttons) layout->addWidget(button);
    // Passing the caption as a string would tie the label to the wrapper row instead of the field,
    // so the label is built by hand.
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    form->addRow(label, row);
}

QFormLayout* formOf(QGroupBox* box) {
    auto* form = new QFormLayout(box);
    // The default growth policy depends on the platform style, and some styles keep fields at
    // their preferred width. This one lets paths and other long texts use the whole row.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

}  // namespace

TelaConfig::TelaConfig(TMenuPrinc& window) : window_(window) {
    setObjectName("tela_config");
    titulo = new PanelTitleStrip("CONFIGURAÇÕES");
    pgConfig = new QTabWidget;
    pgConfig->setObjectName("pgConfig");
    pgConfig->addTab(createGeral(), "Geral");
    pgConfig->addTab(createCertificado(), "Certificado");
    pgConfig->addTab(createWebService(), "WebService");
    pgConfig->addTab(createArquivos(), "Arquivos");
    btnSalvarConfig = pushButton("btnSalvarConfig", "Salvar Configurações");

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->addStretch();
    bottom->addWidget(btnSalvarConfig);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(titulo);
    layout->addWidget(pgConfig, 1);
    layout->addLayout(bottom);

    connect(titulo, &PanelTitleStrip::closeClicked, &window_, &TMenuPrinc::closeScreens);
    connect(btnSalvarConfig, &QPushButton::clicked, this, &TelaConfig::SalvarConfigClick);
    disableWhileWorking(*this, window_.runWorker());
    // Has to come after the four create functions: it runs the fillers they registered and uses
    // cbSSLType, which createWebService() makes. Nothing registered after this call would be
    // filled until the next refill.
    showSettings();
}

QWidget* TelaConfig::createGeral() {
    auto* geral = groupBox("grpGeral", "Geral");
    auto* form = formOf(geral);
    edtPathLogs = text("edtPathLogs", &SettingsScreen::edtPathLogs);
    // Created after its edit because the button's handler captures the pointer passed here and
    // later writes the chosen folder through it. The same order holds for the other folder and
    // file buttons.
    sbPathLogs = folderButton("sbPathLogs", edtPathLogs);
    edtFormatoAlerta = text("edtFormatoAlerta", &SettingsScreen::edtFormatoAlerta);
    cbVersaoDF = options("cbVersaoDF", OptionList::VersaoDF, &SettingsScreen::cbVersaoDF);
    edtPathSchemas = text("edtPathSchemas", &SettingsScreen::edtPathSchemas);
    sbPathSchemas = folderButton("sbPathSchemas", edtPathSchemas);
    addRow(form, "Diretórios com os arquivos de Log", edtPathLogs, {sbPathLogs});
    addRow(form, "Formato Alerta", edtFormatoAlerta);
    addRow(form, "Versão Documento Fiscal", cbVersaoDF);
    addRow(form, "Diretórios com os arquivos XSD(Schemas)", edtPathSchemas, {sbPathSchemas});
    ckSalvar = check("ckSalvar", "Salvar Arquivos de Envio e Resposta", &SettingsScreen::ckSalvar);
    cbxExibirErroSchema =
        check("cbxExibirErroSchema", "Exibir Erro Schema", &SettingsScreen::cbxExibirErroSchema);
    cbxRetirarAcentos = check("cbxRetirarAcentos", "Retirar Acentos dos XMLs enviados",
                              &SettingsScreen::cbxRetirarAcentos);
    consolida_empresas =
        check("consolida_empresas", "Consolidar Empresas", &SettingsScreen::consolida_empresas);
    for (QCheckBox* box : {ckSalvar, cbxExibirErroSchema, cbxRetirarAcentos, consolida_empresas}) {
        form->addRow(box);
    }

    auto* empresa = groupBox("grpDadosEmpresa", "Dados Empresa");
    auto* empresaForm = formOf(empresa);
    edtIdEmpregador = text("edtIdEmpregador", &SettingsScreen::edtIdEmpregador);
    edtIdTransmissor = text("edtIdTransmissor", &SettingsScreen::edtIdTransmissor);
    cbTEmpregador =
        options("cbTEmpregador", OptionList::TEmpregador, &SettingsScreen::cbTEmpregador);
    addRow(empresaForm, "CNPJ do Empregador", edtIdEmpregador);
    addRow(empresaForm, "CNPJ do Transmissor", edtIdTransmissor);
    addRow(empresaForm, "Tipo de Empregador", cbTEmpregador);

    // Both are shown only: the operation is always an inclusion and the group follows the
    // event tab.
    rdgOperacao = radioGroup("rdgOperacao", "  Operação  ", {"Inclusão", "Alteração", "Exclusão"},
                             &SettingsScreen::rdgOperacao);
    rgGrupo = radioGroup("rgGrupo", "  Grupo  ",
                         {"Iniciais ou Tabelas ", "Não periódicos", "Periódicos."},
                         &SettingsScreen::rgGrupo);
    cbxLimparPastaDocs = new QCheckBox("Limpar Pasta Docs");
    cbxLimparPastaDocs->setObjectName("cbxLimparPastaDocs");
    cbxLimparPastaDocs->setEnabled(false);

    auto* softwareHouse = groupBox("grpSoftwareHouse", "Software House");
    auto* softwareForm = formOf(softwareHouse);
    edtSoftHouseCnpj = text("edtSoftHouseCnpj", &SettingsScreen::edtSoftHouseCnpj);
    edtSoftHouseRazao = text("edtSoftHouseRazao", &SettingsScreen::edtSoftHouseRazao);
    edtSoftHouseContato = text("edtSoftHouseContato", &SettingsScreen::edtSoftHouseContato);
    edtSoftHouseTelefone = text("edtSoftHouseTelefone", &SettingsScreen::edtSoftHouseTelefone);
    edtSoftHouseEmail = text("edtSoftHouseEmail", &SettingsScreen::edtSoftHouseEmail);
    addRow(softwareForm, "CNPJ", edtSoftHouseCnpj);
    addRow(softwareForm, "Razão Social", edtSoftHouseRazao);
    addRow(softwareForm, "Contato", edtSoftHouseContato);
    addRow(softwareForm, "Telefone", edtSoftHouseTelefone);
    addRow(softwareForm, "E-mail", edtSoftHouseEmail);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // The left box spans rows 0 to 2, beside the three stacked on the right. Row 4 holds no widget
    // and takes the spare height, so the rows above are not pulled apart when the window grows.
    grid->addWidget(geral, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(empresa, 0, 1);
    grid->addWidget(softwareHouse, 1, 1);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rdgOperacao);
    radios->addWidget(rgGrupo);
    grid->addLayout(radios, 2, 1);
    grid->addWidget(cbxLimparPastaDocs, 3, 0);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TelaConfig::createCertificado() {
    auto* certificado = groupBox("grpCertificado", "Certificado");
    auto* form = formOf(certificado);
    edtCaminho = text("edtCaminho", &SettingsScreen::edtCaminho);
    sbtCaminhoCert = toolButton("sbtCaminhoCert", "...", "Selecionar o arquivo do certificado");
    edtSenha = text("edtSenha", &SettingsScreen::edtSenha);
    // Masks the display alone: text() still returns the typed characters, so the filler and taker
    // registered for this edit work as for any other.
    edtSenha->setEchoMode(QLineEdit::Password);
    edtNumSerie = text("edtNumSerie", &SettingsScreen::edtNumSerie);
    sbtnGetCert = toolButton("sbtnGetCert", "...", "Escolher um certificado do repositório");
    sbtnListaCert = toolButton("sbtnListaCert", "=", "Listar os certificados do repositório");
    edtRepositorio = text("edtRepositorio", &SettingsScreen::edtRepositorio);
    sbRepositorio = folderButton("sbRepositorio", edtRepositorio);
    cbxVerificarValidade = check("cbxVerificarValidade", "Verificar Validade do Certificado",
                                 &SettingsScreen::cbxVerificarValidade);
    edtPkcs11Modulo = text("edtPkcs11Modulo", &SettingsScreen::edtPkcs11Modulo);
    edtPkcs11Token = text("edtPkcs11Token", &SettingsScreen::edtPkcs11Token);
    edtPkcs11Chave = text("edtPkcs11Chave", &SettingsScreen::edtPkcs11Chave);
    addRow(form, "Caminho", edtCaminho, {sbtCaminhoCert});
    addRow(form, "Senha", edtSenha);
    addRow(form, "Número de Série", edtNumSerie, {sbtnGetCert, sbtnListaCert});
    addRow(form, "Repositório de Certificados", edtRepositorio, {sbRepositorio});
    addRow(form, "Módulo PKCS#11 (A3)", edtPkcs11Modulo);
    addRow(form, "Token (rótulo ou slot)", edtPkcs11Token);
    addRow(form, "Chave no Token (id ou rótulo)", edtPkcs11Chave);
    form->addRow(cbxVerificarValidade);

    btnDataValidade = pushButton("btnDataValidade", "Data de Validade");
    btnNumSerie = pushButton("btnNumSerie", "Num.Série");
    btnSubjectName = pushButton("btnSubjectName", "Subject Name");
    btnCNPJ = pushButton("btnCNPJ", "CNPJ");
    btnIssuerName = pushButton("btnIssuerName", "Issuer Name");
    auto* data = new QHBoxLayout;
    // Pairs each button with the function that words its answer, so a single handler serves all
    // five. Another certificate button needs one more entry here.
    const std::pair<QPushButton*, std::string (*)(esocial::TeSocialComponent&)> dataButtons[] = {
        {btnDataValidade, settings::validityMessage}, {btnNumSerie, settings::serialNumberMessage},
        {btnSubjectName, settings::subjectMessage},   {btnCNPJ, settings::cnpjMessage},
        {btnIssuerName, settings::issuerMessage},
    };
    for (const auto& [button, message] : dataButtons) {
        data->addWidget(button);
        // The function pointer is captured by value, because the array it comes from ends with
        // this function while the connection lives on.
        connect(button, &QPushButton::clicked, this,
                [this, message] { showCertificateData(message); });
    }

    auto* hash = groupBox("grpCalcHash", "Calculo de Hash e assinatura");
    // The text and the tick below are settings like the rest, but Sha256Click() reads them
    // straight from the controls, so a hash can be calculated without saving first.
    edtCalcHash = text("edtCalcHash", &SettingsScreen::edtCalcHash);
    btnSha256 = pushButton("btnSha256", "SHA256+RSA");
    ckAssinar = check("ckAssinar", "Assinar", &SettingsScreen::ckAssinar);
    auto* hashLayout = new QHBoxLayout(hash);
    hashLayout->addWidget(edtCalcHash, 1);
    hashLayout->addWidget(btnSha256);
    hashLayout->addWidget(ckAssinar);

    btnHTTPS = pushButton("btnHTTPS", "HTTPS sem Certificado");
    btnLeituraX509 = pushButton("btnLeituraX509", "Leitura de X509");
    auto* tools = new QHBoxLayout;
    tools->addWidget(btnHTTPS);
    tools->addWidget(btnLeituraX509);
    tools->addStretch();

    auto* libraries = groupBox("grpBibliotecas", "Bibliotecas");
    auto* librariesForm = formOf(libraries);
    cbSSLLib = options("cbSSLLib", OptionList::SSLLib, &SettingsScreen::cbSSLLib);
    cbCryptLib = options("cbCryptLib", OptionList::CryptLib, &SettingsScreen::cbCryptLib);
    cbHttpLib = options("cbHttpLib", OptionList::HttpLib, &SettingsScreen::cbHttpLib);
    cbXmlSignLib = options("cbXmlSignLib", OptionList::XmlSignLib, &SettingsScreen::cbXmlSignLib);
    const std::pair<QComboBox*, LibraryList> libraryLists[] = {
        {cbSSLLib, LibraryList::SSLLib},
        {cbCryptLib, LibraryList::CryptLib},
        {cbHttpLib, LibraryList::HttpLib},
        {cbXmlSignLib, LibraryList::XmlSignLib},
    };
    for (const auto& [combo, list] : libraryLists) {
        // QComboBox::activated fires when the user picks an item, not when code calls
        // setCurrentIndex(). With currentIndexChanged, the fillers and showLibraries() would
        // trigger chooseLibrary() again each time they set a different item.
        connect(combo, &QComboBox::activated, this,
                [this, list](int item) { chooseLibrary(list, item); });
    }
    addRow(librariesForm, "SSLLib", cbSSLLib);
    addRow(librariesForm, "CryptLib", cbCryptLib);
    addRow(librariesForm, "HttpLib", cbHttpLib);
    addRow(librariesForm, "XMLSignLib", cbXmlSignLib);

    connect(sbtCaminhoCert, &QToolButton::clicked, this, &TelaConfig::chooseCertificateFile);
    // Both store buttons open the same picker. The edit that gets filled depends on the
    // certificate picked, not on the button pressed.
    connect(sbtnGetCert, &QToolButton::clicked, this, &TelaConfig::chooseFromStore);
    connect(sbtnListaCert, &QToolButton::clicked, this, &TelaConfig::chooseFromStore);
    connect(btnSha256, &QPushButton::clicked, this, &TelaConfig::Sha256Click);
    connect(btnHTTPS, &QPushButton::clicked, this, &TelaConfig::HttpsClick);
    connect(btnLeituraX509, &QPushButton::clicked, this, &TelaConfig::LeituraX509Click);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(certificado, 0, 0);
    grid->addLayout(data, 1, 0);
    grid->addWidget(hash, 2, 0);
    grid->addLayout(tools, 3, 0);
    grid->addWidget(libraries, 0, 1, 4, 1, Qt::AlignTop);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TelaConfig::createWebService() {
    auto* webService = groupBox("grpWebService", "WebService");
    auto* form = formOf(webService);
    seTimeOut = number("seTimeOut", 1000, 999999, 10, &SettingsScreen::seTimeOut);
    cbSSLType = options("cbSSLType", OptionList::SSLType, &SettingsScreen::cbSSLType);
    cbSSLType->setToolTip("Depende de configuração de  SSL.HttpLib");
    connect(cbSSLType, &QComboBox::activated, this, &TelaConfig::chooseSSLType);
    cbxVisualizar = check("cbxVisualizar", "Visualizar Mensagem", &SettingsScreen::cbxVisualizar);
    rgTipoAmb = radioGroup("rgTipoAmb", "Selecione o Ambiente de Destino",
                           {"Produção", "Homologação"}, &SettingsScreen::rgTipoAmb);
    cbxSalvarSOAP = check("cbxSalvarSOAP", "Salvar envelope SOAP", &SettingsScreen::cbxSalvarSOAP);
    seEsperaAposEnvio =
        number("seEsperaAposEnvio", 0, 999999, 100, &SettingsScreen::seEsperaAposEnvio);
    seTamanhoMaximoResposta =
        number("seTamanhoMaximoResposta", 1, 4096, 1, &SettingsScreen::seTamanhoMaximoResposta);
    edtArquivoCA = text("edtArquivoCA", &SettingsScreen::edtArquivoCA);
    sbArquivoCA = fileButton("sbArquivoCA", edtArquivoCA, "Selecione as Autoridades Certificadoras",
                             "Certificados PEM (*.pem *.crt);;Todos os Arquivos (*.*)");
    edtUrlTesteHttps = text("edtUrlTesteHttps", &SettingsScreen::edtUrlTesteHttps);
    addRow(form, "TimeOut", seTimeOut);
    addRow(form, "SSLType", cbSSLType);
    form->addRow(cbxVisualizar);
    form->addRow(rgTipoAmb);
    form->addRow(cbxSalvarSOAP);
    addRow(form, "Espera após Envio (ms)", seEsperaAposEnvio);
    addRow(form, "Tamanho Máximo da Resposta (MB)", seTamanhoMaximoResposta);
    addRow(form, "Autoridades Certificadoras (PEM)", edtArquivoCA, {sbArquivoCA});
    addRow(form, "Endereço do Teste HTTPS", edtUrlTesteHttps);

    auto* proxy = groupBox("grpProxy", "Proxy");
    auto* proxyForm = formOf(proxy);
    edtProxyHost = text("edtProxyHost", &SettingsScreen::edtProxyHost);
    edtProxyPorta = text("edtProxyPorta", &SettingsScreen::edtProxyPorta);
    edtProxyUser = text("edtProxyUser", &SettingsScreen::edtProxyUser);
    edtProxySenha = text("edtProxySenha", &SettingsScreen::edtProxySenha);
    edtProxySenha->setEchoMode(QLineEdit::Password);
    addRow(proxyForm, "Host", edtProxyHost);
    addRow(proxyForm, "Porta", edtProxyPorta);
    addRow(proxyForm, "Usuário", edtProxyUser);
    addRow(proxyForm, "Senha", edtProxySenha);

    auto* retorno = groupBox("grpRetorno", "Retorno de Envio do eSocial ");
    auto* retornoForm = formOf(retorno);
    edtTentativas = text("edtTentativas", &SettingsScreen::edtTentativas);
    edtIntervalo = text("edtIntervalo", &SettingsScreen::edtIntervalo);
    edtAguardar = text("edtAguardar", &SettingsScreen::edtAguardar);
    edtAguardar->setToolTip("Aguardar quantos segundos para primeira consulta de retorno de envio");
    cbxAjustarAut = check("cbxAjustarAut", "Ajustar Automaticamente prop. \"Aguardar\"",
                          &SettingsScreen::cbxAjustarAut);
    addRow(retornoForm, "Tentativas", edtTentativas);
    addRow(retornoForm, "Intervalo", edtIntervalo);
    addRow(retornoForm, "Aguardar", edtAguardar);
    retornoForm->addRow(cbxAjustarAut);

    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(webService, 0, 0, 2, 1);
    grid->addWidget(proxy, 0, 1);
    grid->addWidget(retorno, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TelaConfig::createArquivos() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // This page's form sits directly on the page, without a group box, so formOf() does not fit
    // and the growth policy is set here.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    edtPatheSocial = text("edtPatheSocial", &SettingsScreen::edtPatheSocial);
    sbPatheSocial = folderButton("sbPatheSocial", edtPatheSocial);
    edtPathEvento = text("edtPathEvento", &SettingsScreen::edtPathEvento);
    sbPathEvento = folderButton("sbPathEvento", edtPathEvento);
    edtIniServicos = text("edtIniServicos", &SettingsScreen::edtIniServicos);
    sbIniServicos = fileButton("sbIniServicos", edtIniServicos, "Selecione a Tabela de Serviços",
                               "Arquivos INI (*.ini);;Todos os Arquivos (*.*)");
    addRow(form, "Pasta Arquivos eSocial", edtPatheSocial, {sbPatheSocial});
    addRow(form, "Pasta Arquivos Evento", edtPathEvento, {sbPathEvento});
    addRow(form, "Tabela de Serviços", edtIniServicos, {sbIniServicos});
    cbxSalvarArqs = check("cbxSalvarArqs", "Salvar Arquivos em Pastas Separadas",
                          &SettingsScreen::cbxSalvarArqs);
    cbxPastaMensal =
        check("cbxPastaMensal", "Criar Pastas Mensalmente", &SettingsScreen::cbxPastaMensal);
    cbxAdicionaLiteral = check("cbxAdicionaLiteral", "Adicionar Literal no nome das pastas",
                               &SettingsScreen::cbxAdicionaLiteral);
    cbxEmissaoPatheSocial =
        check("cbxEmissaoPatheSocial", "Salvar eSocial pelo campo Data de Emissão",
              &SettingsScreen::cbxEmissaoPatheSocial);
    cbxSalvaPathEvento =
        check("cbxSalvaPathEvento", "Salvar Arqs de Eventos", &SettingsScreen::cbxSalvaPathEvento);
    cbxSepararPorCNPJ = check("cbxSepararPorCNPJ", "Separar Arqs pelo CNPJ do Certificado",
                              &SettingsScreen::cbxSepararPorCNPJ);
    for (QCheckBox* box : {cbxSalvarArqs, cbxPastaMensal, cbxAdicionaLiteral, cbxEmissaoPatheSocial,
                           cbxSalvaPathEvento, cbxSepararPorCNPJ}) {
        form->addRow(box);
    }
    return page;
}

// Ties an edit to one string field of the screen, given as a pointer to member. The text passes as
// UTF-8 in both directions with no trimming or checking, so even fields such as edtTentativas
// reach the screen exactly as typed. The lambdas hold the raw edit pointer, so the edit must exist
// whenever showSettings() or takeSettings() runs.
QLineEdit* TelaConfig::text(const char* name, std::string SettingsScreen::*value) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    fillers_.push_back([edit, value](const SettingsScreen& screen) {
        edit->setText(QString::fromStdString(screen.*value));
    });
    takers_.push_back(
        [edit, value](SettingsScreen& screen) { screen.*value = edit->text().toStdString(); });
    return edit;
}

QCheckBox* TelaConfig::check(const char* name, const QString& caption,
                             bool SettingsScreen::*value) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    fillers_.push_back(
        [box, value](const SettingsScreen& screen) { box->setChecked(screen.*value); });
    takers_.push_back([box, value](SettingsScreen& screen) { screen.*value = box->isChecked(); });
    return box;
}

// The field holds the position of the item, so the order of optionNames() gives the stored number
// its meaning: picking the third name stores 2. Reordering or inserting names would change what
// already stored values select.
QComboBox* TelaConfig::options(const char* name, OptionList list, int SettingsScreen::*value) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    for (std::string_view option : settings::optionNames(list)) {
        // A string_view need not end in a null character, so the length is passed along with the
        // pointer.
        combo->addItem(QString::fromUtf8(option.data(), static_cast<qsizetype>(option.size())));
    }
    fillers_.push_back(
        [combo, value](const SettingsScreen& screen) { combo->setCurrentIndex(screen.*value); });
    takers_.push_back(
        [combo, value](SettingsScreen& screen) { screen.*value = combo->currentIndex(); });
    return combo;
}

// The spin box clamps what it is given. With seTimeOut's range of 1000 to 999999, a stored 500 is
// shown as 1000, and the next takeSettings() writes 1000 back to the screen.
QSpinBox* TelaConfig::number(const char* name, int minimum, int maximum, int step,
                             int SettingsScreen::*value) {
    auto* spin = new QSpinBox;
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    fillers_.push_back(
        [spin, value](const SettingsScreen& screen) { spin->setValue(screen.*value); });
    takers_.push_back([spin, value](SettingsScreen& screen) { screen.*value = spin->value(); });
    return spin;
}

// Builds a group whose button ids are the positions in items, matching the integer in the screen:
// a stored 1 in rgTipoAmb checks "Homologação". It registers no taker, so saving leaves the field
// alone.
QGroupBox* TelaConfig::radioGroup(const char* name, const QString& title, const QStringList& items,
                                  int SettingsScreen::*value) {
    auto* box = groupBox(name, title);
    auto* layout = new QVBoxLayout(box);
    // Being a child of the box, the group is deleted with it and can be found by showEvent()
    // through findChild().
    auto* group = new QButtonGroup(box);
    for (int item = 0; item < items.size(); ++item) {
        auto* radio = new QRadioButton(items[item]);
        group->addButton(radio, item);
        layout->addWidget(radio);
    }
    box->setEnabled(false);
    // Disabled, so only shown: what the screen holds stays as it is.
    fillers_.push_back([group, value](const SettingsScreen& screen) {
        // A stored number without a matching button gives a null pointer here, and the group keeps
        // whatever was checked before.
        if (QAbstractButton* chosen = group->button(screen.*value)) chosen->setChecked(true);
    });
    return box;
}

QToolButton* TelaConfig::folderButton(const char* name, QLineEdit* edit) {
    auto* button = toolButton(name, "...", "Selecionar a pasta");
    connect(button, &QToolButton::clicked, this, [this, edit] { PathClick(edit); });
    return button;
}

// Makes a button that lets the user pick an existing file and writes its path to the edit. The
// choice goes no further than the edit until the settings are saved. In the filter, ";;" separates
// the alternatives offered by the dialog.
QToolButton* TelaConfig::fileButton(const char* name, QLineEdit* edit, const QString& title,
                                    const QString& filter) {
    auto* button = toolButton(name, "...", "Selecionar o arquivo");
    // The title and filter are copied into the handler because the references passed in may be
    // gone by the time of the click.
    connect(button, &QToolButton::clicked, this, [this, edit, title, filter] {
        const QString start =
            edit->text().isEmpty() ? QString::fromStdString(programFolder()) : edit->text();
        const QString file = QFileDialog::getOpenFileName(this, title, start, filter);
        // A cancelled dialog returns an empty string, and the edit then keeps its path.
        if (!file.isEmpty()) edit->setText(file);
    });
    return button;
}

// Refills the bound controls from the application's screen, discarding whatever was typed and not
// yet taken. Callers that want to keep such edits must avoid it, as showLibraries() does by
// refreshing just its own controls.
void TelaConfig::showSettings() {
    shown_ = window_.application().settingsScreen();
    for (const auto& fill : fillers_) fill(shown_);
    // Whether the SSL type can be chosen is not the value of a control, so no filler covers it and
    // it is applied here.
    cbSSLType->setEnabled(shown_.cbSSLTypeEnabled);
}

// Runs whenever the panel appears, and keeps unsaved edits if it can. When the user types a path,
// leaves and returns, the application's screen still equals shown_, so the controls are left
// alone. If another field of the screen changed meanwhile, the full refill wins and the typed path
// is lost.
void TelaConfig::showEvent(QShowEvent* event) {
    const SettingsScreen& loaded = window_.application().settingsScreen();
    // The send group follows the event tab; anything else that changed was loaded since the
    // controls were filled, and replaces what they hold.
    SettingsScreen others = loaded;
    // Takes the group out of the comparison. If the screen now has group 2, shown_ has 0 and the
    // rest is equal, the copy's group becomes 0, the two match, and the branch below just checks
    // button 2.
    others.rgGrupo = shown_.rgGrupo;
    if (others != shown_) {
        showSettings();
    } else if (QAbstractButton* group =
                   rgGrupo->findChild<QButtonGroup*>()->button(loaded.rgGrupo)) {
        group->setChecked(true);
        // Recorded only when a button was found, so shown_ keeps matching what the radio buttons
        // display.
        shown_.rgGrupo = loaded.rgGrupo;
    }
    QWidget::showEvent(event);
}

// Writes every taker's control into the application's own screen, including those on tabs not in
// view. From then on the screen may differ from shown_, so a caller has to follow with
// showSettings() to bring them together again.
void TelaConfig::takeSettings() {
    SettingsScreen& screen = window_.application().settingsScreen();
    for (const auto& take : takers_) take(screen);
}

// Takes the controls into the screen, saves, and refills the controls from whatever the save left
// there. The panel closes after a successful save; on failure it stays open with the message, so
// the user can correct the values and try again.
void TelaConfig::SalvarConfigClick() {
    takeSettings();
    try {
        window_.application().saveSettings();
    } catch (const std::exception& error) {
        // The takers have already changed the screen by now, so shown_ is behind. Refilling before
        // the message brings the controls, shown_ and the screen into step even though the save
        // failed.
        showSettings();
        window_.prompt().message(error.what());
        return;
    }
    showSettings();
    window_.closeScreens();
    // The environment may have changed: the title and the status bar say which it is.
    window_.showCompanyAndCounters();
}

// Applies the choice immediately: the screen and the component are both passed on, without waiting
// for the save button. The other controls are neither taken nor refilled, so text being edited on
// any tab survives a change of library.
void TelaConfig::chooseLibrary(LibraryList list, int item) {
    SettingsScreen& screen = window_.application().settingsScreen();
    settings::SettingsStore::chooseLibrary(screen, window_.application().component(), list, item);
    showLibraries();
}

void TelaConfig::showLibraries() {
    const SettingsScreen& screen = window_.application().settingsScreen();
    // The component may have changed the other libraries with the one chosen.
    for (auto [combo, value] : {std::pair{cbSSLLib, &SettingsScreen::cbSSLLib},
                                std::pair{cbCryptLib, &SettingsScreen::cbCryptLib},
                                std::pair{cbHttpLib, &SettingsScreen::cbHttpLib},
                                std::pair{cbXmlSignLib, &SettingsScreen::cbXmlSignLib}}) {
        combo->setCurrentIndex(screen.*value);
        // shown_ has to follow the screen here. Otherwise the next showEvent() would see a
        // difference and refill everything, wiping unsaved edits because of a change that is
        // already on display.
        shown_.*value = screen.*value;
    }
    cbSSLType->setEnabled(screen.cbSSLTypeEnabled);
    shown_.cbSSLTypeEnabled = screen.cbSSLTypeEnabled;
}

// Sets the type on the component right away. The screen's own cbSSLType field is not touched here;
// its taker fills it when the settings are saved.
void TelaConfig::chooseSSLType(int item) {
    // Combo boxes use -1 for no item, and the cast below would accept any integer, so positions
    // without a name are turned away first.
    if (item < 0 || item >= static_cast<int>(settings::optionNames(OptionList::SSLType).size())) {
        return;
    }
    window_.application().component().Configuracoes.WebServices.SSLType =
        static_cast<esocial::TSSLType>(item);
}

// Shared by the folder buttons, each passing its own edit. Browsing starts at the folder already
// in the edit, or at the program's folder when it is empty, and cancelling leaves the text
// unchanged.
void TelaConfig::PathClick(QLineEdit* edit) {
    const QString start =
        edit->text().isEmpty() ? QString::fromStdString(programFolder()) : edit->text();
    const QString folder = QFileDialog::getExistingDirectory(this, "Selecione a Pasta", start);
    if (!folder.isEmpty()) edit->setText(folder);
}

// Unlike the handler in fileButton(), this one starts in the program's folder even when the edit
// already has a path.
void TelaConfig::chooseCertificateFile() {
    QFileDialog dialog(this, "Selecione o Certificado", QString::fromStdString(programFolder()),
                       "Arquivos PFX (*.pfx);;Todos os Arquivos (*.*)");
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name typed without an extension gets this one, so "empresa" is taken as "empresa.pfx". The
    // static getOpenFileName() has no such option, which is why a dialog object is used.
    dialog.setDefaultSuffix("pfx");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        edtCaminho->setText(dialog.selectedFiles().constFirst());
    }
}

// Lists the certificates the component can offer and lets the user pick one. A failed listing, a
// cancelled dialog or an accepted dialog with nothing selected leaves both edits as they were. A
// pick fills just one of them and does not clear the other, so an earlier serial number remains
// beside a newly chosen token key.
void TelaConfig::chooseFromStore() {
    std::vector<settings::CertificateChoice> choices;
    try {
        choices = settings::certificateChoices(window_.application().component());
    } catch (const std::exception& error) {
        window_.prompt().message(error.what());
        return;
    }
    TfrSelecionarCertificado picker(choices, &window_);
    if (picker.exec() != QDialog::Accepted) return;
    const auto chosen = picker.selectedChoice();
    if (!chosen) return;
    // A token's certificate is named by its key; a store's by its serial number.
    if (!chosen->tokenKeyId.empty()) {
        edtPkcs11Chave->setText(QString::fromStdString(chosen->tokenKeyId));
    } else {
        edtNumSerie->setText(QString::fromStdString(chosen->serialNumber));
    }
}

// Calls the function tied to the pressed button and shows its text, or the error's text if it
// throws, so each click ends in one message. Only the component is passed, so a path or password
// typed here but not saved is not handed over.
void TelaConfig::showCertificateData(std::string (*message)(esocial::TeSocialComponent&)) {
    std::string text;
    try {
        text = message(window_.application().component());
    } catch (const std::exception& error) {
        text = error.what();
    }
    window_.prompt().message(text);
}

// Hashes the text exactly as it stands in the edit, signing it too when the box is ticked. The
// call runs directly in the click handler, so the window waits for it, whereas HttpsClick() hands
// its work to the worker.
void TelaConfig::Sha256Click() {
    try {
        showToolAnswer({QString::fromStdString(settings::hashText(window_.application().component(),
                                                                  edtCalcHash->text().toStdString(),
                                                                  ckAssinar->isChecked()))});
    } catch (const std::exception& error) {
        window_.prompt().message(error.what());
    }
}

void TelaConfig::HttpsClick() {
    const std::string address = edtUrlTesteHttps->text().toStdString();
    callOnWorker(
        window_.runWorker(), *this,
        [address](shell::Application& application) {
            return QString::fromStdString(
                settings::httpsWithoutCertificate(application.component(), address));
        },
        [this](const QString& answer) { showToolAnswer({answer}); });
}

// Describes the certificate pasted as text into the window's MemoXmlEnvio, not one chosen in this
// panel. The lines are collected before any is shown, so a failure halfway gives the message alone
// and adds nothing to the log.
void TelaConfig::LeituraX509Click() {
    try {
        QStringList lines;
        for (const std::string& line :
             settings::describeCertificate(window_.MemoXmlEnvio->toPlainText().toStdString())) {
            lines << QString::fromStdString(line);
        }
        showToolAnswer(lines);
    } catch (const std::exception& error) {
        window_.prompt().message(error.what());
    }
}

// Appends the lines to the window's MemoResp, keeping earlier answers above them, then brings the
// log page to the front so the user sees the result. An empty list adds nothing but still switches
// the page.
void TelaConfig::showToolAnswer(const QStringList& lines) {
    for (const QString& line : lines) TMenuPrinc::appendLines(window_.MemoResp, line);
    window_.pgWebservice->setCurrentWidget(window_.memoLog);
}

// The place where the dialogs start when no path is given. It comes from the settings store's
// location, not from the process's current directory, which can differ.
std::string TelaConfig::programFolder() const {
    return window_.application().settingsStore().location().programFolder;
}

}  // namespace app
