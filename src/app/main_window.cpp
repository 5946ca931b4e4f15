#include "app/main_window.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

#include "payroll/payroll_session.h"
#include "payroll/start_arguments.h"

namespace app {

namespace {

QPlainTextEdit* memo(const char* name) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* created = new QPushButton(caption);
    created->setObjectName(name);
    return created;
}

QGroupBox* group(const char* name, const QString& title, std::initializer_list<QWidget*> items) {
    auto* box = new QGroupBox(title);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    for (QWidget* item : items) layout->addWidget(item);
    return box;
}

}  // namespace

TMenuPrinc::TMenuPrinc(shell::Application& application, builders::UserPrompt& prompt,
                       std::vector<std::string> startArguments, QWidget* parent)
    : QMainWindow(parent),
      application_(application),
      prompt_(prompt),
      startArguments_(std::move(startArguments)),
      runWorker_(new RunWorker(application, prompt, this)) {
    setObjectName("TMenuPrinc");
    setWindowTitle("eSocial");

    auto* mainArea = new QWidget;
    auto* mainLayout = new QVBoxLayout(mainArea);
    auto* top = new QHBoxLayout;
    top->addWidget(createEventArea(), 1);
    top->addWidget(createActionPanel());
    mainLayout->addLayout(top, 3);
    mainLayout->addWidget(createMessageArea(), 2);

    auto* central = new QWidget;
    workingArea_ = new QGridLayout(central);
    workingArea_->setContentsMargins(0, 0, 0, 0);
    workingArea_->addWidget(mainArea, 0, 0);
    setCentralWidget(central);
    statusBar()->setObjectName("StatusBar");

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (openPanel() && !runWorker_->busy()) closeScreens();
    });
    connectComponent();
    resize(1024, 700);
}

TMenuPrinc::~TMenuPrinc() {
    // The job in flight still uses the component; it ends before the window goes.
    runWorker_->wait();
    application_.component().OnGerarLog = nullptr;
    application_.component().OnStatusChange = nullptr;
}

QWidget* TMenuPrinc::createEventArea() {
    pgcEventos = new EventTabs;
    return pgcEventos;
}

QWidget* TMenuPrinc::createMessageArea() {
    auto* area = new QWidget;
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* strip = new QHBoxLayout;
    btnLimpar = new QToolButton;
    btnLimpar->setObjectName("btnLimpar");
    btnLimpar->setText("L");
    btnLimpar->setToolTip("Limpar Mensagens");
    todas_as_empresas = new QComboBox;
    todas_as_empresas->setObjectName("todas_as_empresas");
    todas_as_empresas->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    strip->addWidget(btnLimpar);
    strip->addWidget(todas_as_empresas, 1);
    layout->addLayout(strip);

    pgWebservice = new QTabWidget;
    pgWebservice->setObjectName("pgWebservice");
    MemoResp = memo("MemoResp");
    memoLog = memo("memoLog");
    MemoXmlEnvio = memo("MemoXmlEnvio");
    MemoXmlRetorno = memo("MemoXmlRetorno");
    MemoDados = memo("MemoDados");
    pgWebservice->addTab(MemoResp, "Resposta");
    pgWebservice->addTab(memoLog, "Log");
    pgWebservice->addTab(MemoXmlEnvio, "XML de Envio");
    pgWebservice->addTab(MemoXmlRetorno, "XML Retorno");
    pgWebservice->addTab(MemoDados, "Dados");
    layout->addWidget(pgWebservice, 1);

    connect(btnLimpar, &QToolButton::clicked, this, &TMenuPrinc::LimparClick);
    connect(todas_as_empresas, &QComboBox::activated, this, &TMenuPrinc::todas_as_empresasClick);
    return area;
}

QWidget* TMenuPrinc::createActionPanel() {
    btnGerar = button("btnGerar", "&Gerar XML...");
    btnGerarEnviar = button("btnGerarEnviar", "Gerar e &Enviar...");
    // The qualification file is not offered in this window.
    btnQualificacao = button("btnQualificacao", "Qualificação (txt)");
    btnQualificacao->setVisible(false);
    btnQualificacao->setEnabled(false);
    btnEnvios = button("btnEnvios", "Consultar E&nvios");
    btnConsultar = button("btnConsultar", "Consultar &Protocolo");
    btnIdEmpregador = button("btnIdEmpregador", "Identificadores Eventos Empregador");
    btnIdTabela = button("btnIdTabela", "Identificadores Eventos Tabela");
    btnIdTrabalhador = button("btnIdTrabalhador", "Identificadores Eventos Trabalhador");
    for (QPushButton* identifiers : {btnIdEmpregador, btnIdTabela, btnIdTrabalhador}) {
        identifiers->setEnabled(false);
    }
    Button1 = button("Button1", "&Download Eventos");
    Button3 = button("Button3", "Con&ferência S-1200");
    Button2 = button("Button2", "&Configurações");

    Panel1 = new QWidget;
    Panel1->setObjectName("Panel1");
    auto* layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(0, 0, 0, 0);
    grpAcoes = group("grpAcoes", " Ações ", {btnGerar, btnGerarEnviar, btnQualificacao});
    grpConsultas = group("grpConsultas", " Consultas ",
                         {btnEnvios, btnConsultar, btnIdEmpregador, btnIdTabela, btnIdTrabalhador});
    grpDownload = group("grpDownload", "", {Button1, Button3});
    grpConfiguracoes = group("grpConfiguracoes", "", {Button2});
    for (QGroupBox* box : {grpAcoes, grpConsultas, grpDownload, grpConfiguracoes}) {
        layout->addWidget(box);
    }
    layout->addStretch();
    return Panel1;
}

void TMenuPrinc::connectComponent() {
    esocial::TeSocialComponent& component = application_.component();
    // Both may be raised on the worker's thread during a run: the widgets are reached from
    // the window's thread only.
    component.OnGerarLog = [this](const std::string& line, bool&) {
        QMetaObject::invokeMethod(
            this, [this, text = QString::fromStdString(line)] { appendLines(memoLog, text); },
            Qt::QueuedConnection);
    };
    component.OnStatusChange = [this] {
        const int status = static_cast<int>(application_.component().Status());
        QMetaObject::invokeMethod(
            this, [this, status] { emit componentStatusChanged(status); },
            Qt::QueuedConnection);
    };
}

bool TMenuPrinc::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Closing the message of a bad port activates the window again; only a later
        // activation tries the start-up once more.
        if (skipNextActivation_) {
            skipNextActivation_ = false;
        } else {
            FormActivate();
        }
    }
    return QMainWindow::event(event);
}

void TMenuPrinc::FormActivate() {
    if (started_ || activating_) return;
    activating_ = true;
    try {
        application_.start(startArguments_);
        started_ = true;
        showCompanyAndCounters();
    } catch (const payroll::StartArgumentError& error) {
        prompt_.message(error.what());
        skipNextActivation_ = true;
    } catch (const payroll::ConnectionError&) {
        prompt_.message(payroll::connectionFailureMessage);
        emit programEndRequested(1);
    } catch (const std::exception& error) {
        // Connected, but a company or counter statement failed: the window goes on with what
        // it has.
        started_ = true;
        showCompanyAndCounters();
        prompt_.message(error.what());
    }
    activating_ = false;
}

void TMenuPrinc::RefreshCompanyAndCounters() {
    try {
        application_.mainScreen().refreshCompanyAndCounters();
    } catch (const std::exception& error) {
        showCompanyAndCounters();
        prompt_.message(error.what());
        return;
    }
    showCompanyAndCounters();
}

void TMenuPrinc::showCompanyAndCounters() {
    const screens::MainScreen& screen = application_.mainScreen();
    if (todas_as_empresas->count() == 0) {
        for (const std::string& item : screen.companyItems()) {
            todas_as_empresas->addItem(QString::fromStdString(item));
        }
    }
    if (const auto selected = screen.selectedCompany()) {
        todas_as_empresas->setCurrentIndex(static_cast<int>(*selected));
    }
    pgcEventos->showCounters(screen.counters());
    statusBar()->showMessage(QString("Empresa: %1").arg(
        todas_as_empresas->currentIndex() >= 0 ? todas_as_empresas->currentText()
                                               : QString::fromStdString(screen.companyCode())));
}

void TMenuPrinc::todas_as_empresasClick(int item) {
    if (item < 0) return;
    try {
        application_.mainScreen().chooseCompany(static_cast<std::size_t>(item));
    } catch (const std::exception& error) {
        showCompanyAndCounters();
        prompt_.message(error.what());
        return;
    }
    showCompanyAndCounters();
}

void TMenuPrinc::LimparClick() {
    for (QPlainTextEdit* memo : {MemoResp, memoLog, MemoXmlEnvio, MemoXmlRetorno, MemoDados}) {
        memo->clear();
    }
}

void TMenuPrinc::appendLines(QPlainTextEdit* memo, const QString& text) {
    memo->appendPlainText(text);
}

void TMenuPrinc::openScreen(QWidget* panel) {
    if (!panels_.contains(panel)) {
        panels_.insert(panel);
        panel->setAutoFillBackground(true);
        workingArea_->addWidget(panel, 0, 0);
    }
    for (QWidget* other : panels_) {
        if (other != panel) other->hide();
    }
    setMainControlsEnabled(false);
    panel->show();
    panel->raise();
    panel->setFocus();
}

void TMenuPrinc::closeScreens() {
    for (QWidget* panel : panels_) panel->hide();
    setMainControlsEnabled(true);
}

QWidget* TMenuPrinc::openPanel() const {
    for (QWidget* panel : panels_) {
        if (!panel->isHidden()) return panel;
    }
    return nullptr;
}

void TMenuPrinc::setMainControlsEnabled(bool enabled) {
    for (QWidget* control : {static_cast<QWidget*>(pgWebservice), static_cast<QWidget*>(pgcEventos),
                             static_cast<QWidget*>(todas_as_empresas), Panel1}) {
        control->setEnabled(enabled);
    }
}

}  // namespace app
