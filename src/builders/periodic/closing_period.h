#pragma once

#include <string>

#include "builders/build_context.h"
#include "esocial/model/common_groups.h"

namespace builders {

// The period the closing events refer to, from the competence "MM/YYYY" and the first character
// of its kind: "Anual (13º)" is the year "yyyy", every other kind the month "yyyy-mm".
bool isAnnualKind(const PeriodInputs& period);
esocial::TpIndApuracao apurationKind(const PeriodInputs& period);
std::string apurationPeriod(const PeriodInputs& period);

template <typename IdeEvento>
void fillPeriod(IdeEvento& ideEvento, const PeriodInputs& period) {
    ideEvento.indApuracao = apurationKind(period);
    ideEvento.perApur = apurationPeriod(period);
}

}  // namespace builders
