/*
 * Converts between document text and integer cents through Decimal at two places: "3500.5" becomes
 * 350050, and 350050 becomes "3500.50".
 */
#include "esocial_sim/amounts.h"

#include "esocial/model/decimal.h"

namespace esocial_sim {

std::int64_t centsOf(std::string_view amount) {
    const auto value = esocial::Decimal::parse(amount);
    return value ? value->withPlaces(2).units() : 0;
}

std::string amountText(std::int64_t cents) { return esocial::Decimal(cents, 2).toText(); }

}  // namespace esocial_sim
