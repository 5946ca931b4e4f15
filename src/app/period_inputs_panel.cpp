/*
 * Binds the period widgets to the model model_, which decides what is visible, enabled and
 * accepted. Data goes one way in readWidgets(), from the widgets to model_.inputs, and the
 * resulting states come back in showModel(). Choosing an event or leaving a checked field reads
 * first, lets the model decide and then shows the outcome. Typed values are never written back,
 * apart from a refused competence being cleared.
 */
#include "app/period_inputs_panel.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace app {

namespace {

QLineEdit* masked(const char* name, const QString& mask) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setInputMask(mask);
    // The width follows the mask's own text, with 24 pixels to spare for the frame and margins.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(mask) + 24);
    return edit;
}

QLabel* label(const QString& caption, QWidget* buddy) {
    auto* created = new QLabel(caption);
    created->setBuddy(buddy);
    return created;
}

// A masked input left untouched reads as its separators only.
std::string typed(const QLineEdit* edit) {
    const QString text = edit->text();
    // With the mask 99/99/9999 an untouched field reads "//", two slashes in two characters, and
    // becomes empty. A partly typed "05//" has two slashes in four characters and is returned as
    // it stands, so callers can receive incomplete dates.
    return text.count('/') == text.size() ? std::string() : text.toStdString();
}

// A caption and its input are passed together, so neither is left on screen without the other.
void applyState(std::initializer_list<QWidget*> widgets, const screens::ControlState& state) {
    for (QWidget* widget : widgets) {
        widget->setVisible(state.visible);
        widget->setEnabled(state.enabled);
    }
}

}  // namespace

PeriodInputsPanel::PeriodInputsPanel(QWidget* parent) : QWidget(parent) {
    gr1200 = new QFrame;
    gr1200->setObjectName("gr1200");
    gr1200->setFrameShape(QFrame::StyledPanel);
    comp_1200 = masked("comp_1200", "99/9999");
    comp_1200_1 = new QComboBox;
    comp_1200_1->setObjectName("comp_1200_1");
    // The model receives these captions as text, through changeKind() and readWidgets(), so
    // rewording one changes the value it gets.
    comp_1200_1->addItems({"Mensal", "1ª Parc 13º + Mensal", "Anual (13º)"});
    data_13_parc1 = masked("data_13_parc1", "99/99/9999");
    lblParc13 = label("Comp. 1ª Parc 13º", data_13_parc1);
    data_pagto = masked("data_pagto", "99/99/9999");
    lblPagto = label("Data de Pagamento:", data_pagto);
    data_13 = masked("data_13", "99/99/9999");
    lblPagto13 = label("Data de Pagamento 13º:", data_13);
    comp_patrao1 = new QComboBox;
    comp_patrao1->setObjectName("comp_patrao1");
    // Here too the caption itself is the value stored in the inputs.
    comp_patrao1->addItems({"Integralmente substituída", "Parcialmente substituída"});
    comp_patrao1->setToolTip("Indicativo de substituição da contribuição patronal");
    lblPatrao1 = label("Subst. Contr. Patronal:", comp_patrao1);
    comp_patrao2 = new QSpinBox;
    comp_patrao2->setObjectName("comp_patrao2");
    comp_patrao2->setRange(0, 99);
    comp_patrao2->setToolTip(
        "Percentual não substituído pela contribuição prevista na lei 12.546/2011");
    lblPatrao2 = label("% não substituído pela Contribuição:", comp_patrao2);
    comp_1299_2 = new QComboBox;
    comp_1299_2->setObjectName("comp_1299_2");
    comp_1299_2->addItems({"Sim", "Não"});
    // No item is selected at first, so that "not answered" stays distinct from "Não";
    // readWidgets() turns it into an empty payrollRelief.
    comp_1299_2->setCurrentIndex(-1);
    comp_1299_2->setToolTip("Desoneração da Folha de Pagamento");
    lblDesoneracao = label("Desoneração da Folha:", comp_1299_2);
    msg_1200_1200 = new QLabel;
    msg_1200_1200->setObjectName("msg_1200_1200");
    // It repeats the dates as typed: shown as they are, never as rich text.
    msg_1200_1200->setTextFormat(Qt::PlainText);
    unico_1200 = new QLineEdit;
    unico_1200->setObjectName("unico_1200");
    unico_1200->setMaxLength(6);
    unico_1200->setFixedWidth(unico_1200->fontMetrics().horizontalAdvance("0000000") + 16);

    auto* grid = new QGridLayout(gr1200);
    grid->addWidget(label("Competência:", comp_1200), 0, 0);
    grid->addWidget(comp_1200, 0, 1);
    grid->addWidget(comp_1200_1, 0, 2);
    grid->addWidget(lblParc13, 0, 3);
    grid->addWidget(data_13_parc1, 0, 4);
    grid->addWidget(lblPagto, 1, 0);
    grid->addWidget(data_pagto, 1, 1);
    grid->addWidget(lblPagto13, 1, 3);
    grid->addWidget(data_13, 1, 4);
    grid->addWidget(lblPatrao1, 2, 0);
    grid->addWidget(comp_patrao1, 2, 1, 1, 2);
    grid->addWidget(lblPatrao2, 2, 3);
    grid->addWidget(comp_patrao2, 2, 4);
    grid->addWidget(lblDesoneracao, 3, 0);
    grid->addWidget(comp_1299_2, 3, 1);
    grid->addWidget(msg_1200_1200, 4, 0, 1, 5);
    // The empty sixth column takes the spare width, which keeps the inputs together on the left.
    grid->setColumnStretch(5, 1);

    auto* worker = new QHBoxLayout;
    worker->addWidget(label("Somente o Funcionário:", unico_1200));
    worker->addWidget(unico_1200);
    worker->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The single-worker row lies outside gr1200, so it stays on screen when the model hides the
    // frame.
    layout->addWidget(gr1200);
    layout->addLayout(worker);

    // data_13_parc1 is not among these: leaving it triggers no check, and its text reaches the
    // model at the next readWidgets().
    for (QLineEdit* checked : {comp_1200, data_pagto, data_13}) {
        connect(checked, &QLineEdit::editingFinished, this, &PeriodInputsPanel::leaveField);
    }
    // Enter moves on to the next input, as the clerk types the period from top to bottom.
    for (QLineEdit* edit : {comp_1200, data_13_parc1, data_pagto, data_13, unico_1200}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    }
    // Connected after the items were added, so filling the combo does not run the handler while
    // the panel is still being built.
    connect(comp_1200_1, &QComboBox::currentTextChanged, this, [this](const QString& item) {
        model_.changeKind(item.toStdString());
        showModel();
    });
    // Puts the widgets in the state for no event; showModel() touches nearly all of them, so this
    // has to come last.
    chooseEvent(std::nullopt);
}

void PeriodInputsPanel::chooseEvent(const std::optional<std::string>& event) {
    readWidgets();
    // The view points into the caller's string, which is sure to live only for the duration of
    // this call.
    model_.chooseEvent(event ? std::optional<std::string_view>(*event) : std::nullopt);
    showModel();
}

builders::PeriodInputs PeriodInputsPanel::inputs() {
    // The widgets are read again here because a field still being edited may not have reached the
    // model; this is why the method is not const.
    readWidgets();
    return model_.inputs;
}

void PeriodInputsPanel::leaveField() {
    readWidgets();
    const bool accepted = model_.leaveField();
    // A refusal clears the competence and returns the focus to it, whichever of the three fields
    // was left.
    if (!accepted) {
        comp_1200->clear();
        comp_1200->setFocus();
    }
    showModel();
}

void PeriodInputsPanel::readWidgets() {
    builders::PeriodInputs& inputs = model_.inputs;
    inputs.competence = typed(comp_1200);
    inputs.kind = comp_1200_1->currentText().toStdString();
    inputs.firstInstallmentDate = typed(data_13_parc1);
    inputs.paymentDate = typed(data_pagto);
    inputs.thirteenthPaymentDate = typed(data_13);
    inputs.onlyWorker = unico_1200->text().toStdString();
    inputs.substitution = comp_patrao1->currentText().toStdString();
    inputs.notSubstitutedPercent = comp_patrao2->value();
    // Position 0, "Sim", gives true and position 1, "Não", gives false. Without a selection the
    // value is reset, so an earlier answer cannot linger in the model.
    if (comp_1299_2->currentIndex() >= 0) {
        inputs.payrollRelief = comp_1299_2->currentIndex() == 0;
    } else {
        inputs.payrollRelief.reset();
    }
}

void PeriodInputsPanel::showModel() {
    // Hiding the frame hides everything inside it, whatever the states applied below; those take
    // effect on screen once the frame is visible.
    gr1200->setVisible(model_.visible);
    applyState({comp_1200_1}, model_.kind);
    applyState({lblParc13, data_13_parc1}, model_.firstInstallmentDate);
    applyState({lblPagto, data_pagto}, model_.paymentDate);
    applyState({lblPagto13, data_13}, model_.thirteenthPaymentDate);
    applyState({lblPatrao1, comp_patrao1}, model_.substitution);
    applyState({lblPatrao2, comp_patrao2}, model_.notSubstitutedPercent);
    applyState({lblDesoneracao, comp_1299_2}, model_.payrollRelief);
    msg_1200_1200->setText(QString::fromStdString(model_.informationLine));
}

}  // namespace app
