#pragma once

#include <string>

#include "esocial/model/decimal.h"

namespace screens {

// An amount as the lists show it, "#,##0.00" in the Brazilian form: "." for thousands, "," for
// the decimals ("1.500,00", "-0,50"), rounded to two places from the exact value.
std::string groupedAmount(const esocial::Decimal& value);

}  // namespace screens
