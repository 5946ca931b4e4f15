/*
 * Lists logged batches, shows a batch's answer and fetches receipts. batches_ holds the rows and
 * the selected row; listing, sorting and deleting change it directly and then call showBatches,
 * which brings the model, the selection and the receipt button in line. The two service calls
 * instead work on a shared copy given to job_, whose second callback brings the result to the
 * widgets. Meanwhile working() makes the user's handlers return early, so that the session and
 * batches_ are not used from two sides.
 */
#include "app/sent_batches_panel.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "builders/conversions.h"
#include "shell/application.h"

namespace app {

namespace {

using screens::SentBatches;

// Used both as the combo's entry and in receiptInputs, which compares the shown text with it; a
// different wording in either place would turn the filter off.
constexpr const char* onlyRejected = "Somente Registros Rejeitados";

QLabel* caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QString lines(const std::vector<std::string>& shown) {
    QStringList text;
    for (const std::string& line : shown) text << QString::fromStdString(line);
    return text.join('\n');
}

}  // namespace

// batches_ is built for the first event of the list, the one con_eve also shows first, so grid and
// filter agree before anything is listed.
SentBatchesPanel::SentBatchesPanel(shell::Application& application, RunWorker& worker,
                                   QWidget* parent)
    : QWidget(parent),
      application_(application),
      worker_(worker),
      job_(worker, this),
      batches_(std::string(screens::sentBatchEvents().front())),
      model_(this) {
    setObjectName("tela3_envios");
    strip = new PanelTitleStrip(
        QString::fromUtf8(SentBatches::browserTitle.data(), SentBatches::browserTitle.size()));
    titulo = strip->titulo;
    model_.setGrid(&batches_);
    // The order of building matters: the splitter needs consulta, the tab order needs the widgets
    // of createFilters too, and showBatches at the end uses the grid and the receipt button.
    createGrid();
    resposta = new QPlainTextEdit;
    resposta->setObjectName("resposta");
    resposta->setReadOnly(true);
    resposta->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The answer lines up its labels with dots.
    resposta->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* divisor = new QSplitter(Qt::Vertical);
    divisor->addWidget(consulta);
    divisor->addWidget(resposta);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(strip);
    layout->addWidget(createFilters());
    layout->addWidget(divisor, 1);

    // The filters first, then the grid, which takes the focus when the panel opens.
    setTabOrder(con_eve, con_dat);
    setTabOrder(con_dat, rejeitados);
    setTabOrder(rejeitados, buscar_recibo);
    setTabOrder(buscar_recibo, consulta);
    setTabOrder(consulta, resposta);
    setFocusProxy(consulta);

    connect(strip, &PanelTitleStrip::closeClicked, this, [this] {
        // A close request is dropped while a job runs, since its callbacks still write to this
        // panel.
        if (!working()) emit closeRequested();
    });
    connect(&job_, &PanelJob::runningChanged, this, &SentBatchesPanel::setWorking);
    showBatches();
}

QWidget* SentBatchesPanel::createFilters() {
    con_filtro = new QWidget;
    con_filtro->setObjectName("con_filtro");
    con_eve = new QComboBox;
    con_eve->setObjectName("con_eve");
    for (const std::string_view event : screens::sentBatchEvents()) {
        con_eve->addItem(QString::fromUtf8(event.data(), static_cast<qsizetype>(event.size())));
    }
    con_dat = new QDateEdit(QDate::currentDate());
    con_dat->setObjectName("con_dat");
    con_dat->setDisplayFormat("dd/MM/yyyy");
    con_dat->setCalendarPopup(true);
    rejeitados = new QComboBox;
    rejeitados->setObjectName("rejeitados");
    rejeitados->addItems({"<todos>", onlyRejected});
    buscar_recibo = new QPushButton("B&uscar Recibo de Entrega");
    buscar_recibo->setObjectName("buscar_recibo");
    progresso = new QLabel;
    progresso->setObjectName("progresso");
    // A long progress line is cut rather than widening the window.
    progresso->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QHBoxLayout(con_filtro);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(caption("&Eventos:", con_eve));
    layout->addWidget(con_eve);
    layout->addSpacing(12);
    layout->addWidget(caption("A &partir do Dia:", con_dat));
    layout->addWidget(con_dat);
    layout->addSpacing(12);
    layout->addWidget(caption("&Mostrar Status:", rejeitados));
    layout->addWidget(rejeitados);
    layout->addSpacing(12);
    layout->addWidget(progresso, 1);
    layout->addWidget(buscar_recibo);

    // activated fires when the user picks an entry, not when code changes the combo, so filling
    // the lists does not start a query.
    connect(con_eve, &QComboBox::activated, this, &SentBatchesPanel::ListSentBatches);
    connect(con_dat, &QDateEdit::editingFinished, this, &SentBatchesPanel::ListSentBatches);
    connect(rejeitados, &QComboBox::activated, this, &SentBatchesPanel::ListSentBatches);
    connect(buscar_recibo, &QPushButton::clicked, this, &SentBatchesPanel::buscar_reciboClick);
    return con_filtro;
}

void SentBatchesPanel::createGrid() {
    consulta = new QTableView;
    consulta->setObjectName("consulta");
    // setModel also creates the selection model that currentRowChanged is connected to below, so
    // it has to come first.
    consulta->setModel(&model_);
    consulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    consulta->setSelectionMode(QAbstractItemView::SingleSelection);
    consulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    consulta->setAlternatingRowColors(true);
    consulta->setContextMenuPolicy(Qt::CustomContextMenu);
    consulta->verticalHeader()->setDefaultSectionSize(consulta->fontMetrics().height() + 6);
    QHeaderView* headings = consulta->horizontalHeader();
    headings->setSectionsClickable(true);
    const int digit = consulta->fontMetrics().horizontalAdvance('0');
    // Widths are counted in digits: with a '0' of 8 pixels, the first column gets 80 and the last
    // 24.
    const int widths[SentBatches::columnCount] = {10, 40, 30, 20, 26, 3};
    for (int column = 0; column < static_cast<int>(SentBatches::columnCount); ++column) {
        headings->resizeSection(column, widths[column] * digit);
    }
    // Stretch gives this column whatever the others leave, so its entry in widths does not decide
    // its final size.
    headings->setSectionResizeMode(SentBatches::Text, QHeaderView::Stretch);

    PopupMenu1 = new QMenu(consulta);
    PopupMenu1->setObjectName("PopupMenu1");
    exc_protocolo = PopupMenu1->addAction("Excluir Protocolo");
    exc_protocolo->setObjectName("exc_protocolo");

    connect(headings, &QHeaderView::sectionClicked, this, [this](int column) {
        // A sort made during the receipt search would be lost anyway, because showSearch
        // overwrites batches_ with the job's copy.
        if (working()) return;
        batches_.sortByColumn(static_cast<std::size_t>(column));
        showBatches();
    });
    connect(consulta->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Without a current row, current.row() is -1, which would become a huge
                // std::size_t. While a job runs, the selection follows the job and is not the
                // user's choice.
                if (current.isValid() && !working()) {
                    batches_.select(static_cast<std::size_t>(current.row()));
                }
            });
    // A double click and Enter both activate a row.
    connect(consulta, &QTableView::activated, this, [this] { ShowBatchResult(); });
    connect(consulta, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (working()) return;
        // Selecting the row under the pointer updates batches_ through currentRowChanged, so the
        // menu's state and a deletion apply to the row clicked. A click below the last row keeps
        // the earlier selection.
        if (const QModelIndex under = consulta->indexAt(at); under.isValid()) {
            consulta->selectRow(under.row());
        }
        PopupMenu1Popup();
        PopupMenu1->exec(consulta->viewport()->mapToGlobal(at));
    });
    connect(exc_protocolo, &QAction::triggered, this, &SentBatchesPanel::exc_protocoloClick);
}

screens::SentBatchFilter SentBatchesPanel::filter() const {
    screens::SentBatchFilter chosen;
    chosen.companyCode = application_.mainScreen().companyCode();
    chosen.event = con_eve->currentText().toStdString();
    const QDate day = con_dat->date();
    // std::tm counts years from 1900 and months from 0: 5 March 2024 becomes 124, 2 and 5.
    chosen.since.tm_year = day.year() - 1900;
    chosen.since.tm_mon = day.month() - 1;
    chosen.since.tm_mday = day.day();
    return chosen;
}

screens::ReceiptInputs SentBatchesPanel::receiptInputs() const {
    screens::ReceiptInputs inputs;
    inputs.companyCode = application_.mainScreen().companyCode();
    inputs.consolidationFlag = application_.mainScreen().consolidationFlag();
    inputs.onlyRejected = rejeitados->currentText() == onlyRejected;
    // The hook is optional and runs last, so it sees the values set above and may change them.
    if (completeReceiptInputs) completeReceiptInputs(inputs);
    return inputs;
}

void SentBatchesPanel::ListSentBatches() {
    // The query below uses the session on the calling thread, which is allowed only while no job
    // owns it.
    if (working()) return;
    resposta->clear();
    try {
        batches_ = screens::ListSentBatches(application_.mainScreen().session(), filter());
    } catch (const std::exception& error) {
        // The old rows belong to the previous filter, so a failed listing replaces them with a new
        // SentBatches for the chosen event.
        batches_ = SentBatches(filter().event);
        worker_.prompt().message(error.what());
    }
    showBatches();
}

void SentBatchesPanel::showBatches() {
    model_.refresh();
    // The refresh comes first, so that the selection is laid on the model's present rows. It is
    // taken from batches_, which keeps the selected row across sorting and progress updates.
    consulta->selectRow(static_cast<int>(batches_.selectedRow()));
    buscar_recibo->setEnabled(!working() && batches_.canFetchReceipts());
}

void SentBatchesPanel::ShowBatchResult() {
    if (working()) return;
    const SentBatches::Row& selected = batches_.row(batches_.selectedRow());
    // A row with a blank protocol has no batch to ask about. The test stands before the clear, so
    // the answer already shown stays.
    if (builders::trimmed(selected[SentBatches::Protocol]).empty()) return;
    resposta->clear();
    struct Consultation {
        SentBatches batches;
        screens::ReceiptInputs inputs;
        std::vector<std::string> lines;
    };
    // Grid and filters are copied here, before the job starts, so the job need not read any
    // widget. Both lambdas share this record: the first writes its lines and the second shows
    // them.
    auto consultation = std::make_shared<Consultation>(Consultation{batches_, receiptInputs(), {}});
    job_.start(
        [consultation](shell::Application& application) {
            consultation->lines = screens::ShowBatchResult(
                application.component(), application.mainScreen().session(), consultation->batches,
                consultation->inputs);
        },
        [this, consultation] { resposta->setPlainText(lines(consultation->lines)); });
}

void SentBatchesPanel::buscar_reciboClick() {
    // The method is public and can be called without the button, so it tests the button's
    // conditions itself.
    if (working() || !batches_.canFetchReceipts()) return;
    struct Search {
        SentBatches batches;
        screens::ReceiptInputs inputs;
    };
    auto search = std::make_shared<Search>(Search{batches_, receiptInputs()});
    // Taken once before the job starts, so the progress text keeps the same total while batches_
    // is being replaced.
    const std::size_t count = batches_.filledRows().size();
    job_.start(
        [this, search, count](shell::Application& application) {
            screens::RecordReceipts(
                application.component(), application.mainScreen().session(), search->batches,
                search->inputs, worker_.prompt(), [this, count](const SentBatches& consulting) {
                    // The search runs on the worker, so the widgets are updated through a queued
                    // call, which does not hold up the job. consulting is captured by value
                    // because the display happens later, when the reference may no longer be valid
                    // or may show a later state.
                    QMetaObject::invokeMethod(
                        this, [this, consulting, count] { showSearch(consulting, count); },
                        Qt::QueuedConnection);
                });
        },
        [this, search] {
            // The job's copy, with what the search recorded in it, becomes the panel's own grid.
            // The signal goes out last, so a listener that reads batches() finds the new rows.
            batches_ = std::move(search->batches);
            progresso->clear();
            showBatches();
            emit receiptsRecorded();
        });
}

void SentBatchesPanel::showSearch(const SentBatches& consulting, std::size_t count) {
    // Replacing batches_ moves the visible selection to the batch being consulted. Rows count from
    // 0, so selected row 0 with a count of 5 reads "Consultando lote 1 de 5...".
    batches_ = consulting;
    showBatches();
    progresso->setText(
        QString("Consultando lote %1 de %2...").arg(consulting.selectedRow() + 1).arg(count));
}

void SentBatchesPanel::PopupMenu1Popup() {
    // Decided at each opening of the menu, because the answer depends on the row selected at that
    // moment.
    exc_protocolo->setEnabled(!working() && batches_.canDeleteSelected());
}

void SentBatchesPanel::exc_protocoloClick() {
    if (working() || !batches_.canDeleteSelected()) return;
    resposta->clear();
    try {
        // If the deletion throws, the assignment is skipped and the present list is shown again,
        // unlike a failed listing, which replaces it.
        batches_ =
            screens::deleteSelectedBatch(application_.mainScreen().session(), batches_, filter());
    } catch (const std::exception& error) {
        worker_.prompt().message(error.what());
    }
    showBatches();
}

// Follows the job's runningChanged signal. The grid is left enabled so that it can still be
// scrolled and show progress; its handlers test working() instead.
void SentBatchesPanel::setWorking(bool working) {
    for (QWidget* filterInput : {static_cast<QWidget*>(con_eve), static_cast<QWidget*>(con_dat),
                                 static_cast<QWidget*>(rejeitados)}) {
        filterInput->setEnabled(!working);
    }
    buscar_recibo->setEnabled(!working && batches_.canFetchReceipts());
}

}  // namespace app
