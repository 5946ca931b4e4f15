#pragma once

#include <ctime>
#include <string>

namespace payroll {

// Calendar dates as SOCI binds them (std::tm, time of day zero), with the little arithmetic the
// demo data needs. Pure calendar calculations: no time zone, no C library time functions.

std::tm makeDate(int year, int month, int day);
std::tm addDays(const std::tm& date, int days);
int daysBetween(const std::tm& from, const std::tm& to);  // negative when `to` is earlier
int yearOf(const std::tm& date);
bool isBefore(const std::tm& first, const std::tm& second);

// As the payroll keeps them in text columns: month "01" to "12", competence "yyyy-mm".
std::string monthText(int month);
std::string yearMonthText(const std::tm& date);

}  // namespace payroll
