#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>
#include <string>

#include "builders/build_context.h"
#include "screens/period_inputs.h"

namespace app {

// The period inputs of the periodic tab: the panel gr1200 and the single-worker box
// unico_1200, bound to the screen's PeriodPanel.
class PeriodInputsPanel : public QWidget {
    Q_OBJECT

  public:
    explicit PeriodInputsPanel(QWidget* parent = nullptr);

    // An event radio button was checked (nothing when none is).
    void chooseEvent(const std::optional<std::string>& event);
    // The inputs as typed, for the checks and the builders.
    builders::PeriodInputs inputs();
    // Gives the focus to the input a check message is about.
    void focusCompetence() { comp_1200->setFocus(); }

    QFrame* gr1200;
    QLineEdit* comp_1200;
    QComboBox* comp_1200_1;
    QLabel* lblParc13;
    QLineEdit* data_13_parc1;
    QLabel* lblPagto;
    QLineEdit* data_pagto;
    QLabel* lblPagto13;
    QLineEdit* data_13;
    QLabel* lblPatrao1;
    QComboBox* comp_patrao1;
    QLabel* lblPatrao2;
    QSpinBox* comp_patrao2;
    QLabel* lblDesoneracao;
    QComboBox* comp_1299_2;
    QLabel* msg_1200_1200;
    QLineEdit* unico_1200;

  private:
    void leaveField();
    void showModel();
    void readWidgets();

    screens::PeriodPanel model_;
};

}  // namespace app
