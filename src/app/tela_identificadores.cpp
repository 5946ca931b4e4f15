/*
 * Builds the panel for three identifier queries and carries each from its inputs to its answer.
 * The number of the front tab is the kind of query, so showQuery, showIntervalFor and query() all
 * convert between tab index and IdentifierQueryKind. A click gathers the inputs into a plain
 * IdentifierQuery on the window's side and hands that copy to the run worker, whose job touches no
 * control. The optional result comes back to showAnswer, which fills the main window's memos and
 * the panel's own.
 */
#include "app/tela_identificadores.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/main_window.h"
#include "app/panel_job.h"

namespace app {

namespace {

using screens::IdentifierQueryKind;

// Each item shows the event's code and carries the enum value as its data. chosenEvent reads that
// data back, so the order of the items has no effect on the query.
QComboBox* eventList(const char* name, IdentifierQueryKind kind) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    for (esocial::TTipoEvento event : screens::identifierQueryEvents(kind)) {
        const std::string_view code = esocial::eventCode(event);
        // The size is passed along because a string_view need not end in a null character.
        list->addItem(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())),
                      static_cast<int>(event));
    }
    return list;
}

QFormLayout* formOn(QWidget* page) {
    auto* form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

esocial::Date dateOf(const QDate& date) { return {date.year(), date.month(), date.day()}; }

// Fractions of a second are dropped: 14:30:05.900 becomes 14:30:05.
esocial::DateTime momentOf(const QDateTime& moment) {
    const QTime time = moment.time();
    return {dateOf(moment.date()), time.hour(), time.minute(), time.second()};
}

// With no current item, currentData is invalid and toInt gives 0, so the result means something
// only when the list has at least one event.
esocial::TTipoEvento chosenEvent(const QComboBox* list) {
    return static_cast<esocial::TTipoEvento>(list->currentData().toInt());
}

}  // namespace

TelaIdentificadores::TelaIdentificadores(TMenuPrinc& window)
    : titulo(new PanelTitleStrip("IDENTIFICADORES DE EVENTOS")), window_(window) {
    setObjectName("tela_identificadores");
    edtInscricao = new QLineEdit;
    edtInscricao->setObjectName("edtInscricao");
    pgConsultas = new QTabWidget;
    pgConsultas->setObjectName("pgConsultas");
    // A vertical policy of Maximum stops the tabs from growing past their size hint, so spare
    // height goes to the stretch below the inputs.
    pgConsultas->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The order of these three calls must follow the values of IdentifierQueryKind, because the
    // index is cast to the kind and back. Swapping two tabs would send one tab's inputs as another
    // kind of query.
    pgConsultas->addTab(createEmployerTab(), "Empregador");
    pgConsultas->addTab(createTableTab(), "Tabela");
    pgConsultas->addTab(createWorkerTab(), "Trabalhador");

    // The clock is read once, so both ends of the interval fall on the same day. A panel built at
    // 14:30 starts with 00:00:00 to 14:30 of that day, and later openings do not move these
    // values.
    const QDateTime now = QDateTime::currentDateTime();
    edtInicio = new QDateTimeEdit(QDateTime(now.date(), QTime(0, 0)));
    edtInicio->setObjectName("edtInicio");
    edtFim = new QDateTimeEdit(now);
    edtFim->setObjectName("edtFim");
    for (QDateTimeEdit* moment : {edtInicio, edtFim}) {
        moment->setDisplayFormat("dd/MM/yyyy HH:mm:ss");
        moment->setCalendarPopup(true);
    }
    btnConsultar = new QPushButton("&Consultar");
    btnConsultar->setObjectName("btnConsultar");
    btnConsultar->setDefault(true);
    memoIdentificadores = new QPlainTextEdit;
    memoIdentificadores->setObjectName("memoIdentificadores");
    memoIdentificadores->setReadOnly(true);

    auto* inputs = new QFormLayout;
    inputs->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    inputs->addRow("Inscrição do Empregador", edtInscricao);
    inputs->addRow(pgConsultas);
    inputs->addRow("Recebidos a partir de", edtInicio);
    inputs->addRow("Recebidos até", edtFim);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConsultar);
    inputs->addRow(buttons);

    auto* left = new QVBoxLayout;
    left->addLayout(inputs);
    left->addStretch();
    auto* body = new QHBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addLayout(left, 2);
    body->addWidget(memoIdentificadores, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titulo);
    layout->addLayout(body, 1);

    connect(titulo, &PanelTitleStrip::closeClicked, &window_, &TMenuPrinc::closeScreens);
    // Connected after the tabs and both interval boxes exist: adding the first tab already emits
    // currentChanged, and showIntervalFor would then use boxes not yet created. The direct call at
    // the end of the constructor makes up for that missed signal.
    connect(pgConsultas, &QTabWidget::currentChanged, this, &TelaIdentificadores::showIntervalFor);
    connect(btnConsultar, &QPushButton::clicked, this, &TelaIdentificadores::ConsultarClick);
    disableWhileWorking(*this, window_.runWorker());
    showIntervalFor(pgConsultas->currentIndex());
}

QWidget* TelaIdentificadores::createEmployerTab() {
    auto* page = new QWidget;
    auto* form = formOn(page);
    cbEventoEmpregador = eventList("cbEventoEmpregador", IdentifierQueryKind::Employer);
    edtPeriodo = new QDateEdit(QDate::currentDate());
    edtPeriodo->setObjectName("edtPeriodo");
    // The format hides the day, but the box still holds a full date, so query.period also carries
    // a day, at first today's.
    edtPeriodo->setDisplayFormat("MM/yyyy");
    form->addRow("Evento", cbEventoEmpregador);
    form->addRow("Período de Apuração", edtPeriodo);
    return page;
}

QWidget* TelaIdentificadores::createTableTab() {
    auto* page = new QWidget;
    auto* form = formOn(page);
    cbEventoTabela = eventList("cbEventoTabela", IdentifierQueryKind::Table);
    edtChave = new QLineEdit;
    edtChave->setObjectName("edtChave");
    // A placeholder is not text: a box left alone gives an empty tableKey, which the hint presents
    // to the user as all keys.
    edtChave->setPlaceholderText("todas");
    form->addRow("Evento", cbEventoTabela);
    form->addRow("Chave do Evento", edtChave);
    return page;
}

QWidget* TelaIdentificadores::createWorkerTab() {
    auto* page = new QWidget;
    auto* form = formOn(page);
    edtCpf = new QLineEdit;
    edtCpf->setObjectName("edtCpf");
    // Fits a CPF typed with its punctuation: 11 digits, two dots and a hyphen make 14 characters.
    edtCpf->setMaxLength(14);
    form->addRow("CPF do Trabalhador", edtCpf);
    return page;
}

// Each call replaces whatever was typed as inscription. If the tab does change, the signal also
// updates the interval boxes; if it does not, they are already right.
void TelaIdentificadores::showQuery(IdentifierQueryKind kind) {
    edtInscricao->setText(
        QString::fromStdString(window_.application().settingsScreen().edtIdEmpregador));
    pgConsultas->setCurrentIndex(static_cast<int>(kind));
}

// Disabled boxes keep their values, so an interval typed for one tab is still there after a visit
// to the employer's tab.
void TelaIdentificadores::showIntervalFor(int tab) {
    // The employer's query goes by the period; the others by when the service received.
    const bool byInterval = static_cast<IdentifierQueryKind>(tab) != IdentifierQueryKind::Employer;
    edtInicio->setEnabled(byInterval);
    edtFim->setEnabled(byInterval);
}

// Fills just the fields that belong to the front tab and leaves the others at their defaults. Text
// left in another tab therefore never reaches the query. Typed texts are trimmed but not checked
// here.
screens::IdentifierQuery TelaIdentificadores::query() const {
    screens::IdentifierQuery query;
    query.kind = static_cast<IdentifierQueryKind>(pgConsultas->currentIndex());
    query.inscription = edtInscricao->text().trimmed().toStdString();
    if (query.kind == IdentifierQueryKind::Employer) {
        query.event = chosenEvent(cbEventoEmpregador);
        query.period = dateOf(edtPeriodo->date());
        // Leaves before the interval is read, which matches the boxes being disabled for this
        // kind.
        return query;
    }
    if (query.kind == IdentifierQueryKind::Table) {
        query.event = chosenEvent(cbEventoTabela);
        query.tableKey = edtChave->text().trimmed().toStdString();
    } else {
        query.cpf = edtCpf->text().trimmed().toStdString();
    }
    query.start = momentOf(edtInicio->dateTime());
    query.end = momentOf(edtFim->dateTime());
    return query;
}

// The capture calls query() at the moment of the click, on the window's thread, and the job owns
// the result. Edits made while the query runs do not affect it, and the job needs no access to the
// controls.
void TelaIdentificadores::ConsultarClick() {
    callOnWorker(
        window_.runWorker(), *this,
        [query = query()](shell::Application& application) {
            return screens::consultIdentifiers(application.component(), query);
        },
        [this](const std::optional<screens::ServiceQueryResult>& answer) { showAnswer(answer); });
}

void TelaIdentificadores::showAnswer(const std::optional<screens::ServiceQueryResult>& answer) {
    // Without an answer, the memos keep what they showed before.
    if (!answer) return;
    QStringList lines;
    for (const std::string& line : answer->memoDados) lines << QString::fromStdString(line);
    const QString summary = lines.join('\n');
    window_.MemoResp->setPlainText(QString::fromStdString(answer->memoResp));
    window_.MemoDados->setPlainText(summary);
    // Brings the summary to the front in the main window, although MemoResp was filled as well.
    window_.pgWebservice->setCurrentWidget(window_.MemoDados);
    memoIdentificadores->setPlainText(summary);
}

}  // namespace app
