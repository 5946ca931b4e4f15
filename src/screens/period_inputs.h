#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "builders/build_context.h"

namespace screens {

// How a control of a panel shows: hidden, or shown enabled (window colour) or disabled (grey).
struct ControlState {
    bool visible = true;
    bool enabled = true;
};

// The competence panel gr1200 of the periodic tab: the inputs the periodic events read, and how
// each of its controls (with its label) shows for the chosen event.
class PeriodPanel {
  public:
    builders::PeriodInputs inputs;

    bool visible = false;                // gr1200
    ControlState kind;                   // comp_1200_1
    ControlState firstInstallmentDate;   // "Comp. 1ª Parc 13º" and data_13_parc1
    ControlState paymentDate;            // "Data de Pagamento:" and data_pagto
    ControlState thirteenthPaymentDate;  // "Data de Pagamento 13º:" and data_13
    ControlState substitution;           // "Subst. Contr. Patronal:" and comp_patrao1
    ControlState notSubstitutedPercent;  // "% não substituído pela Contribuição:", comp_patrao2
    ControlState payrollRelief;          // "Desoneração da Folha:" and comp_1299_2
    std::string informationLine;         // msg_1200_1200

    // A click on an event radio button ("S-1210"; nothing when none is checked).
    void chooseEvent(std::optional<std::string_view> event);

    // A new item in the kind list.
    void changeKind(std::string_view item);

    // Leaving "Competência:", "Data de Pagamento:" or "Data de Pagamento 13º:": a wrong
    // competence is emptied, and the information line follows the inputs. False when the
    // competence was emptied, so the window gives it the focus again.
    bool leaveField();

  private:
    std::string chosen_;
};

// Whether a competence "MM/YYYY" may stay in its field: empty, or a whole month "01" to "12"
// of a year "2018" to "2028".
bool competenceAccepted(std::string_view competence);

}  // namespace screens
