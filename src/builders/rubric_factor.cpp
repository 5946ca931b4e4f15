#include "builders/rubric_factor.h"

#include "builders/conversions.h"
#include "payroll/records.h"

namespace builders {

esocial::Decimal GetFatorRubrica(payroll::PayrollSession& session, const std::string& code,
                                 const std::string& event) {
    constexpr int places = 4;
    const char* flagColumn = event == "S-1200"   ? "E_ESOCIAL_S1200"
                             : event == "S-2299" ? "E_ESOCIAL_S2299"
                                                 : nullptr;
    if (flagColumn == nullptr) return esocial::Decimal(0, places);
    const auto rubric = payroll::Query(session,
                                       "SELECT E_COD, E_ACR, E_ESOCIAL_S1200, E_ESOCIAL_S2299 "
                                       "FROM FOLEVENT WHERE E_COD = :code")
                            .bind(code)
                            .first();
    if (!rubric) return esocial::Decimal(0, places);
    if (rubric->text(flagColumn) == "N") return esocial::Decimal(-1, 0).withPlaces(places);
    return decimalOfColumn(rubric->text("E_ACR"), places);
}

const esocial::Decimal& RubricFactors::of(const std::string& code) {
    auto found = factors_.find(code);
    if (found == factors_.end()) {
        found = factors_.emplace(code, GetFatorRubrica(session_, code, event_)).first;
    }
    return found->second;
}

}  // namespace builders
