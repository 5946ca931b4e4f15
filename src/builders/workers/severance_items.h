#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "builders/build_context.h"
#include "esocial/model/decimal.h"
#include "payroll/payroll_session.h"
#include "payroll/records.h"

namespace builders {

// The columns of the severance-items grid.
enum SeveranceColumn : std::size_t {
    itemCode = 0,
    itemQuantity = 1,
    itemValue = 2,
    itemFactor = 3
};

// The terminations (FOLRESCI) of the current record, the one S-2299 sends first: those of the
// record's worker (RE_FUN), of the current company unless the companies are consolidated, still
// pending as the pending list shows them (RE_ESOCIAL_STA 0), the latest by date (RE_AFA) first,
// then by company. `select` runs up to the table and its joins; a join of the worker (FOLFUNCI)
// is on the code and the company alike.
payroll::Query terminationQuery(payroll::PayrollSession& session, const BuildContext& context,
                                std::string_view select);

// Fills the severance-items grid of the context with the items of the termination of the
// current record (the first of terminationQuery, with the company's FOLPARAM row): rubric code,
// quantity and value of every item, and the rubric's surcharge factor for S-2299 (-1 for a
// rubric not sent in it). The grid's tag becomes 1 when the values total more than 1.00, else 0.
void CarregarVerbasRescisao(BuildContext& context, payroll::PayrollSession& session);

// A quantity, value or factor cell of the grid as a number with four places; empty reads as 0.
esocial::Decimal severanceNumber(const std::string& cell);

}  // namespace builders
