/*
 * Shows the eSocial events as radio buttons on three tabs, with one button group across them, so
 * one event at most is chosen in the whole widget. A constant table describes the buttons, and a
 * button's position in it is its group id, which ties together the button, its event name and its
 * table entry. Each button sits in a cell with its optional counter, and the cells are spread
 * again over more or fewer columns when the width changes. Choosing an event, by click or by code,
 * emits eventChosen.
 */
#include "app/event_tabs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>

namespace app {

namespace {

// One radio button as delivered. The tab value also serves as an index into the pages, and enabled
// is the upper limit: limitToLayout can switch a button off but does not switch on one that is
// disabled here.
struct EventButton {
    EventTabs::Tab tab;
    std::string_view name;     // objectName of the radio button
    std::string_view event;    // as the screens name it
    std::string_view caption;  // exactly as the window shows it
    bool enabled;
    std::string_view counter;  // the counter label beside it, if any
};

// Captions as the payroll clerk knows them, some spelling and spacing slips included.
constexpr std::array<EventButton, 45> eventButtons{{
    {EventTabs::Tables, "cbS1000", "S-1000", "S-1000 Informações do Empregador", true, ""},
    {EventTabs::Tables, "cbS1005", "S-1005",
     "S-1005 Tabela de Estabelecimentos e Obras de Construção Civil", true, ""},
    {EventTabs::Tables, "cbS1010", "S-1010", "S-1010 Tabela de Rubricas", true, "sta_1010"},
    {EventTabs::Tables, "cbS1020", "S-1020", "S-1020 Tabela de Lotações Tributárias", true, ""},
    {EventTabs::Tables, "cbS1030", "S-1030", "S-1030 Tabela de Cargos/Empregos Públicos", true,
     "sta_1030"},
    {EventTabs::Tables, "cbS1035", "S-1035", "S-1035 Tabela de Carreiras Públicas", false, ""},
    {EventTabs::Tables, "cbS1040", "S-1040", "S-1040 Tabela de Funções/Cargos em Comissão", false,
     ""},
    // The schedules' button carries the roles' caption.
    {EventTabs::Tables, "cbS1050", "S-1050", "S-1050 Tabela de Cargos/Empregos Públicos", true,
     "sta_1050"},
    {EventTabs::Tables, "cbS1060", "S-1060", "S-1060 Tabela de Ambientes de Trabalho", true,
     "sta_1060"},
    {EventTabs::Tables, "cbS1070", "S-1070",
     "S-1070 - Tabela de Processos Administrativos/Judiciais", true, "sta_1070"},
    {EventTabs::Tables, "cbS1080", "S-1080", "S-1080 - Tabela de Operadores Portuários", false, ""},
    {EventTabs::Periodic, "cbS1200", "S-1200", "S-1200 - Remuneração do Trabalhador", true, ""},
    {EventTabs::Periodic, "cbS1202", "S-1202", "S-1202 - Remuneração de trabalhadores RPPS", true,
     ""},
    {EventTabs::Periodic, "cbS1207", "S-1207", "S-1207 - Benefícios  Previdenciários - RPPS", true,
     ""},
    {EventTabs::Periodic, "cbS1210", "S-1210", "S-1210 - Pagamentos de Rendimentos do Trabalho",
     true, ""},
    {EventTabs::Periodic, "cbS1250", "S-1250", "S-1250 - Aquisição de Produção Rural", true, ""},
    {EventTabs::Periodic, "cbS1260", "S-1260",
     "S-1260 - Comercialização da Produção Rural Pessoa Física", false, ""},
    {EventTabs::Periodic, "cbS1270", "S-1270",
     "S-1270 - Contratação de Trabalhadores Avulsos Não Portuários", true, ""},
    {EventTabs::Periodic, "cbS1280", "S-1280", "S-1280 - Info. Complementares Eventos Periódicos",
     true, ""},
    {EventTabs::Periodic, "cbS1295", "S-1295", "S-1295 - Totalização p/ Pagto em Contingência",
     true, ""},
    {EventTabs::Periodic, "cbS1298", "S-1298", "S-1298 - Reabertura dos Eventos Periódicos", true,
     ""},
    {EventTabs::Periodic, "cbS1299", "S-1299", "S-1299 - Fechamento dos Eventos Periódicos", true,
     ""},
    {EventTabs::Periodic, "cbS1300", "S-1300", "S-1300 - Contribuição Sindical Patronal", false,
     ""},
    {EventTabs::NonPeriodic, "cbS2190", "S-2190",
     "S-2190 - Admissão de Trabalhador - Registro Preliminar", false, "sta_2190"},
    {EventTabs::NonPeriodic, "cbS2200", "S-2200", "S-2200 - Evento Admissão", true, "sta_2200"},
    {EventTabs::NonPeriodic, "cbS2205", "S-2205",
     "S-2205 - Alteração Dados Cadastrais do Trabalhador", true, "sta_2205"},
    {EventTabs::NonPeriodic, "cbS2206", "S-2206", "S-2206 - Alteração do Contrato de Trabalho",
     true, "sta_2206"},
    {EventTabs::NonPeriodic, "cbS2210", "S-2210", "S-2210 - Comunicação de Acidente de Trabalho",
     true, "sta_2210"},
    {EventTabs::NonPeriodic, "cbS2220", "S-2220", "S-2220 -  Monitoramento da Saúde do Trabalhador",
     true, ""},
    {EventTabs::NonPeriodic, "cbS2221", "S-2221",
     "S-2221 - Exame Toxicológico do Motorista Profissional ", true, "sta_2221"},
    {EventTabs::NonPeriodic, "cbS2230", "S-2230", "S-2230 - Afastamento Temporário", true,
     "sta_2230"},
    {EventTabs::NonPeriodic, "cbS2230_ferias", "S-2230-Férias",
     "S-2230 - Afastamento Temporário - FÉRIAS", true, "sta_2230_ferias"},
    {EventTabs::NonPeriodic, "cbS2240", "S-2240",
     "S-2240 - Condições Ambientais do Trabalho - Fatores de Risco", true, "sta_2240"},
    {EventTabs::NonPeriodic, "cbS2245", "S-2245",
     "S-2245 - Treinamentos, Capacitações, Exercícios Simulados ", true, ""},
    {EventTabs::NonPeriodic, "cbS2250", "S-2250", "S-2250 - Aviso Prévio", true, "sta_2250"},
    {EventTabs::NonPeriodic, "cbs2260", "S-2260", "S-2260 - Convocação para Trabalho Intermitente",
     true, ""},
    {EventTabs::NonPeriodic, "cbS2298", "S-2298", "S-2298 - Reintegração", true, "sta_2298"},
    {EventTabs::NonPeriodic, "cbS2299", "S-2299", "S-2299 - Desligamento", true, "sta_2299"},
    {EventTabs::NonPeriodic, "cbS2300", "S-2300", "S-2300 - Trabalhador Sem Vínculo - Início", true,
     ""},
    {EventTabs::NonPeriodic, "cbS2306", "S-2306",
     "S-2306 - Trabalhador Sem Vínculo - Alteração Contratual", true, ""},
    {EventTabs::NonPeriodic, "cbS2399", "S-2399", "S-2399 - Trabalhador Sem Vínculo - Término",
     true, ""},
    {EventTabs::NonPeriodic, "cbS2400", "S-2400",
     "S-2400 - Cadastro de Benefícios Previdênciários - RPPS", true, ""},
    {EventTabs::NonPeriodic, "cbS2500", "S-2500", "S-2500 Processo Trabalhista", true, "sta_2500"},
    {EventTabs::NonPeriodic, "cbS2501", "S-2501",
     "S-2501 Informações de Tributos Decorrentes Processo Trabalhista", true, "sta_2501"},
    {EventTabs::NonPeriodic, "cbS3000", "S-3000", "S-3000 - Exclusão de Eventos", true, ""},
}};

// The length is passed on explicitly, because a string_view need not end in a null character.
QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

EventTabs::EventTabs(QWidget* parent) : QTabWidget(parent), group_(new QButtonGroup(this)) {
    setObjectName("pgcEventos");
    // The pages are stored in the order of these titles and later indexed by Tab, so the titles
    // must follow the order of its values.
    const std::array<const char*, 3> titles{"Eventos de Tabela", "Eventos Periódicos",
                                            "Eventos Não Periódicos"};
    for (const char* title : titles) {
        // A tab too small for its list scrolls it down, never sideways.
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        auto* row = new QHBoxLayout;
        row->addLayout(grid);
        row->addStretch();
        layout->addLayout(row);
        // This stretch keeps the buttons at the top and must stay the last item: addBelowButtons
        // inserts just before it.
        layout->addStretch();
        scroll->setWidget(page);
        // The page starts with zero columns, a count that placeCells is not called with, so its
        // first call does not return early.
        pages_.push_back({scroll, grid, {}, 0});
        pageLayouts_.push_back(layout);
        addTab(scroll, QString::fromUtf8(title));
    }
    // Ids count up from 0 in table order. limitToLayout uses an id as an index into eventButtons,
    // so no entry may be skipped here.
    int id = 0;
    for (const EventButton& button : eventButtons) {
        auto* radio = new QRadioButton(text(button.caption));
        radio->setObjectName(text(button.name));
        radio->setEnabled(button.enabled);
        group_->addButton(radio, id);
        events_[id++] = std::string(button.event);
        // The counter sits right after its button's caption.
        auto* cell = new QWidget;
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(radio);
        QLabel* counter = nullptr;
        if (!button.counter.empty()) {
            // Four digits are set while the cell is measured, so a counter that grows from [000]
            // to [0000] still fits.
            counter = new QLabel("[0000]");
            counter->setObjectName(text(button.counter));
            counter->setStyleSheet("color: #b00000; font-weight: bold");
            line->addWidget(counter);
            counters_[std::string(button.counter)] = counter;
        }
        line->addStretch();
        // Captions are never cut: a column is as wide as its widest caption and counter.
        cell->setMinimumWidth(cell->sizeHint().width());
        // The label is hidden after the measuring, since a layout leaves hidden widgets out of its
        // size hint and the cell would come out too narrow.
        if (counter) {
            counter->setText("[000]");
            counter->setVisible(false);
        }
        pages_[button.tab].cells.push_back(cell);
    }
    for (Page& page : pages_) placeCells(page, maximumColumns);
    // idClicked comes from the user's clicks and not from setChecked, which is why check emits
    // eventChosen itself.
    connect(group_, &QButtonGroup::idClicked, this, [this] { emit eventChosen(); });
}

void EventTabs::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    // The pages are laid out after the tab widget: their room follows from its new width.
    const QStyle& look = *style();
    // The scroll bar's width is set aside even when no bar is shown, so its appearing does not
    // change the columns. With a width of 1000, a frame of 2 and a bar of 16, the room is 1000 - 4
    // - 16 = 980, before the page's margins are taken off.
    const int room = event->size().width() - 2 * look.pixelMetric(QStyle::PM_DefaultFrameWidth) -
                     look.pixelMetric(QStyle::PM_ScrollBarExtent);
    for (std::size_t tab = 0; tab < pages_.size(); ++tab) {
        const QMargins margins = pageLayouts_[tab]->contentsMargins();
        placeCells(pages_[tab],
                   columnsThatFit(pages_[tab], room - margins.left() - margins.right()));
    }
}

// Tries the largest number of columns first and takes the first that fits. One column is the
// answer even when it is wider than the room, since there is nothing narrower to fall back on.
int EventTabs::columnsThatFit(const Page& page, int room) {
    for (int columns = maximumColumns; columns > 1; --columns) {
        if (widthOf(page, columns) <= room) return columns;
    }
    return 1;
}

// Adds the widest cell of each column and the gaps between columns, using the same
// column-by-column filling as placeCells; the two must change together or the width will not match
// what is shown. A negative spacing counts as zero.
int EventTabs::widthOf(const Page& page, int columns) {
    const int rows = rowsFor(page, columns);
    int width = std::max(0, page.grid->horizontalSpacing()) * (columns - 1);
    for (int column = 0; column < columns; ++column) {
        int widest = 0;
        // The last column may be short: 22 cells in 3 columns of 8 rows put cells 16 to 21 there,
        // so the end is cut from 24 to 22. A column past the last cell adds no width.
        for (int at = column * rows;
             at < std::min<int>((column + 1) * rows, static_cast<int>(page.cells.size())); ++at) {
            widest = std::max(widest, page.cells[static_cast<std::size_t>(at)]->minimumWidth());
        }
        width += widest;
    }
    return width;
}

// Rounds up so that every cell has a place: 22 cells in 3 columns give (22 + 2) / 3 = 8 rows.
// rowsPerColumn is the least, so a short list fills its first column before it starts another.
int EventTabs::rowsFor(const Page& page, int columns) {
    const int count = static_cast<int>(page.cells.size());
    return std::max(rowsPerColumn, (count + columns - 1) / columns);
}

void EventTabs::placeCells(Page& page, int columns) {
    // Resizing calls this for each page every time, and most of the work is saved when the column
    // count has not changed.
    if (columns == page.columns) return;
    page.columns = columns;
    const int rows = rowsFor(page, columns);
    // All cells leave the grid before any is placed again, because old and new positions overlap.
    // removeWidget does not delete a cell or change its parent.
    for (QWidget* cell : page.cells) page.grid->removeWidget(cell);
    for (int at = 0; at < static_cast<int>(page.cells.size()); ++at) {
        // Cells run down a column before the next begins: with 8 rows, cell 10 goes to row 2 of
        // column 1, both counted from 0.
        page.grid->addWidget(page.cells[static_cast<std::size_t>(at)], at % rows, at / rows);
    }
}

std::optional<std::string> EventTabs::checkedEvent() const {
    const int id = group_->checkedId();
    // The group gives -1 when no button is checked; real ids start at 0.
    if (id < 0) return std::nullopt;
    return events_.at(id);
}

QString EventTabs::checkedButtonName() const {
    const QAbstractButton* checked = group_->checkedButton();
    return checked ? checked->objectName() : QString();
}

void EventTabs::addBelowButtons(Tab tab, QWidget* inputs) {
    QVBoxLayout* layout = pageLayouts_.at(tab);
    // Inserting before the closing stretch puts the inputs right below the buttons, and further
    // inputs below those added earlier.
    layout->insertWidget(layout->count() - 1, inputs);
}

// Chooses an event from code and announces it as a click would, even if it was already checked. An
// unknown name leaves the choice as it is and emits nothing.
void EventTabs::check(const std::string& event) {
    for (const auto& [id, name] : events_) {
        if (name == event) {
            group_->button(id)->setChecked(true);
            emit eventChosen();
            return;
        }
    }
}

void EventTabs::showCounters(const std::vector<screens::CounterLabel>& counters) {
    for (const screens::CounterLabel& counter : counters) {
        QLabel* label = counterLabel(std::string(counter.name));
        if (!label) continue;
        label->setText(QString::fromStdString(counter.text));
        // A counter whose event is outside the layout stays hidden whatever the caller asks, so
        // fresh counts do not undo limitToLayout. Its text is updated all the same.
        label->setVisible(counter.visible && !outsideLayout_.contains(std::string(counter.event)));
    }
}

void EventTabs::limitToLayout(const std::function<bool(std::string_view event)>& layoutHas,
                              const QString& hint) {
    // The set is rebuilt on each call, so an event missing from one layout comes back when a later
    // one has it.
    outsideLayout_.clear();
    for (const auto& [id, event] : events_) {
        const EventButton& delivered = eventButtons.at(static_cast<std::size_t>(id));
        const bool has = layoutHas(event);
        QAbstractButton* radio = group_->button(id);
        // The state is worked out from the table and not from the button's present state, so
        // repeated calls do not add up.
        radio->setEnabled(delivered.enabled && has);
        radio->setToolTip(has ? QString() : hint);
        if (has) continue;
        outsideLayout_.insert(event);
        // The counter is hidden at once, without waiting for the next showCounters. For an event
        // back in the layout nothing is shown here; its counter returns with the next counts.
        if (QLabel* counter = counterLabel(std::string(delivered.counter))) counter->hide();
    }
}

// Gives null for a name without a label. That includes the empty name of a button without a
// counter, which the constructor does not store, so callers must test the result.
QLabel* EventTabs::counterLabel(const std::string& name) const {
    const auto found = counters_.find(name);
    return found == counters_.end() ? nullptr : found->second;
}

}  // namespace app
