// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dates as day numbers: whole days counted from 1899-12-30 (day 0) in the
// proleptic Gregorian calendar. Valid dates run from 0001-01-01 (day -693593)
// to 9999-12-31 (day 2958465).

#include <chrono>
#include <cstdint>

namespace valdorinka {

using DayNumber = std::int32_t;

inline constexpr DayNumber kFirstDay = -693593;  // 0001-01-01
inline constexpr DayNumber kLastDay = 2958465;   // 9999-12-31

constexpr bool IsValidDay(DayNumber day) noexcept {
    return day >= kFirstDay && day <= kLastDay;
}

// Day 0 (1899-12-30) lies 25569 days before the system clock's epoch 1970-01-01.
inline constexpr std::int32_t kDayNumberToSysDays = -25569;

constexpr std::chrono::year_month_day ToYmd(DayNumber day) noexcept {
    return std::chrono::year_month_day{
        std::chrono::sys_days{std::chrono::days{day + kDayNumberToSysDays}}};
}

// The day number of a date that exists and lies in the years 1 to 9999, or
// the conversion error "Invalid argument to date encode".
DayNumber EncodeDate(int year, unsigned month, unsigned day);

// The same without the error: false when the date can't be built.
bool TryEncodeDate(int year, unsigned month, unsigned day, DayNumber& out) noexcept;

// `months` (a holding's term, 0 to 255) added to a start date, clamped to the
// last day of the target month; "Invalid argument to date encode" past the
// year 9999.
DayNumber AddMonths(DayNumber start, std::uint8_t months);

// Today's date on the user's clock, in the local time zone.
DayNumber LocalToday();

}  // namespace valdorinka
