/*
 * Turns the text of database columns and grid cells into the integers, decimals, dates and strings
 * that builders put into events. The record-based functions fetch a cell, hand it to a text-based
 * conversion and, through ofColumn, add the column's name to any ConversionError. Blank cells
 * convert to zero or an empty date, so the required variants test for blanks first. Document
 * numbers, uncoded values and missing fields are refused with BuildRefused instead, whose message
 * already names the record.
 */
#include "builders/conversions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>

#include "builders/builder.h"
#include "esocial/model/field_value.h"
#include "payroll/records.h"

namespace builders {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Punctuation is dropped before counting, so a CEP "12345-678" passes as "12345678". A value with
// too few digits is refused rather than padded, and check digits are not verified.
std::string documentDigits(std::string_view value, std::size_t count, std::string_view record,
                           std::string_view field) {
    std::string digits;
    std::copy_if(value.begin(), value.end(), std::back_inserter(digits),
                 [](unsigned char c) { return std::isdigit(c) != 0; });
    if (digits.size() != count) {
        throw BuildRefused(std::string(record) + ": o " + std::string(field) + " \"" +
                           std::string(value) + "\" não tem " + std::to_string(count) +
                           " dígitos.");
    }
    return digits;
}

// Returns a view into the argument, so the caller's text must stay alive while the result is used.
std::string_view withoutTrailingBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// True for an empty text as well, so callers that need a digit must check for emptiness
// themselves.
bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Plain decimal text rounded half away from zero to the places, from its digits: the digit after
// the last kept place decides, so no intermediate rounding can move a value across a half.
std::optional<esocial::Decimal> roundedDecimal(std::string_view text, int places) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // One side of the point may be empty, so ".5" and "5." pass while "." and "-" do not. A comma
    // or a second point fails the digit test.
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction)) {
        return std::nullopt;
    }
    const auto kept = static_cast<std::size_t>(places);
    // 18 digits always fit in 64 bits.
    if (whole.size() + kept > 18) return std::nullopt;
    std::int64_t units = 0;
    for (const char c : whole) units = units * 10 + (c - '0');
    for (std::size_t i = 0; i < kept; ++i) {
        // Missing places are filled with zeros: "1.5" to 3 places gives 1500 units.
        units = units * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    // "2.345" to 2 places has 234 units and a next digit of 5, giving 235, that is 2.35. The sign
    // is applied afterwards, so "-2.345" becomes -2.35.
    if (fraction.size() > kept && fraction[kept] >= '5') ++units;
    return esocial::Decimal(negative ? -units : units, places);
}

const std::string& cellOf(const payroll::Record& record, std::string_view column) {
    return record.text(column);
}

// Runs a conversion of a column's text, naming the column in what it throws.
template <typename Conversion>
auto ofColumn(const payroll::Record& record, std::string_view column, Conversion conversion) {
    // Bound outside the try block, so an exception from fetching the cell passes through
    // untouched.
    const std::string& text = cellOf(record, column);
    try {
        return conversion(std::string_view(text));
    } catch (const ConversionError& error) {
        throw ConversionError(error.detail(), std::string(column));
    }
}

[[noreturn]] void refuseEmpty(std::string_view column) {
    throw ConversionError("vazia, mas o evento exige um valor.", std::string(column));
}

}  // namespace

// The base class is initialised before the members, so the message is composed while both strings
// are still intact; only then are they moved.
ConversionError::ConversionError(std::string detail, std::string column)
    : std::invalid_argument(column.empty() ? detail : "coluna " + column + ": " + detail),
      detail_(std::move(detail)),
      column_(std::move(column)) {}

// Built from the stored parts rather than from what(), so that the record comes first and the
// column follows it in one phrase.
std::string ConversionError::forRecord(std::string_view record) const {
    if (column_.empty()) return std::string(record) + ": " + detail_;
    return std::string(record) + ", coluna " + column_ + ": " + detail_;
}

// Blanks at the front are kept, as they may belong to the text.
std::string textOf(const payroll::Record& record, std::string_view column) {
    return std::string(withoutTrailingBlanks(cellOf(record, column)));
}

std::string requiredTextOf(const payroll::Record& record, std::string_view column) {
    std::string text = textOf(record, column);
    // Only the test ignores leading blanks; the text returned still has them.
    if (trimmed(text).empty()) refuseEmpty(column);
    return text;
}

std::int64_t integerOf(const payroll::Record& record, std::string_view column) {
    // A code typed with a blank before it is the code.
    return ofColumn(record, column,
                    [](std::string_view text) { return zeroPrefixedInteger(trimmed(text)); });
}

std::int64_t requiredIntegerOf(const payroll::Record& record, std::string_view column) {
    // Without this check a blank cell would be read as 0 and be indistinguishable from a real
    // zero.
    if (trimmed(cellOf(record, column)).empty()) refuseEmpty(column);
    return integerOf(record, column);
}

// A blank cell gives zero with the requested places, and there is no required variant to tell the
// two apart.
esocial::Decimal decimalOf(const payroll::Record& record, std::string_view column, int places) {
    return ofColumn(record, column,
                    [places](std::string_view text) { return decimalOfColumn(text, places); });
}

esocial::Date dateOf(const payroll::Record& record, std::string_view column) {
    return ofColumn(record, column, dateOfColumn);
}

esocial::Date requiredDateOf(const payroll::Record& record, std::string_view column) {
    // The plain conversion would return an empty date for a blank cell without complaint.
    if (trimmed(cellOf(record, column)).empty()) refuseEmpty(column);
    return dateOf(record, column);
}

std::int64_t zeroPrefixedInteger(std::string_view text) {
    const std::string value(withoutTrailingBlanks(text));
    // The zero in front makes an empty text "0" and leaves the value of "12" unchanged as "012". A
    // minus sign would end up inside the text, as in "0-5".
    const auto number = esocial::parseInteger("0" + value);
    if (!number) throw ConversionError("'" + value + "' não é um valor inteiro válido.");
    return *number;
}

// Parses the text without putting a zero in front, so a leading sign stays first.
std::int64_t wholeNumber(std::string_view text) {
    const auto number = esocial::parseInteger(withoutTrailingBlanks(text));
    if (!number) {
        throw ConversionError("'" + std::string(withoutTrailingBlanks(text)) +
                              "' não é um valor inteiro válido.");
    }
    return *number;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string firstCharacters(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size(); ++end) {
        const bool startsCharacter = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        // Stops at the first byte of the character after the last wanted one, so continuation
        // bytes stay with their letter: 2 characters of "ação" are the 3 bytes of "aç".
        if (startsCharacter && count++ == characters) break;
    }
    return std::string(text.substr(0, end));
}

// Positions count from 1, and position 0 gives an empty text. "S-1200" from 3 for 4 skips two
// characters and gives "1200"; a start beyond the end also gives an empty text.
std::string characterRange(std::string_view text, std::size_t first, std::size_t count) {
    if (first == 0) return {};
    const std::size_t skipped = firstCharacters(text, first - 1).size();
    return firstCharacters(text.substr(skipped), count);
}

// Trailing blanks are ignored, but a leading blank or a lowercase "s" counts as no.
bool isYes(std::string_view column) { return withoutTrailingBlanks(column) == "S"; }

std::string yesNo(std::string_view column) { return flagText(isYes(column)); }

std::string flagText(bool yes) { return yes ? "S" : "N"; }

std::string cpfDigits(std::string_view value, std::string_view record, std::string_view field) {
    return documentDigits(value, 11, record, field);
}

std::string cnpjDigits(std::string_view value, std::string_view record, std::string_view field) {
    return documentDigits(value, 14, record, field);
}

std::string cepDigits(std::string_view value, std::string_view record, std::string_view field) {
    return documentDigits(value, 8, record, field);
}

// Always throws, so control never returns to the caller.
void refuseUncodedValue(std::string_view record, std::string_view field, std::string_view value) {
    throw BuildRefused(std::string(record) + ": o valor \"" + std::string(value) + "\" de " +
                       std::string(field) + " não corresponde a nenhum código do eSocial.");
}

void refuseMissingValue(std::string_view record, std::string_view field) {
    throw BuildRefused(std::string(record) + ": o campo " + std::string(field) +
                       " não está preenchido.");
}

esocial::Date dateOfColumn(std::string_view text) {
    const std::string value(withoutTrailingBlanks(text));
    if (value.empty()) return {};
    const auto date = esocial::parseDate(value);
    if (!date) throw ConversionError("'" + value + "' não é uma data válida.");
    return *date;
}

esocial::Date gridDate(std::string_view text) {
    // Only the first ten bytes count, so a time after the date is ignored: "05/03/2024 10:30" is
    // read as 5 March 2024.
    const std::string_view head = text.substr(0, 10);
    const auto part = [&](std::size_t from, std::size_t length) {
        return esocial::parseInteger(head.substr(from, length));
    };
    // The shape is tested before any part is cut out, because substr throws when its start lies
    // beyond the end of a short text.
    const bool shaped = head.size() == 10 && head[2] == '/' && head[5] == '/';
    const auto day = shaped ? part(0, 2) : std::nullopt;
    const auto month = shaped ? part(3, 2) : std::nullopt;
    const auto year = shaped ? part(6, 4) : std::nullopt;
    // Day and month must be positive before the casts to unsigned; ok() then rejects dates such as
    // 31/02.
    const bool onTheCalendar =
        day && month && year && *day > 0 && *month > 0 &&
        std::chrono::year_month_day{std::chrono::year{static_cast<int>(*year)},
                                    std::chrono::month{static_cast<unsigned>(*month)},
                                    std::chrono::day{static_cast<unsigned>(*day)}}
            .ok();
    if (!onTheCalendar) {
        throw ConversionError("'" + std::string(head) + "' não é uma data válida.");
    }
    return {static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
}

// Pads with zeros, so March 2024 gives "2024-03".
std::string yearMonth(const esocial::Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
    return text;
}

esocial::Decimal decimalOfColumn(std::string_view text, int places) {
    const std::string value = trimmed(text);
    // Blank text is zero here, whereas roundedDecimal would reject it for having no digits.
    if (value.empty()) return esocial::Decimal(0, places);
    const auto number = roundedDecimal(value, places);
    if (!number) throw ConversionError("'" + value + "' não é um valor decimal válido.");
    return *number;
}

}  // namespace builders
