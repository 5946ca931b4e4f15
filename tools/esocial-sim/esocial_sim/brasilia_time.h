#pragma once

#include <chrono>
#include <string>

namespace esocial_sim {

using Clock = std::chrono::system_clock;

// The eSocial services answer in Brasília time (UTC-3, without daylight saving since 2019).
struct BrasiliaTime {
    int year, month, day, hour, minute, second, millisecond;
};

BrasiliaTime brasiliaTime(Clock::time_point moment);

// "2025-04-03T18:00:28.883", without offset and with trailing zeros of the fraction dropped,
// as the services write dhRecepcao and dhProcessamento.
std::string answerDateTime(Clock::time_point moment);
// "202504", the month part of protocol numbers.
std::string yearMonthDigits(Clock::time_point moment);
// "20250403180028", the time part of event identifiers.
std::string compactDateTime(Clock::time_point moment);

}  // namespace esocial_sim
