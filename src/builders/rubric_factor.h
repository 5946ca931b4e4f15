#pragma once

#include <string>

#include "esocial/model/decimal.h"
#include "payroll/payroll_session.h"

namespace builders {

// The surcharge factor of a rubric for an event ("S-1200" or "S-2299"), with four places: -1
// when the rubric is flagged "N" for that event (it is not sent there), otherwise its E_ACR. A
// rubric without a FOLEVENT row, or any other event, gives 0.
esocial::Decimal GetFatorRubrica(payroll::PayrollSession& session, const std::string& code,
                                 const std::string& event);

}  // namespace builders
