#include "builders/conversions.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "builders/builder.h"
#include "esocial/model/field_value.h"

namespace builders {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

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

}  // namespace

std::int64_t zeroPrefixedInteger(std::string_view text) {
    return wholeNumber("0" + std::string(text));
}

std::int64_t wholeNumber(std::string_view text) {
    const auto number = esocial::parseInteger(text);
    if (!number) {
        throw std::invalid_argument("'" + std::string(text) + "' não é um valor inteiro válido.");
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
        if (startsCharacter && count++ == characters) break;
    }
    return std::string(text.substr(0, end));
}

std::string characterRange(std::string_view text, std::size_t first, std::size_t count) {
    if (first == 0) return {};
    const std::size_t skipped = firstCharacters(text, first - 1).size();
    return firstCharacters(text.substr(skipped), count);
}

bool isYes(std::string_view column) { return column == "S"; }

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

void refuseUncodedValue(std::string_view record, std::string_view field, std::string_view value) {
    throw BuildRefused(std::string(record) + ": o valor \"" + std::string(value) + "\" de " +
                       std::string(field) + " não corresponde a nenhum código do eSocial.");
}

esocial::Date dateOfColumn(std::string_view text) {
    if (text.empty()) return {};
    const auto date = esocial::parseDate(text);
    if (!date) throw std::invalid_argument("'" + std::string(text) + "' não é uma data válida.");
    return *date;
}

esocial::Date gridDate(std::string_view text) {
    const std::string_view head = text.substr(0, 10);
    const auto part = [&](std::size_t from, std::size_t length) {
        return esocial::parseInteger(head.substr(from, length));
    };
    const bool shaped = head.size() == 10 && head[2] == '/' && head[5] == '/';
    const auto day = shaped ? part(0, 2) : std::nullopt;
    const auto month = shaped ? part(3, 2) : std::nullopt;
    const auto year = shaped ? part(6, 4) : std::nullopt;
    const bool onTheCalendar =
        day && month && year && *day > 0 && *month > 0 &&
        std::chrono::year_month_day{std::chrono::year{static_cast<int>(*year)},
                                    std::chrono::month{static_cast<unsigned>(*month)},
                                    std::chrono::day{static_cast<unsigned>(*day)}}
            .ok();
    if (!onTheCalendar) {
        throw std::invalid_argument("'" + std::string(head) + "' não é uma data válida.");
    }
    return {static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
}

std::string yearMonth(const esocial::Date& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
    return text;
}

esocial::Decimal decimalOfColumn(std::string_view text, int places) {
    const std::string value = trimmed(text);
    if (value.empty()) return esocial::Decimal(0, places);
    const auto number = esocial::Decimal::parse(value);
    if (!number) {
        throw std::invalid_argument("'" + value + "' não é um valor decimal válido.");
    }
    return number->withPlaces(places);
}

}  // namespace builders
