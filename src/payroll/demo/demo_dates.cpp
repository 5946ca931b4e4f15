/*
 * Calendar arithmetic on std::tm values goes through a serial day count: a date becomes days since
 * 1970-01-01, is shifted or compared as a plain integer, and is rebuilt by makeDate. Only year,
 * month and day take part, so time of day never affects a result.
 */
#include "payroll/demo/demo_dates.h"

namespace payroll {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
long daysFromCivil(int year, int month, int day) {
    // Years start in March here, which puts the leap day last: 2024-02-29 becomes day 365 of year
    // 2023, and 2024-03-01 day 0 of 2024.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

std::tm civilFromDays(long days) {
    days += 719468;
    // Integer division truncates toward zero, so negative counts are shifted first to round down
    // and keep dayOfEra within 0 to 146096.
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the 153-days-per-five-months formula: day 365 gives index 11, which is February.
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
    return makeDate(year, month, day);
}

long toDays(const std::tm& date) {
    return daysFromCivil(date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
}

}  // namespace

// Nothing is normalised and the weekday and day-of-year fields stay zero; April 31 is kept until
// addDays, even with 0 days, turns it into May 1.
std::tm makeDate(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    return date;
}

std::tm addDays(const std::tm& date, int days) { return civilFromDays(toDays(date) + days); }

// Negative when `to` is earlier than `from`.
int daysBetween(const std::tm& from, const std::tm& to) {
    return static_cast<int>(toDays(to) - toDays(from));
}

int yearOf(const std::tm& date) { return date.tm_year + 1900; }

bool isBefore(const std::tm& first, const std::tm& second) {
    return toDays(first) < toDays(second);
}

// The zero padding keeps year-month texts of four-digit years in date order, as in "2024-03"
// before "2024-11".
std::string monthText(int month) { return (month < 10 ? "0" : "") + std::to_string(month); }

std::string yearMonthText(const std::tm& date) {
    return std::to_string(yearOf(date)) + "-" + monthText(date.tm_mon + 1);
}

}  // namespace payroll
