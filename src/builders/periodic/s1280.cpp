/*
 * Adds one S-1280 event for the period inputs' competence, with the employer-contribution
 * substitution when one was chosen. The choice text is matched against a fixed table before the
 * event is added, so a refused text leaves no partial event in the list. An empty choice is valid
 * and gives an event with header and period only.
 */
#include <array>
#include <cstdint>
#include <string_view>

#include "builders/header_groups.h"
#include "builders/periodic/closing_period.h"
#include "builders/periodic/periodic.h"

namespace builders {

namespace {

struct Substitution {
    std::string_view choice;  // comp_patrao1
    std::int64_t indSubstPatr;
};
constexpr std::array<Substitution, 2> substitutions{
    {{"Integralmente substituída", 1}, {"Parcialmente substituída", 2}}};
constexpr std::int64_t whollySubstituted = 1;

}  // namespace

void MontarS1280(BuildContext& context, payroll::PayrollSession& /*session*/,
                 esocial::TEventos& eventos) {
    const PeriodInputs& period = context.period;
    const Substitution* substitution = nullptr;
    for (const Substitution& known : substitutions) {
        if (known.choice == period.substitution) substitution = &known;
    }
    if (!period.substitution.empty() && substitution == nullptr) {
        throw BuildRefused("Substituição da contribuição patronal desconhecida: \"" +
                           period.substitution + "\".");
    }

    auto& event = eventos.Periodicos.S1280.Add();
    fillHeader(event, context);
    fillPeriod(event.ideEvento, period);
    if (substitution == nullptr) return;
    // A contribution wholly substituted leaves no percentage outside the substitution: the
    // layout takes 0 there, whatever the percentage box still holds.
    const std::int64_t percent =
        substitution->indSubstPatr == whollySubstituted ? 0 : period.notSubstitutedPercent;
    // The percentage is in whole points and the decimal holds hundredths: with code 2, 35 becomes
    // 3500 units, sent as 35.00; with code 1 it is 0.00.
    event.body()
        .group("infoSubstPatr")
        .set("indSubstPatr", substitution->indSubstPatr)
        .set("percRedContrib", esocial::Decimal(percent * 100, 2));
}

}  // namespace builders
