#include "screens/period_inputs.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "builders/conversions.h"

namespace screens {

namespace {

constexpr std::string_view firstInstallmentKind = "1ª Parc 13º + Mensal";
constexpr std::array<std::string_view, 6> periodicEvents{"S-1200", "S-1210", "S-1280",
                                                         "S-1295", "S-1298", "S-1299"};

// A masked field shows its separators when nothing is typed in it ("  /    ").
bool unfilled(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '/'; });
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool competenceAccepted(std::string_view competence) {
    if (unfilled(competence)) return true;
    if (competence.size() != 7 || competence[2] != '/') return false;
    const std::string_view month = competence.substr(0, 2);
    const std::string_view year = competence.substr(3, 4);
    return allDigits(month) && allDigits(year) && month >= "01" && month <= "12" &&
           year >= "2018" && year <= "2028";
}

void PeriodPanel::chooseEvent(std::optional<std::string_view> event) {
    chosen_ = event ? std::string(event->substr(0, 6)) : std::string();
    const bool s1210 = chosen_ == "S-1210";
    const bool sentInBlocks = chosen_ == "S-1200" || s1210;
    informationLine.clear();

    paymentDate = {true, s1210};
    thirteenthPaymentDate = {s1210, true};
    substitution = {!s1210, chosen_ == "S-1280"};
    notSubstitutedPercent = substitution;
    payrollRelief = {!s1210, chosen_ == "S-1299"};
    kind.visible = sentInBlocks || chosen_ == "S-1280" || chosen_ == "S-1299";
    // The date of the first installment is asked for whenever that kind is chosen, so it never
    // hides while the checks before the list require it.
    firstInstallmentDate.visible = sentInBlocks || inputs.kind == firstInstallmentKind;
    visible =
        std::find(periodicEvents.begin(), periodicEvents.end(), chosen_) != periodicEvents.end();
}

void PeriodPanel::changeKind(std::string_view item) {
    inputs.kind = item;
    firstInstallmentDate.visible = item == firstInstallmentKind;
}

bool PeriodPanel::leaveField() {
    const bool accepted = competenceAccepted(inputs.competence);
    if (!accepted) inputs.competence.clear();
    // The line always tells what the inputs now hold, never a date emptied since.
    informationLine.clear();
    if (chosen_ == "S-1210" && !unfilled(inputs.competence) && !unfilled(inputs.paymentDate)) {
        informationLine = "[Folha: " + inputs.competence + " Pagto: " + inputs.paymentDate + "]";
        if (!unfilled(inputs.thirteenthPaymentDate)) {
            informationLine += "  [13º: " + builders::characterRange(inputs.competence, 4, 4) +
                               " Pagto: " + inputs.thirteenthPaymentDate + "]";
        }
    }
    return accepted;
}

}  // namespace screens
