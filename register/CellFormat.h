// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text formats of the register's cells and the conversions between cell texts
// and values. The conventions are fixed and never follow the user's locale:
// decimal comma, U+00A0 between digit groups, dates as yyyy.mm.dd, "Ft".
// Every reading that fails throws ConversionError with the user's message.

#include <cstdint>
#include <string>
#include <string_view>

#include "register/Calendar.h"

namespace valdorinka {

// U+00A0, the digit-group separator, as UTF-8.
inline constexpr std::string_view kNbsp = "\xC2\xA0";

// The text with every U+00A0 removed.
std::string RemoveNbsp(std::string_view text);
// A typed amount with its digit groups joined: every U+00A0 removed, then every
// ordinary space (so a space between the two bytes of a broken U+00A0 leaves
// them joined).
std::string JoinDigitGroups(std::string_view text);

// The integer reading: leading blanks, then an optional sign and decimal
// digits, or a hexadecimal number after "$", "x", "X", "0x" or "0X" (one to
// eight digits, taken as signed 32 bits), up to the end of the text.
// Throws "'%s' is not a valid integer value".
std::int32_t ReadInteger(std::string_view text);
bool TryReadInteger(std::string_view text, std::int32_t& out) noexcept;
// The same reading in 64 bits (hexadecimal: one to sixteen digits), for the
// yield and payout cells, which are written in 64 bits.
std::int64_t ReadInteger64(std::string_view text);
bool TryReadInteger64(std::string_view text, std::int64_t& out) noexcept;

// The floating-point reading of the number columns when sorting: blanks around
// it, an optional sign, digits with an optional "," and more digits (at least
// one digit in all), an optional exponent. Throws
// "'%s' is not a valid floating point value".
double ReadFloat(std::string_view text);

// The decimal reading of a typed interest: leading blanks, an optional sign,
// digits with an optional "." and digits (either run may be empty, so "." reads
// as 0), an optional exponent, then the end; a text that ends right after the
// blanks or the sign fails. Nothing is thrown: false on failure.
bool TryReadDecimal(std::string_view text, double& out) noexcept;

// Money: whole forints grouped by threes with U+00A0, "-" before a negative amount.
std::string FormatMoney(std::int64_t forints);
// Every U+00A0 removed, then the integer reading.
std::int32_t ParseMoney(std::string_view text);
// Every U+00A0 removed, then the 64-bit integer reading: the yield and payout cells.
std::int64_t ParseMoney64(std::string_view text);

// Interest: hundredths of a percent as h / 100 with two decimals after a comma.
std::string FormatInterest(std::uint32_t hundredths);
// The first "," removed, then the integer reading; the low 16 bits.
std::uint16_t ParseInterest(std::string_view text);

// Months: plain decimal.
std::string FormatMonths(std::uint32_t months);
// The integer reading; the low 8 bits.
std::uint8_t ParseMonths(std::string_view text);

// Date: yyyy.mm.dd, zero-padded. A day outside the years 1 to 9999 can't be
// written: "Invalid argument to date encode".
std::string FormatDate(DayNumber day);

// The date reading: year, month and day separated by ".", blanks allowed before
// each number and each ".", one optional trailing "." and trailing blanks.
// A one- or two-digit year falls in the hundred years that begin 50 years
// before `currentYear`. Throws "'%s' is not a valid date".
DayNumber ParseDate(std::string_view text, int currentYear);
bool TryParseDate(std::string_view text, int currentYear, DayNumber& out) noexcept;

// Totals: the money format, an ordinary space, "Ft".
std::string FormatTotal(std::int64_t forints);

}  // namespace valdorinka
