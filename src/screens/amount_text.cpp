/*
 * Writes a decimal amount with two places, dots between thousands and a decimal comma.
 */
#include "screens/amount_text.h"

namespace screens {

std::string groupedAmount(const esocial::Decimal& value) {
    const std::string text = value.withPlaces(2).toText();
    const bool negative = text.front() == '-';
    // Drops the sign and the last three characters, separator and decimals: "-1234.50" leaves
    // "1234", grouped as "1.234".
    const std::string digits = text.substr(negative ? 1 : 0, text.size() - (negative ? 4 : 3));
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0) grouped += '.';
        grouped += digits[index];
    }
    return (negative ? "-" : "") + grouped + "," + text.substr(text.size() - 2);
}

}  // namespace screens
