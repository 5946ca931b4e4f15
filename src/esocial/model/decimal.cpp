/*
 * Parses, rescales, prints and compares decimals using integer arithmetic alone, so no binary
 * rounding enters. Each value is a unit count plus a number of places, and the constructor guards
 * the range of places for the results of parse and withPlaces as well.
 */
#include "esocial/model/decimal.h"

#include <cstdlib>
#include <string>

#include "esocial/esocial_exception.h"

namespace esocial {

namespace {

std::int64_t powerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Decimal::Decimal(std::int64_t units, int places) : units_(units), places_(places) {
    if (places < 0 || places > maxPlaces) {
        throw EeSocialException("Número de casas decimais inválido: " + std::to_string(places));
    }
}

std::optional<Decimal> Decimal::parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // One side of the point may be empty, so "5." and ".5" are accepted, while "." or a lone sign
    // is not.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    if (fraction.size() > static_cast<std::size_t>(maxPlaces)) return std::nullopt;
    // 18 digits always fit in 64 bits.
    if (whole.size() + fraction.size() > 18) return std::nullopt;
    std::int64_t units = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            // A second point ends up in the fraction and is refused here, as are commas and
            // exponents.
            if (!isDigit(c)) return std::nullopt;
            units = units * 10 + (c - '0');
        }
    }
    // For "-0.25" the digits accumulate to 25, giving -25 units with 2 places.
    return Decimal(negative ? -units : units, static_cast<int>(fraction.size()));
}

Decimal Decimal::fromText(std::string_view text) {
    if (auto value = parse(text)) return *value;
    throw EeSocialException("Valor decimal inválido: " + std::string(text));
}

Decimal Decimal::withPlaces(int places) const {
    if (places >= places_) return Decimal(units_ * powerOfTen(places - places_), places);
    const std::int64_t divisor = powerOfTen(places_ - places);
    std::int64_t quotient = units_ / divisor;
    const std::int64_t remainder = units_ % divisor;
    // Division truncates toward zero, so a remainder of half the divisor or more moves the result
    // one unit outward: 12.345 to 2 places gives 1234 remainder 5, then 1235. The sign comes from
    // units_ because the quotient may be 0, as when -0.5 becomes -1.
    if (std::llabs(remainder) * 2 >= divisor) quotient += units_ < 0 ? -1 : 1;
    return Decimal(quotient, places);
}

std::string Decimal::toText() const {
    // Negating as unsigned also covers the smallest 64-bit value, whose magnitude does not fit in
    // the signed type.
    const std::uint64_t magnitude =
        units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    std::string digits = std::to_string(magnitude);
    if (digits.size() <= static_cast<std::size_t>(places_)) {
        // Zeros are added until one digit stands before the point: 5 units with 2 places become
        // "005", then "0.05".
        digits.insert(0, static_cast<std::size_t>(places_) + 1 - digits.size(), '0');
    }
    if (places_ > 0) digits.insert(digits.size() - static_cast<std::size_t>(places_), 1, '.');
    return units_ < 0 ? "-" + digits : digits;
}

bool operator==(const Decimal& left, const Decimal& right) {
    const int places = left.places_ > right.places_ ? left.places_ : right.places_;
    return left.withPlaces(places).units_ == right.withPlaces(places).units_;
}

}  // namespace esocial
