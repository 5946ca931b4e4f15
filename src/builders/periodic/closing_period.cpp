/*
 * Derives an event's period indicator and period text from one shared test of the kind, so the two
 * agree.
 */
#include "builders/periodic/closing_period.h"

#include "builders/conversions.h"

namespace builders {

bool isAnnualKind(const PeriodInputs& period) { return period.kind.starts_with('A'); }

esocial::TpIndApuracao apurationKind(const PeriodInputs& period) {
    return isAnnualKind(period) ? esocial::TpIndApuracao::iapuAnual
                                : esocial::TpIndApuracao::iapuMensal;
}

std::string apurationPeriod(const PeriodInputs& period) {
    // Positions count from 1: "07/2023" gives "2023" here and "07" below.
    const std::string year = characterRange(period.competence, 4, 4);
    if (isAnnualKind(period)) return year;
    return year + "-" + characterRange(period.competence, 1, 2);
}

}  // namespace builders
