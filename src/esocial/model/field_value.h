#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "esocial/model/date_time.h"
#include "esocial/model/decimal.h"

namespace esocial {

// The kinds of simple value a document element holds. A code is a value out of a list (an
// enumeration of its schema type): written as it is, "0" included, whatever its base type.
enum class ValueKind { Text, Code, Integer, Decimal, Date, DateTime };

// How a field is written: its kind and, for decimals, its number of places.
struct FieldKind {
    ValueKind value = ValueKind::Text;
    int decimalPlaces = 0;

    static constexpr FieldKind text() { return {ValueKind::Text, 0}; }
    static constexpr FieldKind code() { return {ValueKind::Code, 0}; }
    static constexpr FieldKind integer() { return {ValueKind::Integer, 0}; }
    static constexpr FieldKind decimal(int places) { return {ValueKind::Decimal, places}; }
    static constexpr FieldKind date() { return {ValueKind::Date, 0}; }
    static constexpr FieldKind dateTime() { return {ValueKind::DateTime, 0}; }

    bool operator==(const FieldKind&) const = default;
};

// The maximum length of a field without one.
inline constexpr int noLengthLimit = std::numeric_limits<int>::max();

// One simple value of an event: unset (monostate), text, integer, decimal, date or date-time.
using FieldValue = std::variant<std::monostate, std::string, std::int64_t, Decimal, Date, DateTime>;

// Whether the value says anything: set, and neither blank text nor the zero date.
bool holdsValue(const FieldValue& value);

// "yyyy-mm-dd"; "yyyy-mm-ddThh:mm:ss".
std::string dateText(const Date& date);
std::string dateTimeText(const DateTime& moment);

// The inverse of dateText and dateTimeText; a date-time may carry fractions of a second or a
// zone after the seconds, which are ignored.
std::optional<Date> parseDate(std::string_view text);
std::optional<DateTime> parseDateTime(std::string_view text);

// A whole number in decimal, with an optional sign; nothing else.
std::optional<std::int64_t> parseInteger(std::string_view text);

// The value of a field read from a document, converted by its kind; codes, and text that does
// not fit the kind, are kept as text, so nothing read is lost.
FieldValue fieldValueFromText(std::string_view text, FieldKind kind);

}  // namespace esocial
