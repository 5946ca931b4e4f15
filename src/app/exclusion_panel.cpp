/*
 * Lets the clerk pick an event already sent, or type a CPF and a receipt, and runs its exclusion
 * on the worker. The state lives in screen_: the controls pass each input to it, and showSelection
 * then redraws the fields and buttons from it. startExclusion copies the selection and the typed
 * values to a second screen object on the worker, and the resulting selection comes back to
 * screen_ when the job ends. Since the handlers and setWorking use screen_ unchecked, createScreen
 * must run before them, and open() starts over with a new one.
 */
#include "app/exclusion_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <chrono>
#include <exception>
#include <string>

#include "app/main_window.h"
#include "screens/event_choice.h"
#include "shell/application.h"

namespace app {

namespace {

using screens::ExclusionList;

// Passes the length explicitly, because a string_view need not end in a null character.
QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

QLineEdit* shownValue(const char* name, int characters) {
    auto* value = new QLineEdit;
    value->setObjectName(name);
    value->setReadOnly(true);
    value->setFocusPolicy(Qt::NoFocus);
    // Caps the field at the given number of digits plus two for its margins, so 6 characters get
    // the width of 8 zeros.
    value->setMaximumWidth(value->fontMetrics().horizontalAdvance('0') * (characters + 2));
    return value;
}

// std::tm counts years from 1900 and months from 0, so 2026 becomes 126 and December becomes 11.
// The remaining fields stay zero, which makes the time midnight.
std::tm dayOf(const QDate& date) {
    std::tm day{};
    day.tm_year = date.year() - 1900;
    day.tm_mon = date.month() - 1;
    day.tm_mday = date.day();
    return day;
}

}  // namespace

ExclusionPanel::ExclusionPanel(TMenuPrinc& window)
    : window_(window), job_(window.runWorker(), this), model_(this) {
    setObjectName("tela5");
    strip = new PanelTitleStrip("S-3000 - EXCLUSÃO DE EVENTO");
    // The controls connected below need a screen_ from the start. It also gives the model its list
    // before createGrid attaches the view to it.
    createScreen(screens::RunMode::Generate);
    createGrid();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(strip);
    layout->addWidget(createChoice());
    layout->addWidget(consulta3, 1);
    layout->addWidget(createSelectionLine());
    layout->addWidget(createInteractiveGroup());

    connect(strip, &PanelTitleStrip::closeClicked, this, [this] {
        if (!working()) emit closeRequested();
    });
    // Locks and unlocks the inputs as the job starts and ends, so startExclusion does not have to
    // do it.
    connect(&job_, &PanelJob::runningChanged, this, &ExclusionPanel::setWorking);
    open(screens::RunMode::Generate);
}

QWidget* ExclusionPanel::createChoice() {
    exc_evento = new QComboBox;
    exc_evento->setObjectName("exc_evento");
    for (const screens::ExcludableEvent& event : screens::excludableEvents()) {
        exc_evento->addItem(text(event.code));
    }
    exc_desc = new QLabel;
    exc_desc->setObjectName("exc_desc");
    exc_desc->setFrameShape(QFrame::StyledPanel);
    // Ignoring the label's preferred width keeps a long description from forcing the whole panel
    // wider.
    exc_desc->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    exc_data = new QDateEdit(QDate::currentDate());
    exc_data->setObjectName("exc_data");
    exc_data->setDisplayFormat("dd/MM/yyyy");
    exc_data->setCalendarPopup(true);

    auto* choice = new QWidget;
    auto* layout = new QHBoxLayout(choice);
    layout->setContentsMargins(6, 2, 6, 2);
    auto* eventCaption = new QLabel("&Evento:");
    eventCaption->setBuddy(exc_evento);
    layout->addWidget(eventCaption);
    layout->addWidget(exc_evento);
    layout->addWidget(exc_desc, 1);
    auto* sinceCaption = new QLabel("&Desde:");
    sinceCaption->setBuddy(exc_data);
    layout->addWidget(sinceCaption);
    layout->addWidget(exc_data);

    // activated reports only the clerk's choice, so the setCurrentIndex(-1) in open() loads
    // nothing.
    connect(exc_evento, &QComboBox::activated, this, [this] {
        const std::string event = exc_evento->currentText().toStdString();
        loadList([this, event] { screen_->chooseEvent(event); });
    });
    // This also fires when the field merely loses focus. As long as no event is chosen, loadList
    // ignores it.
    connect(exc_data, &QDateEdit::editingFinished, this, [this] {
        // The day is read now and captured by value, so the load works with what the field held at
        // this moment.
        const std::tm since = dayOf(exc_data->date());
        loadList([this, since] { screen_->changeSince(since); });
    });
    return choice;
}

void ExclusionPanel::createGrid() {
    consulta3 = new QTableView;
    consulta3->setObjectName("consulta3");
    consulta3->setModel(&model_);
    consulta3->setSelectionBehavior(QAbstractItemView::SelectRows);
    consulta3->setSelectionMode(QAbstractItemView::SingleSelection);
    consulta3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    consulta3->setAlternatingRowColors(true);
    consulta3->verticalHeader()->setDefaultSectionSize(consulta3->fontMetrics().height() + 6);
    QHeaderView* headings = consulta3->horizontalHeader();
    const int digit = consulta3->fontMetrics().horizontalAdvance('0');
    // Widths are in digits of the grid's font: with a digit of 8 pixels, the first column gets 80.
    // The table must keep one entry per column of the list, in the same order.
    const int widths[ExclusionList::columnCount] = {10, 40, 0, 20, 26, 3};
    for (int column = 0; column < static_cast<int>(ExclusionList::columnCount); ++column) {
        headings->resizeSection(column, widths[column] * digit);
    }
    // Set after the loop, so this column gives up its fixed width and fills the room the others
    // leave.
    headings->setSectionResizeMode(ExclusionList::Text, QHeaderView::Stretch);
    // The list shows the record, its name, the day and the receipt: not the protocol.
    consulta3->hideColumn(ExclusionList::Protocol);
    // clicked comes from the mouse only. The selectRow in showList therefore does not choose the
    // row a second time.
    connect(consulta3, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (working()) return;
        screen_->chooseRow(static_cast<std::size_t>(index.row()));
        showSelection();
    });
}

QWidget* ExclusionPanel::createSelectionLine() {
    exc_item1 = shownValue("exc_item1", 6);
    exc_cod = shownValue("exc_cod", 6);
    exc_status = shownValue("exc_status", 1);
    exc_func = new QComboBox;
    exc_func->setObjectName("exc_func");
    exc_func->setMinimumContentsLength(8);
    exc_item2 = shownValue("exc_item2", 23);
    // Lifts the limit shownValue has just set, so the receipt field can grow with the line.
    exc_item2->setMaximumWidth(QWIDGETSIZE_MAX);
    exc_enviar_agora = new QPushButton;
    exc_enviar_agora->setObjectName("exc_enviar_agora");

    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(6, 2, 6, 2);
    for (QWidget* value : {static_cast<QWidget*>(exc_item1), static_cast<QWidget*>(exc_cod),
                           static_cast<QWidget*>(exc_status), static_cast<QWidget*>(exc_func)}) {
        layout->addWidget(value);
    }
    layout->addWidget(exc_item2, 1);
    layout->addWidget(exc_enviar_agora);

    // showSelection refills this same box. That is harmless inside its own handler, because
    // activated is not emitted for changes made by code.
    connect(exc_func, &QComboBox::activated, this, [this](int position) {
        if (working() || position < 0) return;
        screen_->chooseWorker(static_cast<std::size_t>(position));
        showSelection();
    });
    connect(exc_enviar_agora, &QPushButton::clicked, this, [this] { startExclusion(false); });
    return line;
}

QGroupBox* ExclusionPanel::createInteractiveGroup() {
    exclusaoInterativa = new QGroupBox("Exclusão Interativa");
    exclusaoInterativa->setObjectName("exclusaoInterativa");
    avu_cod = new QLineEdit;
    avu_cod->setObjectName("avu_cod");
    avu_cod->setMaxLength(static_cast<int>(screens::InteractiveExclusion::cpfLength));
    avu_rec = new QLineEdit;
    avu_rec->setObjectName("avu_rec");
    avu_rec->setMaxLength(static_cast<int>(screens::InteractiveExclusion::receiptLength));
    bt_excluir = new QPushButton("E&xcluir");
    bt_excluir->setObjectName("bt_excluir");

    auto* layout = new QHBoxLayout(exclusaoInterativa);
    auto* cpfCaption = new QLabel("&Cpf");
    cpfCaption->setBuddy(avu_cod);
    layout->addWidget(cpfCaption);
    layout->addWidget(avu_cod);
    auto* receiptCaption = new QLabel("&Nº Recibo");
    receiptCaption->setBuddy(avu_rec);
    layout->addWidget(receiptCaption);
    layout->addWidget(avu_rec, 1);
    layout->addWidget(bt_excluir);

    // Handled when the clerk leaves the field or presses Enter, not at each key, because a
    // half-typed CPF cannot be judged yet.
    connect(avu_cod, &QLineEdit::editingFinished, this, &ExclusionPanel::avu_codExit);
    // Unlike the CPF, the receipt is passed on at every change, so bt_excluir follows the typing.
    // The clear() in open() is reported here too, and by then screen_ is already the new one.
    connect(avu_rec, &QLineEdit::textChanged, this, [this](const QString& receipt) {
        screen_->typeReceipt(receipt.toStdString());
        showSelection();
    });
    connect(bt_excluir, &QPushButton::clicked, this, [this] { startExclusion(true); });
    return exclusaoInterativa;
}

void ExclusionPanel::open(screens::RunMode mode) {
    // Replacing screen_ during a job would hand the job's result to a screen it was not started
    // from.
    if (working()) return;
    createScreen(mode);
    screen_->open(dayOf(QDate::currentDate()));
    exc_data->setDate(QDate::currentDate());
    // Leaves no event chosen, and loadList refuses to load until there is one.
    exc_evento->setCurrentIndex(-1);
    exc_enviar_agora->setText(text(screen_->actionCaption()));
    avu_cod->clear();
    avu_rec->clear();
    showList();
}

// Makes a fresh screen for the mode and discards the old one with its list and selection. The mode
// is also kept in mode_, because startExclusion needs it again for the worker's screen.
void ExclusionPanel::createScreen(screens::RunMode mode) {
    mode_ = mode;
    shell::Application& application = window_.application();
    const screens::RunSettings settings{
        mode, screens::sendGroup("S-3000"),
        std::chrono::milliseconds(application.settingsScreen().seEsperaAposEnvio)};
    screen_ = std::make_unique<screens::ExclusionScreen>(
        application.component(), application.mainScreen().session(), window_.prompt(),
        application.buildContext(), settings);
    // Looks up consulta3 when it is called, not now, so it can be set here although the
    // constructor creates the grid later.
    screen_->waiting = [this](bool shown) {
        if (shown) {
            tela_aguarde_.emplace(consulta3);
        } else {
            tela_aguarde_.reset();
        }
    };
    // The model still points at the old screen's list, which the assignment above destroyed, so it
    // must be redirected before the grid is next drawn.
    model_.setGrid(&screen_->list);
}

// Gives both ways of loading the same guards and error handling: choosing an event and changing
// the day differ only in the call passed in.
void ExclusionPanel::loadList(const std::function<void()>& load) {
    if (working() || exc_evento->currentIndex() < 0) return;
    try {
        load();
    } catch (const std::exception& error) {
        window_.prompt().message(error.what());
    }
    // Runs after a failure too, so the grid and the fields match whatever screen_ holds by then.
    showList();
}

void ExclusionPanel::showList() {
    model_.refresh();
    consulta3->selectRow(static_cast<int>(screen_->list.selectedRow()));
    exc_desc->setText(QString::fromStdString(screen_->description()));
    showSelection();
}

// Copies the selection to the controls, never the other way. The two typed fields are left alone,
// so it can run at each key without disturbing the cursor.
void ExclusionPanel::showSelection() {
    const screens::ExclusionSelection& selection = screen_->selection;
    exc_item1->setText(QString::fromStdString(selection.event));
    exc_cod->setText(QString::fromStdString(selection.code));
    exc_status->setText(QString::fromStdString(selection.status));
    exc_func->clear();
    for (const std::string& worker : selection.workers) {
        exc_func->addItem(QString::fromStdString(worker));
    }
    // The index -1 leaves the box with no choice showing, which is the state startExclusion
    // refuses to run in.
    exc_func->setCurrentIndex(selection.chosenWorker ? static_cast<int>(*selection.chosenWorker)
                                                     : -1);
    exc_item2->setText(QString::fromStdString(selection.receipt));
    // Passes the current state back in: the lock does not change, but the buttons are enabled anew
    // from the selection just shown.
    setWorking(working());
}

void ExclusionPanel::avu_codExit() {
    if (working()) return;
    const std::string typed = avu_cod->text().toStdString();
    screen_->leaveCpf(typed);
    // Text was typed but screen_ kept no CPF, so it was refused: the field is emptied and takes
    // the focus back. Leaving the field empty is accepted, otherwise the clerk could not get out
    // of it.
    if (!typed.empty() && screen_->interactive.cpf.empty()) {
        avu_cod->clear();
        avu_cod->setFocus();
    }
    showSelection();
}

void ExclusionPanel::startExclusion(bool interactive) {
    if (working()) return;
    if (!interactive && !screen_->selection.chosenWorker) {
        screen_->run();  // tells the clerk to choose the worker
        exc_func->setFocus();
        return;
    }
    // Tested again here, so the exclusion does not depend on the button's enabled state alone.
    if (interactive && !screen_->canExclude()) return;
    struct Exclusion {
        screens::ExclusionSelection selection;
        screens::InteractiveExclusion interactive;
        screens::MessageArea memos;
    };
    // The worker gets copies, since the window's thread goes on reading screen_ to draw the panel.
    auto run = std::make_shared<Exclusion>(Exclusion{screen_->selection, screen_->interactive, {}});
    // Context and settings are built before the job starts, on the window's thread. The wait after
    // sending is read afresh, so a change made since createScreen counts.
    const builders::BuildContext context = window_.application().buildContext();
    const screens::RunSettings settings{
        mode_, screens::sendGroup("S-3000"),
        std::chrono::milliseconds(window_.application().settingsScreen().seEsperaAposEnvio)};
    // setWorking combines this flag with the lock, so exc_enviar_agora stays disabled after the
    // job too, until screen_ sets the flag again.
    screen_->actionEnabled = false;
    emit runStarted();
    job_.start(
        [this, run, context, settings, interactive](shell::Application& application) {
            // A screen that lives only for this job, built with the worker's prompt in place of
            // the window's.
            screens::ExclusionScreen runner(application.component(),
                                            application.mainScreen().session(),
                                            window_.runWorker().prompt(), context, settings);
            runner.selection = run->selection;
            runner.interactive = run->interactive;
            runner.refreshCompanyAndCounters = [&application] {
                application.mainScreen().refreshCompanyAndCounters();
            };
            if (interactive) {
                runner.exclude();
            } else {
                runner.run();
            }
            // Reached only if the call above returns. After an exception the copy still holds the
            // selection the job started with, and no messages.
            run->selection = runner.selection;
            run->memos = runner.memos;
        },
        [this, run] {
            // Only the selection is taken back. The typed CPF and receipt in screen_ stay as they
            // were.
            screen_->selection = run->selection;
            showSelection();
            emit runEnded(run->memos);
        });
}

void ExclusionPanel::setWorking(bool working) {
    for (QWidget* input : {static_cast<QWidget*>(exc_evento), static_cast<QWidget*>(exc_data),
                           static_cast<QWidget*>(consulta3), static_cast<QWidget*>(avu_cod),
                           static_cast<QWidget*>(avu_rec)}) {
        input->setEnabled(!working);
    }
    // These three need more than an idle worker: screen_ must allow each of them too. That is why
    // showSelection calls this again after every change.
    exc_func->setEnabled(!working && screen_->selection.workerBoxEnabled);
    exc_enviar_agora->setEnabled(!working && screen_->actionEnabled);
    bt_excluir->setEnabled(!working && screen_->canExclude());
}

}  // namespace app
