#pragma once

#include <compare>
#include <ctime>
#include <string>

namespace esocial {

// A calendar date; the zero date (all fields 0) means "unset".
struct Date {
    int year = 0;
    int month = 0;
    int day = 0;

    bool isSet() const { return year != 0 || month != 0 || day != 0; }
    auto operator<=>(const Date&) const = default;
};

// A local date and time (Brasília time in every document exchanged with eSocial).
struct DateTime {
    Date date;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool isSet() const { return date.isSet(); }
    auto operator<=>(const DateTime&) const = default;
};

// The local date and time of the workstation now, and of a moment.
DateTime localNow();
DateTime localDateTime(std::time_t moment);

}  // namespace esocial
