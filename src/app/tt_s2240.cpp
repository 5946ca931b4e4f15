/*
 * Shows the state of screen_ in a modal window and runs its long operations on a worker. Widgets
 * hold no state of their own beyond the filters: readFilters copies those into screen_, and
 * showScreen copies the grids, texts, button states and current page back. runJob points
 * forwarding_ at the worker's prompt, starts the job and leaves just the stop button active. When
 * the worker reports finished or failed, the window's own prompt is put back and the screen is
 * shown again. While the worker is busy, reloading, consulting and deleting are refused, because
 * the job is using the same screen_.
 */
#include "app/tt_s2240.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <chrono>

#include "app/carregar_xml.h"
#include "shell/application.h"

namespace app {

namespace {

QString qtText(const std::string& text) { return QString::fromStdString(text); }

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QLineEdit* filterBox(const char* name, int length) {
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(length);
    return box;
}

// Read-only and one whole row at a time, since double clicks and the context menu act on a record
// rather than on a cell.
QTableView* gridView(const char* name, TableModelAdapter* model) {
    auto* view = named(new QTableView, name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setVisible(false);
    return view;
}

}  // namespace

// The texts are copied into the boxes, so detail is needed only while the constructor runs. The
// boxes are read-only but still allow the text to be selected and copied.
TT_con_detalhes::TT_con_detalhes(const screens::ResultDetail& detail, QWidget* parent)
    : QDialog(parent) {
    setObjectName("T_con_detalhes");
    setWindowTitle("Resultado");
    setModal(true);
    auto* form = new QFormLayout(this);
    const auto line = [&](const char* label, const std::string& text) {
        auto* box = new QLineEdit(qtText(text));
        box->setReadOnly(true);
        form->addRow(label, box);
    };
    const auto lines = [&](const char* label, const std::string& text) {
        auto* box = new QPlainTextEdit(qtText(text));
        box->setReadOnly(true);
        form->addRow(label, box);
    };
    line("Registro", detail.registro);
    line("Retorno", detail.retorno);
    line("Protocolo", detail.protocolo);
    line("Data/Hora", detail.dataHora);
    lines("Resposta", detail.resposta);
    line("Recibo", detail.recibo);
    line("Hash", detail.hash);
    lines("Mensagem", detail.mensagem);
}

// screen_ is given forwarding_ instead of prompt, so the target of its questions can be switched
// for a run without rebuilding screen_. The mode, the send group and the wait after sending are
// fixed here: a wait setting of 500 becomes 500 milliseconds, and a later change to it does not
// reach an open window.
TT_S2240::TT_S2240(shell::Application& application, builders::UserPrompt& prompt,
                   const QString& caption, screens::RunMode mode, int sendGroup, QWidget* parent)
    : QDialog(parent),
      application_(application),
      prompt_(prompt),
      forwarding_(prompt),
      screen_(application.component(), application.mainScreen().session(), forwarding_,
              application.buildContext(),
              screens::RunSettings{
                  mode, sendGroup,
                  std::chrono::milliseconds(application.settingsScreen().seEsperaAposEnvio)}),
      worker_(std::make_unique<RunWorker>(application, prompt, this)) {
    setObjectName("T_S2240");
    setWindowTitle(caption);
    setModal(true);
    resize(1100, 680);

    records_ = new TableModelAdapter(this);
    blocks_ = new TableModelAdapter(this);
    // The adapters get the addresses of grids that live inside screen_. They must be refreshed
    // after screen_ changes, which showScreen does.
    records_->setGrid(&screen_.records);
    blocks_->setGrid(&screen_.plan.grid);

    cod1 = filterBox("cod1", 6);
    cod2 = filterBox("cod2", 6);
    fun1 = filterBox("fun1", 3);
    fun2 = filterBox("fun2", 3);
    ordem = named(new QComboBox, "ordem");
    ordem->addItems({"Por Registro", "Por Função"});
    auto* roleLabel = new QLabel("Função Inicial:");
    auto* roleUntil = new QLabel("até");
    // The role filters and the order belong to the generate-only mode.
    const bool generating = mode == screens::RunMode::Generate;
    // The hidden controls are still read by readFilters. Nobody can fill them, so outside
    // generating mode the role filters stay empty and the order stays at its first item.
    for (QWidget* widget : std::initializer_list<QWidget*>{ordem, roleLabel, roleUntil, fun1, fun2})
        widget->setVisible(generating);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel("Funcionário Inicial:"));
    filters->addWidget(cod1);
    filters->addWidget(new QLabel("até"));
    filters->addWidget(cod2);
    filters->addWidget(roleLabel);
    filters->addWidget(fun1);
    filters->addWidget(roleUntil);
    filters->addWidget(fun2);
    filters->addWidget(ordem);
    filters->addStretch();
    // Enter in a filter box moves on to the next control.
    for (QLineEdit* box : {cod1, cod2, fun1, fun2}) {
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextPrevChild(true); });
    }

    consulta2 = gridView("consulta2", blocks_);
    consulta = gridView("consulta", records_);
    consulta->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* registros = new QWidget;
    auto* registrosLayout = new QVBoxLayout(registros);
    registrosLayout->addLayout(filters);
    registrosLayout->addWidget(consulta2, 1);
    registrosLayout->addWidget(consulta, 3);

    resposta = named(new QTextEdit, "resposta");
    resposta->setReadOnly(true);
    status = named(new QComboBox, "status");
    status->addItems({"<todos>", "Somente Registros Rejeitados"});
    // A default grid made just for its headings, so the table's columns follow ReturnGrid and are
    // not listed a second time here.
    const screens::ReturnGrid headings;
    retorno = named(new QTableWidget(0, static_cast<int>(headings.headings.size())), "retorno");
    QStringList labels;
    for (const std::string& heading : headings.headings) labels << qtText(heading);
    retorno->setHorizontalHeaderLabels(labels);
    retorno->setEditTriggers(QAbstractItemView::NoEditTriggers);
    retorno->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* log = new QWidget;
    auto* logLayout = new QVBoxLayout(log);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(new QLabel("Mostrar Status:"));
    statusLine->addWidget(status);
    statusLine->addStretch();
    logLayout->addWidget(resposta, 1);
    logLayout->addLayout(statusLine);
    logLayout->addWidget(retorno, 2);

    paginas = named(new QTabWidget, "paginas");
    paginas->addTab(registros, "Registros");
    paginas->addTab(log, "Log");

    enviar_agora = named(new QPushButton(qtText(screen_.actionCaption())), "enviar_agora");
    buscar_recibo = named(new QPushButton("Buscar Recibo"), "buscar_recibo");
    importar_xml = named(new QPushButton("Importar XML..."), "importar_xml");
    parar = named(new QPushButton("Parar"), "parar");
    progresso = named(new QProgressBar, "progresso");
    // No action is possible before the lists have been loaded; showScreen then decides which
    // buttons to enable.
    parar->setEnabled(false);
    enviar_agora->setEnabled(false);
    buscar_recibo->setEnabled(false);
    auto* bar = new QHBoxLayout;
    bar->addWidget(progresso, 1);
    for (QPushButton* button : {parar, enviar_agora, buscar_recibo, importar_xml})
        bar->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paginas, 1);
    layout->addLayout(bar);

    connect(enviar_agora, &QPushButton::clicked, this, &TT_S2240::EnviarAgoraClick);
    connect(buscar_recibo, &QPushButton::clicked, this, &TT_S2240::BuscarReciboClick);
    connect(importar_xml, &QPushButton::clicked, this, &TT_S2240::ImportarXmlClick);
    // Asks the run to stop and returns at once. screen_ learns of the request through its
    // stopRequested hook, so the run goes on until it next looks.
    connect(parar, &QPushButton::clicked, this, [this] { worker_->requestStop(); });
    // Connected after the items were added, because adding the first one already changes the index
    // and would start a load during construction.
    connect(ordem, &QComboBox::currentIndexChanged, this, [this] { loadLists(); });
    connect(consulta, &QTableView::doubleClicked, this, &TT_S2240::consultaDblClick);
    connect(consulta, &QWidget::customContextMenuRequested, this, &TT_S2240::consultaMenu);
    connect(retorno, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { retornoDblClick(row); });
    // With the window as receiver, Qt runs this on the window's thread even when the signal is
    // emitted from the run's thread, so the bar may be touched here.
    connect(worker_.get(), &RunWorker::progress, this,
            [this](qulonglong position, qulonglong count, const QString&) {
                progresso->setMaximum(static_cast<int>(count));
                progresso->setValue(static_cast<int>(position));
            });
    // The prompt goes back to the window's own before anything else, since the following steps and
    // later clicks no longer run inside a job.
    connect(worker_.get(), &RunWorker::finished, this, [this] {
        forwarding_.target = &prompt_;
        parar->setEnabled(false);
        showScreen();
    });
    connect(worker_.get(), &RunWorker::failed, this, [this](const QString& message) {
        forwarding_.target = &prompt_;
        parar->setEnabled(false);
        showScreen();
        // Shown last, so that behind the message the window already displays the state the failed
        // run left.
        prompt_.message(message.toStdString());
    });
    // These hooks are how screen_ reaches the worker during a run; it reports and asks through
    // them without depending on RunWorker.
    screen_.progress = [this](std::size_t position, std::size_t count) {
        worker_->reportProgress(position, count, QString());
    };
    screen_.stopRequested = [this] { return worker_->stopRequested(); };
    screen_.refreshCompanyAndCounters = [this] {
        application_.mainScreen().refreshCompanyAndCounters();
    };
}

// A running job uses screen_ and captures this window, so the destructor waits for it before the
// members are destroyed.
TT_S2240::~TT_S2240() { worker_->wait(); }

void TT_S2240::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The lists load when the window is first shown, not at each activation.
    if (!loaded_) loadLists();
}

void TT_S2240::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A resize can arrive before the grid has been made, and fitColumns reads its font and
    // viewport.
    if (consulta == nullptr) return;
    fitColumns();
}

// Gives every column a width for its sample text, except the name, which takes what is left of the
// viewport. If the viewport has 1000 pixels and the other five need 760, the name gets 240. If
// they need 950, the remaining 50 is raised to 100 and the columns together become wider than the
// view.
void TT_S2240::fitColumns() {
    // Room for the widest text a column holds: codes, protocols, "dd/mm/yyyy hh:nn:ss", receipts.
    const auto widthFor = [this](const char* sample) {
        // The 16 extra pixels leave room around the text, as horizontalAdvance measures the
        // characters alone.
        return consulta->fontMetrics().horizontalAdvance(sample) + 16;
    };
    const int code = widthFor("0000000");
    const int protocol = widthFor("1.1.202612.0000000000000000000");
    const int moment = widthFor("00/00/0000 00:00:00");
    const int receipt = widthFor("1.1.0000000000000000000");
    const int block = widthFor("000");
    const int name = consulta->viewport()->width() - (code + protocol + moment + receipt + block);
    const std::array<int, 6> records{code, std::max(100, name), protocol, moment, receipt, block};
    for (int column = 0; column < static_cast<int>(records.size()); ++column) {
        consulta->setColumnWidth(column, records[static_cast<std::size_t>(column)]);
    }
    // The lower positions reuse the widths measured for the records, so equal kinds of text have
    // equal widths in both grids. The order must follow the columns of screen_.plan.grid.
    const std::array<int, 7> blocks{widthFor("BLOCO"), code,           code, protocol, moment,
                                    receipt,           widthFor("Ok.")};
    for (int column = 0; column < static_cast<int>(blocks.size()); ++column) {
        consulta2->setColumnWidth(column, blocks[static_cast<std::size_t>(column)]);
    }
}

void TT_S2240::readFilters() {
    screen_.filters.cod1 = cod1->text().trimmed().toStdString();
    screen_.filters.cod2 = cod2->text().trimmed().toStdString();
    screen_.filters.fun1 = fun1->text().trimmed().toStdString();
    screen_.filters.fun2 = fun2->text().trimmed().toStdString();
    // Index 1 is "Por Função", so reordering the items of the box would reverse this choice.
    screen_.filters.byRole = ordem->currentIndex() == 1;
}

// Skipped while a job runs, as load would change screen_ under it.
void TT_S2240::loadLists() {
    if (worker_->busy()) return;
    readFilters();
    try {
        screen_.load();
    } catch (const std::exception& error) {
        prompt_.message(error.what());
    }
    // Set even after an error, so a failed load is reported once and not repeated each time the
    // window is shown. Changing the order still loads again.
    loaded_ = true;
    showScreen();
}

// The one place where screen_ is copied to the widgets; whatever changes screen_ must be followed
// by a call here. It has to run on the window's thread.
void TT_S2240::showScreen() {
    records_->refresh();
    blocks_->refresh();
    fitColumns();
    resposta->setPlainText(qtText(screen_.resposta));
    // Setting the count first drops surplus rows: going from 5 results to 2 removes three. In the
    // rows that remain, setItem replaces the old item, and the table deletes it.
    retorno->setRowCount(static_cast<int>(screen_.retorno.rows.size()));
    for (std::size_t row = 0; row < screen_.retorno.rows.size(); ++row) {
        for (std::size_t column = 0; column < screens::ReturnGrid::columnCount; ++column) {
            retorno->setItem(static_cast<int>(row), static_cast<int>(column),
                             new QTableWidgetItem(qtText(screen_.retorno.rows[row][column])));
        }
    }
    // Both conditions are needed: a run in progress blocks the actions whatever screen_ would
    // allow, and an idle window still follows what screen_ permits.
    const bool idle = !worker_->busy();
    enviar_agora->setEnabled(idle && screen_.canRun());
    buscar_recibo->setEnabled(idle && screen_.canFetchReceipts());
    // Any other value of shownPage leaves the user on the current tab.
    if (screen_.shownPage == "Log") paginas->setCurrentIndex(1);
    if (screen_.shownPage == "Registros") paginas->setCurrentIndex(0);
}

// The filters are read here because the job runs on another thread, where widgets must not be
// touched. The prompt is switched before the start, since the job may ask something straight away.
void TT_S2240::runJob(const std::function<void()>& job) {
    readFilters();
    forwarding_.target = &worker_->prompt();
    // The inner function copies job, because the reference ends with this call while the run goes
    // on. A refused start puts the window's prompt back and leaves the buttons as they were.
    if (!worker_->run([job](shell::Application&) { job(); })) {
        forwarding_.target = &prompt_;
        return;
    }
    // Undone when the run ends: the finished and failed handlers disable the stop button, and
    // showScreen sets the other two anew.
    enviar_agora->setEnabled(false);
    buscar_recibo->setEnabled(false);
    parar->setEnabled(true);
}

void TT_S2240::EnviarAgoraClick() {
    runJob([this] { screen_.run(); });
}

void TT_S2240::BuscarReciboClick() {
    runJob([this] { screen_.fetchReceipts(); });
}

void TT_S2240::ImportarXmlClick() {
    TCarregar_XML import(application_, prompt_, this);
    import.exec();
}

void TT_S2240::consultaDblClick(const QModelIndex& index) {
    if (worker_->busy() || !index.isValid()) return;
    // Rows of the view and of the records share the same numbering, so the index is passed on
    // unchanged.
    screen_.consultWorker(static_cast<std::size_t>(index.row()));
    showScreen();
}

// The table is filled in the order of screen_.retorno, so its row number also finds the detail. A
// row without one opens nothing.
void TT_S2240::retornoDblClick(int row) {
    const auto detail = screen_.detail(static_cast<std::size_t>(row));
    if (!detail) return;
    TT_con_detalhes dialog(*detail, this);
    dialog.exec();
}

void TT_S2240::consultaMenu(const QPoint& at) {
    const QModelIndex index = consulta->indexAt(at);
    if (worker_->busy() || !index.isValid()) return;
    // Selected before the menu is built, because both the check that enables the item and the
    // deletion act on the selected record, not on the row under the mouse.
    screen_.records.select(static_cast<std::size_t>(index.row()));
    QMenu menu(this);
    QAction* excluir = menu.addAction("Excluir Protocolo");
    excluir->setEnabled(screen_.canDeleteSelected());
    // The position is relative to the viewport, not to the whole table with its header, so it is
    // mapped from there. A menu closed without a choice returns null, which also ends here.
    if (menu.exec(consulta->viewport()->mapToGlobal(at)) != excluir) return;
    screen_.deleteSelectedProtocol();
    showScreen();
}

}  // namespace app
