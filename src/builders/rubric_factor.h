#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "esocial/model/decimal.h"
#include "payroll/payroll_session.h"

namespace builders {

// The surcharge factor of a rubric for an event ("S-1200" or "S-2299"), with four places: -1
// when the rubric is flagged "N" for that event (it is not sent there), otherwise its E_ACR. A
// rubric without a FOLEVENT row, or any other event, gives 0.
esocial::Decimal GetFatorRubrica(payroll::PayrollSession& session, const std::string& code,
                                 const std::string& event);

// GetFatorRubrica for the rubrics of one build: a block of workers pays the same few rubrics
// over and over, so each rubric is read once, and many with one statement.
class RubricFactors {
  public:
    RubricFactors(payroll::PayrollSession& session, std::string event)
        : session_(session), event_(std::move(event)) {}

    // Reads the factors of the rubrics not read yet.
    void read(const std::vector<std::string>& codes);
    // The factor of a rubric, read now when it was not before.
    const esocial::Decimal& of(const std::string& code);

  private:
    payroll::PayrollSession& session_;
    std::string event_;
    std::map<std::string, esocial::Decimal, std::less<>> factors_;
};

}  // namespace builders
