/*
 * Collects the inputs of an MP 936 reduction agreement and hands them on in two forms. The combo
 * mp936 and the S-2206 state given to followEvent() together decide whether the detail frame
 * gr2206 shows. inputs() turns the widgets into typed values for the checks and builders, while
 * listInputs() passes much the same widgets on as text for the pending list.
 */
#include "app/mp936_panel.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

#include "builders/conversions.h"

namespace app {

Mp936Panel::Mp936Panel(QWidget* parent) : QWidget(parent) {
    mp936 = new QComboBox;
    mp936->setObjectName("mp936");
    // The order matters: inputs() maps position 1 to Start and 2 to End, and position 0 means no
    // reduction.
    mp936->addItems({"", "MP 936 (início)", "MP 936 (fim)"});
    gr2206 = new QFrame;
    gr2206->setObjectName("gr2206");
    gr2206->setFrameShape(QFrame::StyledPanel);
    mp936_dat = new QLineEdit;
    mp936_dat->setObjectName("mp936_dat");
    mp936_dat->setInputMask("99/99/9999");
    mp936_pra = new QSpinBox;
    mp936_pra->setObjectName("mp936_pra");
    mp936_pra->setRange(0, 999);
    mp936_fil = new QSpinBox;
    mp936_fil->setObjectName("mp936_fil");
    mp936_fil->setRange(0, 999999);
    mp936_sta = new QComboBox;
    mp936_sta->setObjectName("mp936_sta");
    mp936_sta->addItems({"0 = Incluir", "1 = Enviado", "3 = Todos"});

    auto* form = new QFormLayout(gr2206);
    form->addRow("Data do Acordo:", mp936_dat);
    form->addRow("Prazo Pactuado (dias):", mp936_pra);
    form->addRow("Grupo Filtro (BEM):", mp936_fil);
    form->addRow("Status ESocial:", mp936_sta);

    auto* box = new QHBoxLayout;
    box->addWidget(new QLabel("MP 936:"));
    box->addWidget(mp936);
    box->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(box);
    layout->addWidget(gr2206);
    connect(mp936, &QComboBox::currentIndexChanged, this, &Mp936Panel::showPanel);
    showPanel();
}

void Mp936Panel::followEvent(bool s2206Checked) {
    s2206Checked_ = s2206Checked;
    showPanel();
}

// Hiding the frame clears nothing, so values typed earlier are still there when it shows again.
void Mp936Panel::showPanel() { gr2206->setVisible(s2206Checked_ && mp936->currentIndex() > 0); }

builders::Mp936Inputs Mp936Panel::inputs() const {
    builders::Mp936Inputs inputs;
    // This depends on the combo alone, not on s2206Checked_, so a chosen item is reported even
    // while gr2206 is hidden.
    inputs.mode = mp936->currentIndex() == 1   ? builders::Mp936Mode::Start
                  : mp936->currentIndex() == 2 ? builders::Mp936Mode::End
                                               : builders::Mp936Mode::None;
    try {
        inputs.agreementDate = builders::gridDate(mp936_dat->text().toStdString());
    } catch (const std::invalid_argument&) {
        // Blank or not a day of the calendar: the check before the list asks for it.
    }
    inputs.agreedDays = mp936_pra->value();
    return inputs;
}

std::optional<screens::PendingListInputs::Mp936> Mp936Panel::listInputs() const {
    if (mp936->currentIndex() <= 0) return std::nullopt;
    // The status goes out as its whole caption, such as "1 = Enviado", and the filter as plain
    // digits, 42 giving "42".
    return screens::PendingListInputs::Mp936{mp936_dat->text().toStdString(),
                                             QString::number(mp936_fil->value()).toStdString(),
                                             mp936_sta->currentText().toStdString()};
}

}  // namespace app
