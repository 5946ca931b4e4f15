/*
 * Converts clock instants to Brasília calendar fields and writes them in three text forms. The
 * formatters all go through brasiliaTime, so the offset is applied in one place.
 */
#include "esocial_sim/brasilia_time.h"

#include <cstdio>

namespace esocial_sim {

namespace {

constexpr std::chrono::hours brasiliaOffset{-3};

template <typename... Values>
std::string formatted(const char* format, Values... values) {
    // The longest text made here has 23 characters; snprintf would cut a longer one at 63.
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

BrasiliaTime brasiliaTime(Clock::time_point moment) {
    using namespace std::chrono;
    // Shifting before the split into days moves the date too: 2025-04-01 02:30 UTC becomes
    // 2025-03-31 23:30, and yearMonthDigits gives "202503".
    const auto local = time_point_cast<milliseconds>(moment) + brasiliaOffset;
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    return {static_cast<int>(date.year()),         static_cast<int>(unsigned(date.month())),
            static_cast<int>(unsigned(date.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

std::string answerDateTime(Clock::time_point moment) {
    const BrasiliaTime t = brasiliaTime(moment);
    std::string text = formatted("%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day,
                                 t.hour, t.minute, t.second, t.millisecond);
    while (text.back() == '0') text.pop_back();
    // The loop stops at the point at the latest, so ".880" becomes ".88" and ".000" leaves a bare
    // point, which goes as well.
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string yearMonthDigits(Clock::time_point moment) {
    const BrasiliaTime t = brasiliaTime(moment);
    return formatted("%04d%02d", t.year, t.month);
}

std::string compactDateTime(Clock::time_point moment) {
    const BrasiliaTime t = brasiliaTime(moment);
    return formatted("%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                     t.second);
}

}  // namespace esocial_sim
