#include "app/event_tabs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <array>
#include <string_view>

namespace app {

namespace {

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

QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

}  // namespace

EventTabs::EventTabs(QWidget* parent) : QTabWidget(parent), group_(new QButtonGroup(this)) {
    setObjectName("pgcEventos");
    const std::array<const char*, 3> titles{"Eventos de Tabela", "Eventos Periódicos",
                                            "Eventos Não Periódicos"};
    // Long tabs hold two columns of buttons, so the window fits 1024 × 700.
    constexpr int rowsPerColumn = 12;
    std::array<QGridLayout*, 3> grids{};
    std::array<int, 3> placed{};
    for (std::size_t tab = 0; tab < titles.size(); ++tab) {
        // A small window scrolls the tab rather than cutting captions off.
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        auto* row = new QHBoxLayout;
        row->addLayout(grid);
        row->addStretch();
        layout->addLayout(row);
        layout->addStretch();
        scroll->setWidget(page);
        grids[tab] = grid;
        pageLayouts_.push_back(layout);
        addTab(scroll, QString::fromUtf8(titles[tab]));
    }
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
        if (!button.counter.empty()) {
            auto* counter = new QLabel("[000]");
            counter->setObjectName(text(button.counter));
            counter->setVisible(false);
            counter->setStyleSheet("color: #b00000; font-weight: bold");
            line->addWidget(counter);
            counters_[std::string(button.counter)] = counter;
        }
        line->addStretch();
        // Captions are never cut: a narrow window scrolls the tab instead.
        cell->setMinimumWidth(cell->sizeHint().width());
        const int at = placed[button.tab]++;
        grids[button.tab]->addWidget(cell, at % rowsPerColumn, at / rowsPerColumn);
    }
    connect(group_, &QButtonGroup::idClicked, this, [this] { emit eventChosen(); });
}

std::optional<std::string> EventTabs::checkedEvent() const {
    const int id = group_->checkedId();
    if (id < 0) return std::nullopt;
    return events_.at(id);
}

QString EventTabs::checkedButtonName() const {
    const QAbstractButton* checked = group_->checkedButton();
    return checked ? checked->objectName() : QString();
}

void EventTabs::addBelowButtons(Tab tab, QWidget* inputs) {
    QVBoxLayout* layout = pageLayouts_.at(tab);
    layout->insertWidget(layout->count() - 1, inputs);
}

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
        label->setVisible(counter.visible);
    }
}

QLabel* EventTabs::counterLabel(const std::string& name) const {
    const auto found = counters_.find(name);
    return found == counters_.end() ? nullptr : found->second;
}

}  // namespace app
