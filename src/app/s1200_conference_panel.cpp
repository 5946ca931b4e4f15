/*
 * Looks up a table for a typed competence and kind, shows it in a grid and offers it as a CSV
 * file. ProcurarClick gathers its inputs from this panel, the build context and the window's
 * period inputs, then runs the query directly on the calling thread. The result goes into grid_,
 * which the model reads, so each change of grid_ must be followed by showGrid to bring the view
 * and the save button in line.
 */
#include "app/s1200_conference_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <utility>

#include "app/csv_save.h"
#include "app/main_window.h"
#include "app/wait_picture.h"
#include "screens/period_inputs.h"

namespace app {

S1200ConferencePanel::S1200ConferencePanel(TMenuPrinc& window)
    : titulo(new PanelTitleStrip("CONFERÊNCIA S-1200")), window_(window), model_(this) {
    setObjectName("tela_s1200");
    conf_comp = new QLineEdit;
    conf_comp->setObjectName("conf_comp");
    conf_comp->setInputMask("99/9999");
    conf_comp->setFixedWidth(conf_comp->fontMetrics().horizontalAdvance("99/9999") + 24);
    conf_tipo = new QComboBox;
    conf_tipo->setObjectName("conf_tipo");
    conf_tipo->addItems({"Mensal", "Anual (13º)"});
    btnProcurar = new QPushButton("&Procurar");
    btnProcurar->setObjectName("btnProcurar");
    btnProcurar->setDefault(true);
    btnSalvarCsv = new QPushButton("&Salvar CSV...");
    btnSalvarCsv->setObjectName("btnSalvarCsv");
    grade_s1200 = new QTableView;
    grade_s1200->setObjectName("grade_s1200");
    grade_s1200->setModel(&model_);
    grade_s1200->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_s1200->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_s1200->horizontalHeader()->setStretchLastSection(true);
    // The model is given the member's address. Later results are assigned into the same grid_, so
    // the model needs only a refresh and no second setGrid.
    model_.setGrid(&grid_);

    auto* competence = new QLabel("&Competência:");
    competence->setBuddy(conf_comp);
    auto* inputs = new QHBoxLayout;
    inputs->setContentsMargins(8, 4, 8, 4);
    inputs->addWidget(competence);
    inputs->addWidget(conf_comp);
    inputs->addWidget(conf_tipo);
    inputs->addWidget(btnProcurar);
    inputs->addStretch();
    inputs->addWidget(btnSalvarCsv);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(titulo);
    layout->addLayout(inputs);
    layout->addWidget(grade_s1200, 1);
    setFocusProxy(conf_comp);

    connect(titulo, &PanelTitleStrip::closeClicked, &window_, &TMenuPrinc::closeScreens);
    connect(conf_comp, &QLineEdit::editingFinished, this, &S1200ConferencePanel::leaveCompetence);
    connect(btnProcurar, &QPushButton::clicked, this, &S1200ConferencePanel::ProcurarClick);
    // grid_ is read through this at the moment of the click, so the file gets the latest result
    // and not the one present when the button was connected.
    connect(btnSalvarCsv, &QPushButton::clicked, this,
            [this] { saveCsv(*this, window_.prompt(), grid_, "conferencia-s1200.csv"); });
    showGrid();
}

void S1200ConferencePanel::leaveCompetence() {
    // Accepted text is left alone. Rejected text is cleared and the focus brought back, so the
    // field does not keep a competence that the check refused.
    if (screens::competenceAccepted(conf_comp->text().toStdString())) return;
    conf_comp->clear();
    conf_comp->setFocus();
}

void S1200ConferencePanel::ProcurarClick() {
    const builders::BuildContext current = window_.application().buildContext();
    screens::ConferenceInputs inputs;
    inputs.companyCode = current.companyCode;
    inputs.consolidationFlag = current.consolidationFlag;
    // A masked field left untouched reads as its separator only.
    inputs.competence = conf_comp->text() == "/" ? "" : conf_comp->text().toStdString();
    inputs.kind = conf_tipo->currentText().toStdString();
    inputs.onlyWorker = window_.periodInputs->unico_1200->text().toStdString();
    try {
        std::optional<screens::TextTable> found;
        {
            // The inner block ends the life of wait as soon as the query returns or throws, so it
            // is already destroyed when the error message opens.
            const WaitPicture wait(this);
            found = screens::s1200Conference(window_.application().mainScreen().session(), inputs);
        }
        // No value means nothing to show: the previous result stays in the grid.
        if (!found) return;
        grid_ = std::move(*found);
    } catch (const std::exception& error) {
        // The grid is emptied before the message opens, so rows of an earlier search do not stand
        // there as if they answered the failed one.
        grid_ = screens::emptyConference();
        showGrid();
        window_.prompt().message(error.what());
        return;
    }
    showGrid();
}

void S1200ConferencePanel::showGrid() {
    model_.refresh();
    grade_s1200->resizeColumnsToContents();
    // The constructor calls this method too, so the button agrees with grid_ from the start.
    btnSalvarCsv->setEnabled(!grid_.rows.empty());
}

}  // namespace app
