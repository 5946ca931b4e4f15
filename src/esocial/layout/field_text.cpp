/*
 * Converts a field value, whatever type it is stored as, into the text its kind asks for, and
 * decides whether it counts as empty. makeFieldText picks by kind, helpers such as integerOf bring
 * the stored type to that kind, and plainText writes a value in the form of its own type. No state
 * is kept between calls, and nothing is checked against a maximum length here.
 */
#include "esocial/layout/field_text.h"

#include "esocial/layout/text_filter.h"

namespace esocial {

namespace {

// Counts bytes: "7" with a minimum of 3 gives "007", and a text already long enough is left alone.
std::string leftPadded(std::string text, int minLength) {
    if (static_cast<int>(text.size()) < minLength) {
        text.insert(0, static_cast<std::size_t>(minLength) - text.size(), '0');
    }
    return text;
}

std::string plainText(const FieldValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const {
            return std::string(trimBlanks(text));
        }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(const Decimal& number) const { return number.toText(); }
        std::string operator()(const Date& date) const {
            return date.isSet() ? dateText(date) : std::string();
        }
        std::string operator()(const DateTime& moment) const {
            return moment.isSet() ? dateTimeText(moment) : std::string();
        }
    };
    return std::visit(Visitor{}, value);
}

Decimal decimalOf(const FieldValue& value) {
    if (const auto* number = std::get_if<Decimal>(&value)) return *number;
    if (const auto* number = std::get_if<std::int64_t>(&value)) return Decimal(*number, 0);
    if (const auto* text = std::get_if<std::string>(&value)) {
        return Decimal::parse(trimBlanks(*text)).value_or(Decimal());
    }
    return Decimal();
}

std::int64_t integerOf(const FieldValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        return parseInteger(trimBlanks(*text)).value_or(0);
    }
    if (const auto* number = std::get_if<Decimal>(&value)) {
        // A decimal counts only if rounding it to no places leaves it equal, so 12.5 gives 0
        // rather than 12 or 13.
        const Decimal whole = number->withPlaces(0);
        return whole == *number ? whole.units() : 0;
    }
    return 0;
}

std::string dateTextOf(const FieldValue& value) {
    if (const auto* moment = std::get_if<DateTime>(&value)) {
        return moment->isSet() ? dateText(moment->date) : std::string();
    }
    return plainText(value);
}

std::string dateTimeTextOf(const FieldValue& value) {
    if (const auto* date = std::get_if<Date>(&value)) {
        // A bare date is widened to a date-time whose other members take their default values.
        return date->isSet() ? dateTimeText(DateTime{*date}) : std::string();
    }
    return plainText(value);
}

}  // namespace

FieldText makeFieldText(FieldKind kind, const FieldValue& value, int minLength, bool required) {
    switch (kind.value) {
        case ValueKind::Integer: {
            const std::int64_t number = integerOf(value);
            // Emptiness follows the number, not the padded text: an optional 0 with a minimum of 3
            // yields "000" and still counts as empty.
            return {leftPadded(std::to_string(number), minLength), number == 0 && !required};
        }
        case ValueKind::Decimal: {
            // Rounding comes before the zero test, so an optional 0.004 at 2 places counts as
            // empty.
            const Decimal number = decimalOf(value).withPlaces(kind.decimalPlaces);
            return {leftPadded(number.toText(), minLength), number.isZero() && !required};
        }
        case ValueKind::Date: {
            std::string text = dateTextOf(value);
            return {text, text.empty()};
        }
        case ValueKind::DateTime: {
            std::string text = dateTimeTextOf(value);
            return {text, text.empty()};
        }
        case ValueKind::Code: {
            // Only a stored integer is padded: 1 with a minimum of 2 gives "01", while the text
            // "1" stays as it is.
            std::string text = std::holds_alternative<std::int64_t>(value)
                                   ? leftPadded(plainText(value), minLength)
                                   : plainText(value);
            return {text, text.empty()};
        }
        case ValueKind::Text:
            break;
    }
    std::string text = plainText(value);
    return {text, text.empty()};
}

}  // namespace esocial
