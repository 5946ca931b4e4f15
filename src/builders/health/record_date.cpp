/*
 * Converts a calendar date to a std::tm at midnight: 2023-01-16 gives tm_year 123, tm_mon 0.
 */
#include "builders/health/record_date.h"

namespace builders {

std::tm queryDate(const esocial::Date& date) {
    std::tm moment{};
    moment.tm_year = date.year - 1900;
    moment.tm_mon = date.month - 1;
    moment.tm_mday = date.day;
    return moment;
}

}  // namespace builders
