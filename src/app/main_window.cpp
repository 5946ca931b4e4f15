/*
 * Lays out the main window, loads the company and counters at start-up, and turns clicks into
 * calls to the application's screens. A checked event and one of the two generate buttons lead
 * through btnGerarClick to a message, the exclusion panel, the S-2240 window or a pending list
 * handed to tela3. Working panels share one grid cell with the main area, and openScreen and
 * closeScreens switch between them. Log lines and status changes from the component are queued to
 * the window's thread. After a run the memos are filled and the company and counters are shown
 * again.
 */
#include "app/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/service_query_actions.h"
#include "app/tt_s2240.h"
#include "builders/dispatch.h"
#include "payroll/payroll_session.h"
#include "payroll/start_arguments.h"
#include "screens/layout_events.h"
#include "screens/pending_list.h"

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
    // The layout is installed on the box first, so each addWidget makes the box the parent and
    // owner of the item.
    auto* layout = new QVBoxLayout(box);
    for (QWidget* item : items) layout->addWidget(item);
    return box;
}

}  // namespace

// createPanels connects btnPendentes, btnEnvios, Button2 and other buttons, so the event area and
// the action panel must exist before it runs. Working panels start hidden and join the grid only
// when openScreen first needs them.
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
    mainLayout->addLayout(top, 5);
    mainLayout->addWidget(createMessageArea(), 2);

    auto* central = new QWidget;
    workingArea_ = new QGridLayout(central);
    workingArea_->setContentsMargins(0, 0, 0, 0);
    // The grid has a single cell in use: openScreen adds each panel to this same 0, 0, so a panel
    // covers the main area instead of sitting beside it.
    workingArea_->addWidget(mainArea, 0, 0);
    setCentralWidget(central);
    statusBar()->setObjectName("StatusBar");

    tela3 = new EventsPanel(*runWorker_);
    tela3->hide();
    connect(tela3, &EventsPanel::closeRequested, this, &TMenuPrinc::closeScreens);
    connect(tela3, &EventsPanel::runStarted, this, &TMenuPrinc::LimparClick);
    connect(tela3, &EventsPanel::runEnded, this, &TMenuPrinc::showRunMemos);
    createPanels();

    connectComponent();
    resize(1024, 700);
}

TMenuPrinc::~TMenuPrinc() {
    // The job in flight still uses the component; it ends before the window goes.
    runWorker_->wait();
    // Both callbacks capture this window, and the component belongs to the application, which
    // outlives it; left in place they would call into a destroyed object.
    application_.component().OnGerarLog = nullptr;
    application_.component().OnStatusChange = nullptr;
}

QWidget* TMenuPrinc::createEventArea() {
    pgcEventos = new EventTabs;
    periodInputs = new PeriodInputsPanel;
    pgcEventos->addBelowButtons(EventTabs::Periodic, periodInputs);

    auto* nonPeriodic = new QWidget;
    auto* layout = new QHBoxLayout(nonPeriodic);
    layout->setContentsMargins(0, 0, 0, 0);
    chkCadastroInicial = new QCheckBox("Cadastro Inicial");
    chkCadastroInicial->setObjectName("chkCadastroInicial");
    chkCadastroInicial->setEnabled(false);
    // Opens the pending employees, tela4.
    btnPendentes = new QToolButton;
    btnPendentes->setObjectName("btnPendentes");
    btnPendentes->setText("C");
    btnPendentes->setToolTip(
        "Funcionários Pendentes\n(funcionários ativos e não enviados Evento de Admissão (S-2200)");
    mp936Inputs = new Mp936Panel;
    layout->addWidget(mp936Inputs);
    layout->addStretch();
    layout->addWidget(chkCadastroInicial, 0, Qt::AlignTop);
    layout->addWidget(btnPendentes, 0, Qt::AlignTop);
    pgcEventos->addBelowButtons(EventTabs::NonPeriodic, nonPeriodic);

    connect(pgcEventos, &EventTabs::eventChosen, this, &TMenuPrinc::cbS1000Click);
    connect(pgcEventos, &QTabWidget::currentChanged, this, &TMenuPrinc::syncSendGroup);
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
    // The captions double as keys: showRunMemos compares them with shownTab to pick the tab, so a
    // changed caption must change there too.
    pgWebservice->addTab(MemoResp, "Resposta");
    pgWebservice->addTab(memoLog, "Log");
    pgWebservice->addTab(MemoXmlEnvio, "XML de Envio");
    pgWebservice->addTab(MemoXmlRetorno, "XML Retorno");
    pgWebservice->addTab(MemoDados, "Dados");
    layout->addWidget(pgWebservice, 1);

    connect(btnLimpar, &QToolButton::clicked, this, &TMenuPrinc::LimparClick);
    btnLimpar->setShortcut(QKeySequence("Ctrl+L"));
    // activated comes only from the user's choice, so the setCurrentIndex in
    // showCompanyAndCounters does not start another company change.
    connect(todas_as_empresas, &QComboBox::activated, this, &TMenuPrinc::todas_as_empresasClick);
    return area;
}

QWidget* TMenuPrinc::createActionPanel() {
    btnGerar = button("btnGerar", "&Gerar XML...");
    btnGerarEnviar = button("btnGerarEnviar", "Gerar e &Enviar...");
    btnQualificacao = button("btnQualificacao", "Qualificação (txt)");
    btnEnvios = button("btnEnvios", "Consultar E&nvios");
    btnConsultar = button("btnConsultar", "Consultar &Protocolo");
    btnIdEmpregador = button("btnIdEmpregador", "Identificadores Eventos Empregador");
    btnIdTabela = button("btnIdTabela", "Identificadores Eventos Tabela");
    btnIdTrabalhador = button("btnIdTrabalhador", "Identificadores Eventos Trabalhador");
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

    connect(btnGerar, &QPushButton::clicked, this,
            [this] { btnGerarClick(screens::RunMode::Generate); });
    connect(btnGerarEnviar, &QPushButton::clicked, this,
            [this] { btnGerarClick(screens::RunMode::Send); });
    return Panel1;
}

void TMenuPrinc::createPanels() {
    tela3_envios = new SentBatchesPanel(application_, *runWorker_);
    tela3_envios->hide();
    tela3_envios->completeReceiptInputs = [this](screens::ReceiptInputs& inputs) {
        completeReceiptInputs(inputs);
    };
    connect(tela3_envios, &SentBatchesPanel::closeRequested, this, &TMenuPrinc::closeScreens);
    connect(tela3_envios, &SentBatchesPanel::receiptsRecorded, this,
            &TMenuPrinc::RefreshCompanyAndCounters);
    connect(btnEnvios, &QPushButton::clicked, this, &TMenuPrinc::btnEnviosClick);

    tela_config = new TelaConfig(*this);
    tela_config->hide();
    connect(Button2, &QPushButton::clicked, this, [this] { openScreen(tela_config); });

    tela_identificadores = new TelaIdentificadores(*this);
    tela_identificadores->hide();
    const std::pair<QPushButton*, screens::IdentifierQueryKind> identifierButtons[] = {
        {btnIdEmpregador, screens::IdentifierQueryKind::Employer},
        {btnIdTabela, screens::IdentifierQueryKind::Table},
        {btnIdTrabalhador, screens::IdentifierQueryKind::Worker},
    };
    for (const auto& [button, kind] : identifierButtons) {
        // kind is copied into the lambda: the array it comes from is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, kind] {
            tela_identificadores->showQuery(kind);
            openScreen(tela_identificadores);
        });
    }

    tela2 = new TelaQualificacao(*this);
    tela2->hide();
    connect(btnQualificacao, &QPushButton::clicked, this, [this] {
        // Read at the click, since the company may have changed since the panel was created.
        tela2->showFor(application_.mainScreen().companyCode());
        openScreen(tela2);
    });

    serviceQueries = new ServiceQueryActions(*this);

    tela_s1200 = new S1200ConferencePanel(*this);
    tela_s1200->hide();
    connect(Button3, &QPushButton::clicked, this, [this] { openScreen(tela_s1200); });
    tela4 = new PendingEmployeesPanel(*this);
    tela4->hide();
    connect(btnPendentes, &QToolButton::clicked, this, [this] {
        tela4->clear();
        openScreen(tela4);
    });

    tela5 = new ExclusionPanel(*this);
    tela5->hide();
    connect(tela5, &ExclusionPanel::closeRequested, this, &TMenuPrinc::closeScreens);
    connect(tela5, &ExclusionPanel::runStarted, this, &TMenuPrinc::LimparClick);
    connect(tela5, &ExclusionPanel::runEnded, this, &TMenuPrinc::showRunMemos);
}

void TMenuPrinc::btnEnviosClick() {
    tela3_envios->ListSentBatches();
    openScreen(tela3_envios);
}

// The receipt of a block sent again for one worker replaces the one recorded.
void TMenuPrinc::completeReceiptInputs(screens::ReceiptInputs& inputs) const {
    // True only when the box holds exactly this caption; the text is compared, not the index, so
    // it must match the item in tela3 letter by letter.
    inputs.singleWorkerResend = tela3->apartir->currentText() == "SOMENTE o Funcionário...";
}

void TMenuPrinc::connectComponent() {
    esocial::TeSocialComponent& component = application_.component();
    // Both may be raised on the worker's thread during a run: the widgets are reached from
    // the window's thread only.
    component.OnGerarLog = [this](const std::string& line, bool&) {
        // The text is copied into a QString here because line is a reference that may be gone when
        // the queued call runs. With this window as context, calls still queued when it is
        // destroyed are dropped.
        QMetaObject::invokeMethod(
            this, [this, text = QString::fromStdString(line)] { appendLines(memoLog, text); },
            Qt::QueuedConnection);
    };
    component.OnStatusChange = [this] {
        // Taken at the moment of the change, not in the queued call, which might already see a
        // later status.
        const int status = static_cast<int>(application_.component().Status());
        QMetaObject::invokeMethod(
            this, [this, status] { emit componentStatusChanged(status); }, Qt::QueuedConnection);
    };
}

bool TMenuPrinc::event(QEvent* event) {
    if (event->type() == QEvent::Show && !startTried_) {
        // Shown without the focus (no window manager, another window in front), the window
        // still loads: once it has painted, not at its first activation only.
        QTimer::singleShot(0, this, [this] {
            // Asked again because an activation may have run the start-up between the show and
            // this timer.
            if (!startTried_) FormActivate();
        });
    }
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

void TMenuPrinc::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the window when the panel's controls leave it: it closes the panel, as its
    // "X" does, except during a run.
    if (event->key() == Qt::Key_Escape && openPanel() && !runWorker_->busy()) {
        closeScreens();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TMenuPrinc::closeEvent(QCloseEvent* event) {
    // A batch in flight is never cut off: the run is asked to stop after it.
    if (runWorker_->busy()) {
        // The close request is only turned into a stop request; nothing here closes the window
        // afterwards.
        runWorker_->requestStop();
        statusBar()->showMessage("Aguarde o fim do lote em andamento.");
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Called at each activation, apart from a skipped one, and by the first-show timer. started_ makes
// the loading happen once; activating_ turns away activations that arrive while a message of the
// start-up is open, since a dialog runs its own event loop. With a bad port started_ stays false
// and the next activation is skipped, so the one after that calls start again.
void TMenuPrinc::FormActivate() {
    // Runs ahead of the guard, so rgGrupo matches the visible tab even when nothing is left to
    // load.
    syncSendGroup();
    if (started_ || activating_) return;
    activating_ = true;
    // Set before start is called, so that the first-show timer does not repeat a failed attempt.
    startTried_ = true;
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
    tela3_envios->con_dat->setDate(QDate::currentDate());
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
    // The box is filled once, while it is empty; later calls only move the selection.
    if (todas_as_empresas->count() == 0) {
        for (const std::string& item : screen.companyItems()) {
            todas_as_empresas->addItem(QString::fromStdString(item));
        }
    }
    if (const auto selected = screen.selectedCompany()) {
        // An item's position is the company's index, so the box must keep the order of
        // companyItems(). todas_as_empresasClick relies on the same match in the other direction.
        todas_as_empresas->setCurrentIndex(static_cast<int>(*selected));
    }
    const esocial::TeSocialComponent& component = application_.component();
    pgcEventos->limitToLayout(
        [&component](std::string_view event) { return screens::layoutHasEvent(component, event); },
        QString::fromStdString(screens::notInLayoutHint(component)));
    pgcEventos->showCounters(screen.counters());
    // The trial environment is told in the title too: its sends prove nothing.
    const bool trial = application_.component().Configuracoes.WebServices.Ambiente ==
                       esocial::TAmbiente::taHomologacao;
    setWindowTitle(trial ? "eSocial - PRODUÇÃO RESTRITA" : "eSocial");
    statusBar()->showMessage(QString("Empresa: %1    Ambiente: %2")
                                 .arg(todas_as_empresas->currentIndex() >= 0
                                          ? todas_as_empresas->currentText()
                                          : QString::fromStdString(screen.companyCode()))
                                 .arg(trial ? "Produção restrita" : "Produção"));
}

void TMenuPrinc::todas_as_empresasClick(int item) {
    // A negative index would become a huge number in the conversion to size_t.
    if (item < 0) return;
    try {
        application_.mainScreen().chooseCompany(static_cast<std::size_t>(item));
    } catch (const std::exception& error) {
        // After a failed choice the box still shows the clicked item; this sets it back to the
        // company the main screen has selected.
        showCompanyAndCounters();
        prompt_.message(error.what());
        return;
    }
    showCompanyAndCounters();
}

void TMenuPrinc::LimparClick() {
    // Also called when tela3 or tela5 signals runStarted; showRunMemos appends to MemoDados and
    // counts on finding it empty.
    for (QPlainTextEdit* memo : {MemoResp, memoLog, MemoXmlEnvio, MemoXmlRetorno, MemoDados}) {
        memo->clear();
    }
}

void TMenuPrinc::cbS1000Click() {
    const std::optional<std::string> event = pgcEventos->checkedEvent();
    periodInputs->chooseEvent(event);
    // With no event checked the optional is empty and the comparison is false, the same as for any
    // event other than S-2206.
    mp936Inputs->followEvent(event == "S-2206");
}

void TMenuPrinc::syncSendGroup() {
    // The "  Grupo  " items: tables and initial events, non-periodic, periodic.
    constexpr int groupOfTab[] = {0, 2, 1};
    // Turns the tab's position into the group: tab 1 gives group 2, periodic, and tab 2 gives
    // group 1, non-periodic. The array covers three tabs, so a further tab needs its own entry.
    application_.settingsScreen().rgGrupo = groupOfTab[pgcEventos->currentIndex()];
}

// Gathers the inputs of the tabs into one value and lets chooseEvent decide; the switch only
// carries out the answer. A refusal shows its message, Nothing ends silently, and the other
// answers open a panel, a window or the pending list.
void TMenuPrinc::btnGerarClick(screens::RunMode mode) {
    screens::EventChoiceInputs inputs;
    inputs.employerNumber = application_.settingsScreen().edtIdEmpregador;
    inputs.event = pgcEventos->checkedEvent();
    inputs.mode = mode;
    inputs.mp936 = mp936Inputs->inputs();
    inputs.periodic = periodInputs->inputs();
    const screens::EventChoice choice = screens::chooseEvent(inputs);
    switch (choice.next) {
        case screens::EventChoice::Next::Refused:
            prompt_.message(choice.message);
            // The refusal is recognised by its text, so this sentence must stay identical to the
            // one chooseEvent returns; otherwise the focus does not move to the competence.
            if (choice.message == "Informe a Competência.") periodInputs->focusCompetence();
            return;
        case screens::EventChoice::Next::Nothing:
            return;
        case screens::EventChoice::Next::ExclusionScreen:
            tela5->open(mode);
            openScreen(tela5);
            return;
        case screens::EventChoice::Next::S2240Window: {
            const auto* button =
                pgcEventos->findChild<QAbstractButton*>(pgcEventos->checkedButtonName());
            // rgGrupo counts from 0 and the window is given the number counted from 1: the
            // periodic group, 2, is passed as 3.
            TT_S2240 window(application_, prompt_, button ? button->text() : QString(), mode,
                            application_.settingsScreen().rgGrupo + 1, this);
            window.exec();
            showCompanyAndCounters();
            return;
        }
        case screens::EventChoice::Next::PendingList:
            listPendingRecords(*inputs.event, mode, inputs.periodic);
            return;
    }
}

// Builds the run request first, then fills the list query from its context and the same period, so
// the list and the later run agree on company, consolidation flag and competence. tela3 receives
// both, and opens only if the query succeeded.
void TMenuPrinc::listPendingRecords(const std::string& event, screens::RunMode mode,
                                    const builders::PeriodInputs& period) {
    RunRequest request;
    // Only the address of the row is kept, so the row must live as long as the request.
    request.builder = &builders::dispatchRow(pgcEventos->checkedButtonName().toStdString());
    request.context = application_.buildContext();
    request.context.period = period;
    request.context.mp936 = mp936Inputs->inputs();
    request.settings = {mode, screens::sendGroup(event),
                        std::chrono::milliseconds(application_.settingsScreen().seEsperaAposEnvio)};

    screens::PendingListInputs inputs;
    inputs.companyCode = request.context.companyCode;
    inputs.consolidationFlag = request.context.consolidationFlag;
    inputs.competence = period.competence;
    inputs.competenceKind = period.kind;
    inputs.workerCode = period.onlyWorker;
    if (event == "S-2206") inputs.mp936 = mp936Inputs->listInputs();

    // Override cursors stack up, so this one is taken off on both ways out, and before the error
    // message, which would otherwise appear under a wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        screens::PendingList records =
            screens::listPending(application_.mainScreen().session(), event, inputs);
        QApplication::restoreOverrideCursor();
        // Both are moved away here; records and request must not be used after this line.
        tela3->showPendingList(std::move(records), mode, std::move(request));
        openScreen(tela3);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        prompt_.message(error.what());
    }
}

void TMenuPrinc::showRunMemos(const screens::MessageArea& memos) {
    MemoResp->setPlainText(QString::fromStdString(memos.MemoResp));
    for (const std::string& line : memos.MemoDados) {
        appendLines(MemoDados, QString::fromStdString(line));
    }
    // The lines that arrived one by one during the run are replaced by the log held in memos;
    // appending to them could show a line twice.
    memoLog->clear();
    for (const std::string& line : memos.memoLog) {
        appendLines(memoLog, QString::fromStdString(line));
    }
    const auto& sent = application_.component().WebServices().EnvioLote;
    MemoXmlEnvio->setPlainText(QString::fromStdString(sent.TextoPedido));
    MemoXmlRetorno->setPlainText(QString::fromStdString(sent.TextoRetorno));
    for (int tab = 0; tab < pgWebservice->count(); ++tab) {
        if (pgWebservice->tabText(tab).toStdString() == memos.shownTab) {
            pgWebservice->setCurrentIndex(tab);
        }
    }
    showCompanyAndCounters();
}

void TMenuPrinc::appendLines(QPlainTextEdit* memo, const QString& text) {
    memo->appendPlainText(text);
}

void TMenuPrinc::openScreen(QWidget* panel) {
    // A panel enters the layout once, which also makes it a child of the central widget; later
    // openings find it in the set.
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
    // Keys the panel leaves unhandled travel up to the window, which is how Esc reaches
    // keyPressEvent.
    panel->setFocus();
}

void TMenuPrinc::closeScreens() {
    for (QWidget* panel : panels_) panel->hide();
    setMainControlsEnabled(true);
}

QWidget* TMenuPrinc::openPanel() const {
    for (QWidget* panel : panels_) {
        // isHidden tells whether the panel itself was hidden; isVisible would also be false while
        // the window as a whole is not shown.
        if (!panel->isHidden()) return panel;
    }
    return nullptr;
}

void TMenuPrinc::setMainControlsEnabled(bool enabled) {
    // Disabling Panel1 disables the four groups inside it. btnLimpar is left out, so Ctrl+L still
    // clears the memos with a panel open.
    for (QWidget* control : {static_cast<QWidget*>(pgWebservice), static_cast<QWidget*>(pgcEventos),
                             static_cast<QWidget*>(todas_as_empresas), Panel1}) {
        control->setEnabled(enabled);
    }
}

}  // namespace app
