/*
 * Drives the period panel the way a user would: the tests fill its inputs, call chooseEvent,
 * changeKind or leaveField, then read back visibility, enabled state and text. Leaving a field is
 * the step that checks the competence and rebuilds the information line, so inputs written
 * directly have no effect on either until leaveField runs. The table tests build a new PeriodPanel
 * for each case, so nothing carries over between rows.
 */
#include "screens/period_inputs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using screens::ControlState;
using screens::PeriodPanel;

TEST(CompetenceCheck, AWrongOrHalfTypedCompetenceIsEmptiedOnExitAndKeepsTheFocus) {
    struct Case {
        const char* typed;
        bool stays;
    };
    // The years bracket the accepted range on both sides: 01/2018 and 12/2028 pass, 01/2017 and
    // 02/2029 do not. An empty text and the blank mask count as nothing typed and let the focus
    // go, but a blank in place of a single digit, as in " 3/2024", is refused.
    const std::vector<Case> cases{
        {"03/2024", true},  {"12/2028", true},  {"01/2018", true},  {"", true},
        {"  /    ", true},  {"13/2023", false}, {"00/2023", false}, {"01/2017", false},
        {"02/2029", false}, {" 3/2024", false}, {"03/202 ", false}, {"03/20a4", false},
        {"3/2024", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        PeriodPanel panel;
        panel.chooseEvent("S-1299");
        panel.inputs.competence = c.typed;
        // True means the focus may move on. An accepted text stays exactly as typed, the blank
        // mask included, while a refused one becomes "".
        EXPECT_EQ(panel.leaveField(), c.stays);
        EXPECT_EQ(panel.inputs.competence, c.stays ? c.typed : "");
    }
}

TEST(PeriodPanel, EachEventShowsAndEnablesItsOwnInputs) {
    struct Case {
        std::optional<const char*> event;
        bool panel;
        bool kind;
        bool firstInstallment;
        ControlState payment;
        ControlState thirteenth;
        ControlState substitution;
        ControlState relief;
    };
    // The pair is visible, then enabled. The enabled half of a hidden control has no bearing on
    // the result, because the comparison below ignores it.
    constexpr ControlState hidden{false, true};
    constexpr ControlState enabled{true, true};
    constexpr ControlState grey{true, false};
    const std::vector<Case> cases{
        {"S-1200", true, true, true, grey, hidden, grey, grey},
        {"S-1210", true, true, true, enabled, enabled, {false, false}, {false, false}},
        {"S-1280", true, true, false, grey, hidden, enabled, grey},
        {"S-1295", true, false, false, grey, hidden, grey, grey},
        {"S-1298", true, false, false, grey, hidden, grey, grey},
        {"S-1299", true, true, false, grey, hidden, grey, enabled},
        {"S-2200", false, false, false, grey, hidden, grey, grey},
        {std::nullopt, false, false, false, grey, hidden, grey, grey},
    };
    // Enabled is compared just for visible controls, so the {false, false} of the S-1210 row and
    // the {false, true} of hidden are equal here.
    const auto same = [](ControlState a, ControlState b) {
        return a.visible == b.visible && (!a.visible || a.enabled == b.enabled);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.value_or("(nenhum)"));
        PeriodPanel panel;
        // Starts with a line already shown, so that finding it empty afterwards proves that
        // choosing an event clears it.
        panel.informationLine = "[Folha: 03/2023 Pagto: 05/04/2023]";
        // An absent event must reach the panel as nullopt, which hides it, and not as some text;
        // both arms are therefore given the same optional type.
        panel.chooseEvent(c.event ? std::optional<std::string_view>(*c.event) : std::nullopt);
        EXPECT_TRUE(panel.informationLine.empty());
        EXPECT_EQ(panel.visible, c.panel);
        EXPECT_EQ(panel.kind.visible, c.kind);
        EXPECT_EQ(panel.firstInstallmentDate.visible, c.firstInstallment);
        EXPECT_TRUE(same(panel.paymentDate, c.payment));
        EXPECT_TRUE(same(panel.thirteenthPaymentDate, c.thirteenth));
        EXPECT_TRUE(same(panel.substitution, c.substitution));
        EXPECT_TRUE(same(panel.notSubstitutedPercent, c.substitution));
        EXPECT_TRUE(same(panel.payrollRelief, c.relief));
    }
}

TEST(PeriodPanel, TheFirstInstallmentDateShowsForItsKindAndNeverHidesWhileRequired) {
    PeriodPanel panel;
    panel.chooseEvent("S-1200");
    panel.changeKind("Anual (13º)");
    EXPECT_FALSE(panel.firstInstallmentDate.visible);
    panel.changeKind("1ª Parc 13º + Mensal");
    EXPECT_TRUE(panel.firstInstallmentDate.visible);
    EXPECT_EQ(panel.inputs.kind, "1ª Parc 13º + Mensal");
    // The checks before the list ask for the date with this kind, whichever event is chosen.
    panel.chooseEvent("S-1298");
    // S-1298 hides this date in the table above, where no kind was set. Here the kind chosen under
    // S-1200 survives the change of event and keeps the date visible.
    EXPECT_TRUE(panel.firstInstallmentDate.visible);
    panel.changeKind("Mensal");
    EXPECT_FALSE(panel.firstInstallmentDate.visible);
}

TEST(PeriodPanel, TheInformationLineTellsThePayrollAndThe13thPaymentsOfS1210) {
    struct Case {
        const char* event;
        const char* competence;
        const char* payment;
        const char* thirteenth;
        const char* line;
    };
    // The 13th part is an addition to the payroll part and does not appear alone: with the payment
    // date blank, a filled 13th date still gives an empty line.
    const std::vector<Case> cases{
        {"S-1210", "03/2023", "05/04/2023", "20/12/2023",
         "[Folha: 03/2023 Pagto: 05/04/2023]  [13º: 2023 Pagto: 20/12/2023]"},
        {"S-1210", "03/2023", "05/04/2023", "  /  /    ", "[Folha: 03/2023 Pagto: 05/04/2023]"},
        {"S-1210", "03/2023", "  /  /    ", "20/12/2023", ""},
        {"S-1210", "  /    ", "05/04/2023", "20/12/2023", ""},
        // The competence emptied on exit takes the line with it.
        {"S-1210", "13/2023", "05/04/2023", "", ""},
        {"S-1200", "03/2023", "05/04/2023", "20/12/2023", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.competence + " " + c.payment + " " +
                     c.thirteenth);
        PeriodPanel panel;
        panel.chooseEvent(c.event);
        // A first exit with a valid competence and payment date gives S-1210 a line to begin with.
        // The rows that expect "" then show that the second exit removes an old line and does not
        // merely fail to write a new one.
        panel.inputs.competence = "03/2023";
        panel.inputs.paymentDate = "01/01/2023";
        panel.leaveField();
        panel.inputs.competence = c.competence;
        panel.inputs.paymentDate = c.payment;
        panel.inputs.thirteenthPaymentDate = c.thirteenth;
        panel.leaveField();
        EXPECT_EQ(panel.informationLine, c.line);
    }
}

}  // namespace
