#pragma once

#include <ctime>

#include "esocial/model/date_time.h"

namespace builders {

// A date of a row's text as a query binds it.
std::tm queryDate(const esocial::Date& date);

}  // namespace builders
