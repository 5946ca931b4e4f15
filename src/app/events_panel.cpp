/*
 * Shows one event's pending list, lets the clerk choose where to start, and sends it on a worker
 * thread while the window stays responsive. showPendingList must come first: it fills the state
 * that the grids and the send bar draw from. A click on the send button copies that state into a
 * Run, the worker changes the copy, and showRunState copies it back at each step while the worker
 * waits. endRun closes the run and unlocks the controls. The flag running_ keeps sorting, row
 * changes and closing out while this goes on, and jobDone_ holds what must follow the current job.
 */
#include "app/events_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <memory>
#include <utility>

#include "builders/conversions.h"
#include "screens/receipts.h"
#include "screens/sent_batches.h"
#include "shell/application.h"

namespace app {

// What the worker runs on: copies of the panel's grids and send bar, handed back to the panel
// while the worker waits, so the two threads never share them.
struct EventsPanel::Run {
    screens::PendingList records;
    screens::BlockPlan plan;
    screens::SendBar bar;
    // The record or block in hand, counted from 1. It stays 0, like count, until the run first
    // reports progress.
    std::size_t position = 0;
    std::size_t count = 0;
    screens::RunOutcome outcome;
    // Copied from the run as the job's last step, so it stays empty when the job ends in an
    // exception.
    screens::MessageArea memos;
};

namespace {

// Builds the look that both grids share. The view does not own the model, which must outlive it,
// and setModel also creates the selection model that the constructor connects to.
QTableView* grid(const char* name, TableModelAdapter& model) {
    auto* view = new QTableView;
    view->setObjectName(name);
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setSectionsClickable(true);
    return view;
}

// Room for the widest text a column holds: protocols, "dd/mm/yyyy hh:nn:ss" and receipts.
int widthFor(const QWidget& view, const char* sample) {
    // The 16 pixels are added to the sample's own width, so that the text does not touch the
    // column's edges.
    return view.fontMetrics().horizontalAdvance(sample) + 16;
}

}  // namespace

EventsPanel::EventsPanel(RunWorker& worker, QWidget* parent)
    : QWidget(parent), worker_(worker), recordModel_(this), blockModel_(this) {
    setObjectName("tela3");
    strip = new PanelTitleStrip;
    titulo = strip->titulo;
    consulta = grid("consulta", recordModel_);
    consulta2 = grid("consulta2", blockModel_);
    resposta = new QPlainTextEdit;
    resposta->setObjectName("resposta");
    resposta->setReadOnly(true);
    divisor = new QSplitter(Qt::Vertical);
    divisor->setObjectName("divisor");
    divisor->addWidget(consulta);
    divisor->addWidget(consulta2);
    divisor->addWidget(resposta);
    divisor->setStretchFactor(0, 4);
    divisor->setStretchFactor(1, 1);
    divisor->setStretchFactor(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(strip);
    layout->addWidget(divisor, 1);
    layout->addWidget(createSendBar());

    // A close request is dropped during a run, because the job still calls back into this panel.
    connect(strip, &PanelTitleStrip::closeClicked, this, [this] {
        if (!running_) emit closeRequested();
    });
    connect(consulta->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!records_ || running_) return;
        records_->sortByColumn(static_cast<std::size_t>(column));
        // The block plan is built from the list, so a new record order needs a new plan before the
        // grids are redrawn.
        if (inBlocks_) plan_ = screens::PlanBlocks(*records_);
        recordModel_.refresh();
        blockModel_.refresh();
        selectShownRows();
    });
    connect(consulta->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The running_ test matters because selectShownRows moves the current row itself
                // during a run. Without it those moves would be written back as if the clerk had
                // made them.
                if (records_ && current.isValid() && !running_) {
                    records_->select(static_cast<std::size_t>(current.row()));
                }
            });
    connect(consulta2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !running_) {
                    plan_.grid.selected = static_cast<std::size_t>(current.row());
                }
            });
    // Enter and a double click both activate a row.
    connect(consulta, &QTableView::activated, this,
            [this](const QModelIndex& index) { consultaDblClick(index.row()); });
    connect(&worker_, &RunWorker::finished, this, [this] {
        // An empty jobDone_ means that the finished job was not started here. The exchange empties
        // the member before the call, so the follow-up may start another job without its own
        // follow-up being wiped afterwards.
        if (jobDone_) std::exchange(jobDone_, {})();
    });
    connect(&worker_, &RunWorker::failed, this, [this](const QString& message) {
        if (!jobDone_) return;
        // A failed job still gets its follow-up after the message. For a send this means that
        // endRun runs and unlocks the panel.
        worker_.prompt().message(message.toStdString());
        std::exchange(jobDone_, {})();
    });
    // Must come after createSendBar, whose controls it touches.
    setRunning(false);
}

// Creates the controls that setRunning and showPendingList use without checking, so the
// constructor must call it before either. The choices and texts are filled in later from bar_.
QWidget* EventsPanel::createSendBar() {
    con_filtro2 = new QWidget;
    con_filtro2->setObjectName("con_filtro2");
    apartir = new QComboBox;
    apartir->setObjectName("apartir");
    apartir->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    unico = new QLineEdit;
    unico->setObjectName("unico");
    unico->setMaxLength(static_cast<int>(screens::SendBar::unicoLength));
    unico->setPlaceholderText("Funcionário");
    unico->setMaximumWidth(unico->fontMetrics().horizontalAdvance("0000000") + 16);
    enviar_agora = new QPushButton("Enviar Agora");
    enviar_agora->setObjectName("enviar_agora");
    enviar_agora->setDefault(true);
    progresso = new QLabel;
    progresso->setObjectName("progresso");
    barra = new QProgressBar;
    barra->setObjectName("barra");
    barra->setFormat("%p%");
    parar = new QPushButton("&Parar");
    parar->setObjectName("parar");
    parar->setToolTip("Para depois do lote em andamento");

    auto* layout = new QHBoxLayout(con_filtro2);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(apartir);
    layout->addWidget(unico);
    layout->addWidget(enviar_agora);
    layout->addSpacing(12);
    layout->addWidget(progresso, 1);
    layout->addWidget(barra, 1);
    layout->addWidget(parar);

    connect(apartir, &QComboBox::activated, this, &EventsPanel::apartirClick);
    // textEdited reports typing only, so the clear() calls in this class do not reach bar_ through
    // here.
    connect(unico, &QLineEdit::textEdited, this,
            [this](const QString& text) { bar_.typeWorker(text.toStdString()); });
    connect(enviar_agora, &QPushButton::clicked, this, &EventsPanel::enviar_agoraClick);
    connect(parar, &QPushButton::clicked, this, [this] {
        worker_.requestStop();
        // The disabled button doubles as a mark that a stop was asked for: showRunState and
        // showRunEnded test it before they replace the text set here.
        parar->setEnabled(false);
        progresso->setText("Parando após o lote em andamento...");
    });
    return con_filtro2;
}

void EventsPanel::showPendingList(screens::PendingList records, screens::RunMode mode,
                                  RunRequest request) {
    // The event, the plan and the bar are all derived before the list is moved into records_.
    // After the move the parameter can no longer be relied on.
    const std::string event = records.protocolEvent();
    inBlocks_ = screens::sentInBlocks(event);
    plan_ = inBlocks_ ? screens::PlanBlocks(records) : screens::BlockPlan{};
    bar_ = screens::prepareSendBar(event, mode, records);
    records_ = std::move(records);
    request_ = std::move(request);

    titulo->setText(QString::fromStdString(records_->title()));
    con_filtro2->show();
    resposta->clear();
    // The models get the addresses of the grids inside records_ and plan_. Later updates must
    // therefore assign into these same objects, as showRunState does, and then call refresh.
    recordModel_.setGrid(&*records_);
    blockModel_.setGrid(&plan_.grid);
    consulta2->setVisible(inBlocks_);
    const bool processes = event == "S-1070";
    // Both layouts share out the same 551 pixels: 171 + 380 for S-1070 and 71 + 480 for the
    // others. Column 1 is set to stretch below and then takes whatever room is left.
    consulta->setColumnWidth(0, processes ? 171 : 71);
    consulta->setColumnWidth(1, processes ? 380 : 480);
    consulta->setColumnWidth(2, widthFor(*consulta, "1.1.202612.0000000000000000000"));
    consulta->setColumnWidth(3, widthFor(*consulta, "00/00/0000 00:00:00"));
    consulta->setColumnWidth(4, widthFor(*consulta, "1.1.0000000000000000000"));
    consulta->setColumnWidth(5, widthFor(*consulta, "Ok."));
    consulta->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (int column = 3; column <= 5; ++column) {
        // The block grid's columns sit one place further right, so its column 3 takes the width of
        // column 2 above, 4 that of 3, and 5 that of 4.
        consulta2->setColumnWidth(column, consulta->columnWidth(column - 1));
    }

    apartir->clear();
    for (const std::string& item : bar_.apartir) apartir->addItem(QString::fromStdString(item));
    apartir->setCurrentIndex(static_cast<int>(bar_.chosen));
    unico->clear();
    unico->setVisible(bar_.unicoVisible);
    enviar_agora->setText(QString::fromStdString(bar_.enviarAgoraCaption));
    progresso->clear();
    // Puts the value below the minimum, so the setRunning(false) that follows hides the bar of an
    // earlier run.
    barra->reset();
    setRunning(false);
    selectShownRows();
    consulta->setFocus();
}

// Connected to activated, which reports only the clerk's choices. The setCurrentIndex in
// showPendingList does not come through here.
void EventsPanel::apartirClick(int item) {
    if (item < 0) return;
    bar_.choose(static_cast<std::size_t>(item));
    unico->clear();
    unico->setVisible(bar_.unicoVisible);
    if (bar_.unicoVisible) unico->setFocus();
}

void EventsPanel::enviar_agoraClick() {
    if (!records_ || running_) return;
    if (bar_.chosen == screens::SendBar::OnlyWorker && builders::trimmed(bar_.unico).empty()) {
        worker_.prompt().message("Indique o Funcionário a enviar.");
        unico->setFocus();
        return;
    }
    // Tested before the panel is locked: startJob drops the follow-up of a job the worker refuses,
    // and without endRun nothing would unlock the controls.
    if (worker_.busy()) return;
    // Both the job and its follow-up hold this pointer, so the copies live until the later of the
    // two is gone.
    const auto run = std::make_shared<Run>(Run{*records_, plan_, bar_, 0, 0, {}, {}});
    emit runStarted();
    setRunning(true);
    // Taken as local copies so that the job does not read the panel's members from the worker
    // thread. The builder is copied as a pointer and is dereferenced in the job, so a run needs a
    // request with a builder set.
    const bool inBlocks = inBlocks_;
    const RunRequest request = request_;
    startJob(
        [this, run, request, inBlocks](shell::Application& application) {
            screens::SendRun send(application.component(), application.mainScreen().session(),
                                  worker_.prompt(), *request.builder, request.context,
                                  request.settings);
            send.refreshCompanyAndCounters = [&application] {
                application.mainScreen().refreshCompanyAndCounters();
            };
            // The run asks this itself, so a press on "Parar" takes effect when the run next looks
            // and does not cut off the step in hand.
            send.stopRequested = [this] { return worker_.stopRequested(); };
            // Called on the worker thread. The blocking call lets the panel read the Run without a
            // lock, but it would deadlock if it were made from the window's own thread.
            send.progress = [this, &run](std::size_t position, std::size_t count) {
                run->position = position;
                run->count = count;
                // The panel copies the grids while the run waits for it.
                QMetaObject::invokeMethod(
                    this, [this, &run] { showRunState(*run); }, Qt::BlockingQueuedConnection);
            };
            send.ended = [this, &run] {
                QMetaObject::invokeMethod(
                    this, [this, &run] { showRunEnded(*run); }, Qt::BlockingQueuedConnection);
            };
            // The run works on the copies in Run, so the panel's grids change only when
            // showRunState takes them over.
            run->outcome = inBlocks ? send.runBlocks(run->records, run->plan, run->bar)
                                    : send.runRecords(run->records, run->bar);
            run->memos = send.memos;
        },
        [this, run] { endRun(*run); });
}

void EventsPanel::startJob(RunWorker::Job job, std::function<void()> done) {
    // Set before the job starts, so that the follow-up is in place however soon the job ends. If
    // the worker refuses the job, it is dropped again.
    jobDone_ = std::move(done);
    if (!worker_.run(std::move(job))) jobDone_ = nullptr;
}

void EventsPanel::consultaDblClick(int row) {
    // Single records only: with events sent in blocks, activating a row does nothing.
    if (!records_ || running_ || inBlocks_ || worker_.busy()) return;
    const screens::RecordGrid::Row& cells = records_->row(static_cast<std::size_t>(row));
    // A record without a protocol has no batch to ask about.
    if (builders::trimmed(cells[screens::RecordGrid::Protocol]).empty()) return;
    screens::SentBatches batch(records_->protocolEvent());
    batch.add({cells[screens::RecordGrid::Key], cells[screens::RecordGrid::Text],
               cells[screens::RecordGrid::Protocol], "", "", cells[screens::RecordGrid::Receipt],
               "0", "0", "", "", ""});
    screens::ReceiptInputs inputs;
    inputs.companyCode = request_.context.companyCode;
    inputs.consolidationFlag = request_.context.consolidationFlag;
    resposta->clear();
    // Filled on the worker and read on the window's thread once the job is over. If the query
    // fails it stays empty, and the response text remains blank.
    const auto lines = std::make_shared<std::vector<std::string>>();
    startJob(
        [batch, inputs, lines](shell::Application& application) {
            *lines = screens::ShowBatchResult(application.component(),
                                              application.mainScreen().session(), batch, inputs);
        },
        [this, lines] {
            for (const std::string& line : *lines) {
                resposta->appendPlainText(QString::fromStdString(line));
            }
        });
}

void EventsPanel::showRunState(const Run& run) {
    *records_ = run.records;
    // The copied grids carry the run's selected row with them, which is how selectShownRows below
    // can follow the record or block in hand.
    plan_ = run.plan;
    recordModel_.refresh();
    blockModel_.refresh();
    selectShownRows();
    // No progress has been reported yet. Going on would set the range to 0..0, which Qt draws as a
    // bar that never stops moving.
    if (run.count == 0) return;
    barra->setRange(0, static_cast<int>(run.count));
    // The item in hand is not done yet, so it is not counted: at item 3 of 10 the bar stands at 2,
    // or 20%.
    barra->setValue(static_cast<int>(run.position) - 1);
    if (!parar->isEnabled()) return;  // "Parar" was pressed: its note stays
    const QString current =
        inBlocks_ ? QString("Bloco %1").arg(run.plan.grid.selected + 1)
                  : QString("Registro %1")
                        .arg(QString::fromStdString(
                            run.records.row(run.records.selectedRow())[screens::RecordGrid::Key]));
    progresso->setText(
        QString("%1 de %2 — enviando: %3").arg(run.position).arg(run.count).arg(current));
}

void EventsPanel::showRunEnded(const Run& run) {
    showRunState(run);
    if (run.count == 0) return;
    // The last item is done now: at 10 of 10 showRunState left the bar at 9, and this fills it.
    barra->setValue(static_cast<int>(run.position));
    if (parar->isEnabled()) progresso->setText(QString("%1 de %2").arg(run.position).arg(run.count));
}

void EventsPanel::endRun(Run& run) {
    // Brings over what changed since the last progress report, and must come before the closing
    // texts because it may write to the same label.
    showRunState(run);
    if (run.outcome.succeeded()) {
        barra->setValue(barra->maximum());
        progresso->setText("Concluído.");
    } else if (run.outcome.finished) {
        // Not everything went: the clerk must see it without reading the log.
        barra->setValue(barra->maximum());
        // The summary is the log's last line; the label says where to look.
        progresso->setText("Concluído com pendências: veja o Log.");
        progresso->setToolTip(QString::fromStdString(run.outcome.summary()));
        progresso->setStyleSheet("color: #b00000;");
    } else {
        progresso->setText(run.outcome.stopped ? "Parado pelo usuário." : "Interrompido por erro.");
    }
    // Comes after the bar's final value is set, since setRunning decides from that value whether
    // the bar stays visible.
    setRunning(false);
    emit runEnded(run.memos);
}

void EventsPanel::setRunning(bool running) {
    running_ = running;
    if (running) {
        // Removes the red text and the hint that an earlier run with pending items left on the
        // label.
        progresso->setStyleSheet({});
        progresso->setToolTip({});
    }
    for (QWidget* control : {static_cast<QWidget*>(enviar_agora), static_cast<QWidget*>(apartir),
                             static_cast<QWidget*>(unico), static_cast<QWidget*>(strip->fechar)}) {
        control->setEnabled(!running);
    }
    // Overrides what the loop just did for this button, which also needs the bar's permission when
    // no run is going.
    enviar_agora->setEnabled(!running && bar_.enviarAgoraEnabled);
    parar->setVisible(running);
    parar->setEnabled(running);
    // A bar that has advanced stays in view after the run, while one still at 0 or reset is
    // hidden.
    barra->setVisible(running || barra->value() > 0);
}

void EventsPanel::selectShownRows() {
    if (records_ && !records_->rows().empty()) {
        consulta->selectRow(static_cast<int>(records_->selectedRow()));
    }
    if (inBlocks_ && !plan_.grid.rows.empty()) {
        consulta2->selectRow(static_cast<int>(plan_.grid.selected));
    }
}

}  // namespace app
