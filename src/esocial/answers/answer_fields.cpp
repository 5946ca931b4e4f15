/*
 * Converts the texts of service answers into dates, moments and truth values. Dates are read by
 * fixed character positions, with numberAt reporting a missing number and requiredNumberAt turning
 * that into an AnswerFormatError. Empty dates and moments are valid and give the zero value, but
 * an empty truth value is an error.
 */
#include "esocial/answers/answer_fields.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace esocial {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The characters first..last (counted from 1) as a number, or nothing when they are not one.
std::optional<int> numberAt(std::string_view text, std::size_t first, std::size_t last) {
    // Checking the length first keeps substr within the text. It also makes seconds optional:
    // "2024-05-17T08:30" has 16 characters, so 18..19 gives nothing.
    if (text.size() < last) return std::nullopt;
    // Positions count from 1 and include both ends: 6..7 becomes substr(5, 2), which is "05" in
    // "2024-05-17".
    const std::string_view part = text.substr(first - 1, last - first + 1);
    if (!std::all_of(part.begin(), part.end(), isDigit)) return std::nullopt;
    int value = 0;
    for (const char c : part) value = value * 10 + (c - '0');
    return value;
}

int requiredNumberAt(std::string_view text, std::size_t first, std::size_t last) {
    if (const auto value = numberAt(text, first, last)) return *value;
    throw AnswerFormatError("Data ou hora inválida no retorno: " + std::string(text));
}

}  // namespace

Date answerDate(std::string_view text) {
    if (text.empty()) return {};
    return Date{requiredNumberAt(text, 1, 4), requiredNumberAt(text, 6, 7),
                requiredNumberAt(text, 9, 10)};
}

DateTime answerDateTime(std::string_view text) {
    if (text.empty()) return {};
    if (text.find('/') == std::string_view::npos) {
        return DateTime{answerDate(text), requiredNumberAt(text, 12, 13),
                        requiredNumberAt(text, 15, 16), numberAt(text, 18, 19).value_or(0)};
    }
    const Date date{requiredNumberAt(text, 7, 10), requiredNumberAt(text, 4, 5),
                    requiredNumberAt(text, 1, 2)};
    // The time follows the date after a "T" or a blank, or directly.
    const std::size_t hour = text.size() > 10 && (text[10] == 'T' || text[10] == ' ') ? 12 : 11;
    // With a separator, "17/05/2024 08:30:15" has its hour at 12, minutes at 15 and seconds at 18;
    // without one, each starts one position earlier.
    return DateTime{date, requiredNumberAt(text, hour, hour + 1),
                    requiredNumberAt(text, hour + 3, hour + 4),
                    numberAt(text, hour + 6, hour + 7).value_or(0)};
}

bool answerTruth(std::string_view text) {
    if (sameTextIgnoringCase(text, "true")) return true;
    if (sameTextIgnoringCase(text, "false")) return false;
    // Digits are examined as text, so a long number cannot overflow: "00" is false, "10" is true.
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
    if (!number) throw AnswerFormatError("Valor lógico inválido no retorno: " + std::string(text));
    return text.find_first_not_of('0') != std::string_view::npos;
}

bool sameTextIgnoringCase(std::string_view left, std::string_view right) {
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](char a, char b) {
        // tolower requires a value representable as unsigned char; accented bytes may be negative
        // as plain char.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace esocial
