#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "esocial/model/date_time.h"

namespace esocial {

// A value of an answer document that cannot be read; the reading of that answer stops there.
class AnswerFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The conversions of the values the eSocial services write in their answers. Each takes the
// text of an element with its surrounding blanks already removed.

// The text as a number of that type, 0 when it is empty; leading zeros are allowed, as the
// services pad some numbers. Anything else, or a number outside the type's range, cannot be read.
template <typename Integer>
Integer answerInteger(std::string_view text) {
    Integer value = 0;
    if (text.empty()) return value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        throw AnswerFormatError("Número fora do limite no retorno: " + std::string(text));
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        throw AnswerFormatError("Número inválido no retorno: " + std::string(text));
    }
    return value;
}

// "yyyy-mm-dd"; an empty text gives the zero date.
Date answerDate(std::string_view text);

// "yyyy-mm-ddThh:mm:ss", with any fraction of a second and time zone after it ignored and
// missing seconds read as 0; also "dd/mm/yyyy hh:mm:ss" as some gateways write it. An empty text
// gives the zero moment. A date alone is no moment: its hour is not a number.
DateTime answerDateTime(std::string_view text);

// "true" or "false" in any letter case, or a number, 0 being false.
bool answerTruth(std::string_view text);

// Whether two texts are equal in any letter case (ASCII letters).
bool sameTextIgnoringCase(std::string_view left, std::string_view right);

// The enumerator whose code (listed in enumerator order) matches the text in any letter case;
// a code outside the list gives the first enumerator.
template <typename Enum, std::size_t Count>
Enum answerCode(std::string_view text, const std::array<std::string_view, Count>& codes) {
    for (std::size_t position = 0; position < Count; ++position) {
        if (sameTextIgnoringCase(text, codes[position])) return static_cast<Enum>(position);
    }
    return static_cast<Enum>(0);
}

}  // namespace esocial
