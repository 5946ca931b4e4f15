/*
 * Converts simple field values to and from their document text. The parsers walk a text with a
 * shared position: small helpers read a digit run or a separator, advance the position on success
 * and report failure as an empty optional. Reading by kind goes through these parsers and falls
 * back to the raw text when one refuses, so a caller gets a value either way.
 */
#include "esocial/model/field_value.h"

#include <charconv>
#include <cstdio>

namespace esocial {

namespace {

// Reads exactly count digits at position and advances it.
std::optional<int> digitsAt(std::string_view text, std::size_t& position, std::size_t count) {
    // Checked before reading, so a short text fails without touching characters past its end. The
    // position moves only after the whole run is accepted.
    if (position + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    position += count;
    return value;
}

bool separatorAt(std::string_view text, std::size_t& position, char separator) {
    if (position >= text.size() || text[position] != separator) return false;
    ++position;
    return true;
}

// Leaves the position just after the day and does not look further, because the callers differ in
// what may follow: the end of the text or a 'T'.
std::optional<Date> dateAt(std::string_view text, std::size_t& position) {
    const auto year = digitsAt(text, position, 4);
    if (!year || !separatorAt(text, position, '-')) return std::nullopt;
    const auto month = digitsAt(text, position, 2);
    if (!month || !separatorAt(text, position, '-')) return std::nullopt;
    const auto day = digitsAt(text, position, 2);
    if (!day) return std::nullopt;
    return Date{*year, *month, *day};
}

}  // namespace

bool holdsValue(const FieldValue& value) {
    struct Visitor {
        bool operator()(std::monostate) const { return false; }
        bool operator()(const std::string& text) const {
            // Text of only spaces, tabs or line breaks counts as nothing, while a number counts
            // even when it is zero.
            return text.find_first_not_of(" \t\r\n") != std::string::npos;
        }
        bool operator()(std::int64_t) const { return true; }
        bool operator()(const Decimal&) const { return true; }
        bool operator()(const Date& date) const { return date.isSet(); }
        bool operator()(const DateTime& moment) const { return moment.isSet(); }
    };
    return std::visit(Visitor{}, value);
}

std::string dateText(const Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string dateTimeText(const DateTime& moment) {
    char time[32];
    std::snprintf(time, sizeof time, "T%02d:%02d:%02d", moment.hour, moment.minute, moment.second);
    return dateText(moment.date) + time;
}

std::optional<Date> parseDate(std::string_view text) {
    std::size_t position = 0;
    auto date = dateAt(text, position);
    // The whole text must be used up: "2024-05-01T" stops at position 10 of 11 and is refused,
    // unlike in parseDateTime, which has no such check.
    if (position != text.size()) return std::nullopt;
    return date;
}

std::optional<DateTime> parseDateTime(std::string_view text) {
    std::size_t position = 0;
    const auto date = dateAt(text, position);
    if (!date || !separatorAt(text, position, 'T')) return std::nullopt;
    const auto hour = digitsAt(text, position, 2);
    if (!hour || !separatorAt(text, position, ':')) return std::nullopt;
    const auto minute = digitsAt(text, position, 2);
    if (!minute || !separatorAt(text, position, ':')) return std::nullopt;
    const auto second = digitsAt(text, position, 2);
    if (!second) return std::nullopt;
    return DateTime{*date, *hour, *minute, *second};
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    // std::from_chars accepts a leading minus but not a plus, so the plus is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before the "a" and a number too large for 64 bits sets error; both are refused
    // rather than cut short.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

FieldValue fieldValueFromText(std::string_view text, FieldKind kind) {
    const auto orText = [text](auto parsed) -> FieldValue {
        if (parsed) return *parsed;
        return std::string(text);
    };
    switch (kind.value) {
        case ValueKind::Integer:
            return orText(parseInteger(text));
        case ValueKind::Decimal:
            return orText(Decimal::parse(text));
        case ValueKind::Date:
            return orText(parseDate(text));
        case ValueKind::DateTime:
            return orText(parseDateTime(text));
        case ValueKind::Text:
        // Converting a code would lose its form: "01" read as an integer would be written back as
        // "1".
        case ValueKind::Code:
            break;
    }
    return std::string(text);
}

}  // namespace esocial
