// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/WorkbookCells.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Utf8.h"

namespace valdorinka {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// 1904-01-01, day 0 of the 1904 system, as a day number.
constexpr DayNumber k1904 = 1462;
// The serial of the 29 February 1900 that the 1900 system counts.
constexpr double kMissingLeapDay = 60;

constexpr std::string_view kDayOutOfRange =
    "nem dátum: a nap a munkafüzet első napja (1900. január 1.) előtt vagy 9999. december "
    "31. után volna!";
constexpr std::string_view kDayOutOfRange1904 =
    "nem dátum: a nap a munkafüzet első napja (1904. január 1.) előtt vagy 9999. december "
    "31. után volna!";
constexpr std::string_view kNoLeapDay =
    "dátumként 1900. február 29. volna, ilyen nap nem létezik: írja be a dátumot újra!";
constexpr std::string_view kNoIsoDate =
    "nem olvasható dátum (az 1–9999. évek egy napja kell): a munkafüzet sérült!";

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

char Lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return Lower(a) == Lower(b); });
}

std::string_view TrimXmlBlanks(std::string_view text) noexcept {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// `digits` (the first one not 0) with the decimal point after `intDigits` of
// them: before the first one where it is 0 or less, after zeros where it is
// more than there are digits.
std::string PlainDecimal(bool negative, std::string_view digits, int intDigits) {
    std::string out = negative ? "-" : "";
    const auto count = static_cast<int>(digits.size());
    if (intDigits <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-intDigits), '0');
        out += digits;
    } else if (intDigits >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(intDigits - count), '0');
    } else {
        out += digits.substr(0, static_cast<std::size_t>(intDigits));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(intDigits));
    }
    return out;
}

// `value` in 15 significant digits with the decimal point moved `shift`
// places to the right.
std::string ShiftedField(double value, int shift) {
    if (value == 0) {
        return "0";
    }
    // d.dddddddddddddde±x: the exact binary value rounded once, to 15 digits.
    char buffer[40];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = text.front() == '-';
    const std::size_t exponentAt = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, exponentAt)) {
        if (IsDigit(c)) {
            digits += c;
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    int exponent = 0;
    const std::string_view exponentText = text.substr(exponentAt + 1);
    const std::size_t skip = exponentText.front() == '+' ? 1 : 0;
    std::from_chars(exponentText.data() + skip, exponentText.data() + exponentText.size(),
                    exponent);
    return PlainDecimal(negative, digits, exponent + 1 + shift);
}

void AppendTwoDigits(std::string& out, std::int64_t value) {
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// hh:mm:ss of a number of seconds; the hours take as many digits as they need.
std::string ClockText(std::int64_t seconds) {
    std::string out = seconds < 0 ? "-" : "";
    seconds = seconds < 0 ? -seconds : seconds;
    const std::int64_t hours = seconds / 3600;
    if (hours >= 100) {
        out += std::to_string(hours / 100);
    }
    AppendTwoDigits(out, hours % 100);
    out += ':';
    AppendTwoDigits(out, seconds / 60 % 60);
    out += ':';
    AppendTwoDigits(out, seconds % 60);
    return out;
}

// "yyyy-mm-dd" of a valid day, and the time of day after it unless it is 0.
std::string DateTimeText(DayNumber day, std::int64_t secondOfDay) {
    std::string text = FormatDate(day);
    std::replace(text.begin(), text.end(), '.', '-');
    if (secondOfDay != 0) {
        text += ' ';
        text += ClockText(secondOfDay);
    }
    return text;
}

// Reads exactly `count` digits at text[at]; false where they are not there.
bool ReadDigits(std::string_view text, std::size_t& at, std::size_t count, int& value) noexcept {
    if (text.size() < at + count) {
        return false;
    }
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsDigit(text[at + i])) {
            return false;
        }
        value = value * 10 + (text[at + i] - '0');
    }
    at += count;
    return true;
}

// The whole seconds of the fraction of a second at text[at] ("." and digits),
// rounded: 0 or 1. Takes the fraction.
int RoundedFraction(std::string_view text, std::size_t& at) noexcept {
    if (at >= text.size() || (text[at] != '.' && text[at] != ',')) {
        return 0;
    }
    ++at;
    const int up = at < text.size() && IsDigit(text[at]) && text[at] >= '5' ? 1 : 0;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return up;
}

// The code unit of an escape "_xHHHH_" at text[at]; nullopt where none stands.
std::optional<char32_t> EscapeAt(std::string_view text, std::size_t at) noexcept {
    constexpr std::size_t kLength = 7;
    if (text.size() < at + kLength || text[at] != '_' || text[at + 1] != 'x' ||
        text[at + 6] != '_') {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    const char* begin = text.data() + at + 2;
    const auto [end, error] = std::from_chars(begin, begin + 4, code, 16);
    if (error != std::errc{} || end != begin + 4) {
        return std::nullopt;
    }
    return static_cast<char32_t>(code);
}

bool IsHighSurrogate(char32_t code) noexcept {
    return code >= 0xD800 && code <= 0xDBFF;
}
bool IsLowSurrogate(char32_t code) noexcept {
    return code >= 0xDC00 && code <= 0xDFFF;
}

}  // namespace

std::optional<CellPosition> ReadCellReference(std::string_view reference) noexcept {
    std::size_t at = 0;
    std::uint32_t column = 0;
    while (at < reference.size() && at < 3 && reference[at] >= 'A' && reference[at] <= 'Z') {
        column = column * 26 + static_cast<std::uint32_t>(reference[at] - 'A' + 1);
        ++at;
    }
    const std::string_view digits = reference.substr(at);
    if (at == 0 || digits.empty() || digits.size() > 7 || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), IsDigit)) {
        return std::nullopt;
    }
    std::uint32_t row = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), row);
    if (column > kMaxSheetColumns || row > kMaxSheetRows) {
        return std::nullopt;
    }
    return CellPosition{.row = row, .column = column};
}

std::string ColumnLetters(std::uint32_t column) {
    std::string letters;
    for (; column > 0; column = (column - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    }
    return letters;
}

std::string CellReference(CellPosition position) {
    return ColumnLetters(position.column) + std::to_string(position.row);
}

std::optional<double> ReadXmlNumber(std::string_view text) noexcept {
    text = TrimXmlBlanks(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '-' || text.front() == '.')) {
        return std::nullopt;  // from_chars would take "inf" and "nan"
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string NumberField(double value) {
    return ShiftedField(value, 0);
}

std::string PercentField(double value) {
    return ShiftedField(value, 2) + "%";
}

FieldOrReason SerialDateField(double serial, DateSystem system) {
    const bool from1904 = system == DateSystem::From1904;
    const std::string_view outOfRange = from1904 ? kDayOutOfRange1904 : kDayOutOfRange;
    // Past the last day a double's fraction no longer holds seconds.
    const double first = from1904 ? 0 : 1;
    const double last = kLastDay - (from1904 ? k1904 : 0) + 1;
    if (!(serial >= first && serial < last)) {
        return {.field = {}, .reason = std::string(outOfRange)};
    }
    double whole = std::floor(serial);
    std::int64_t seconds = std::llround((serial - whole) * kSecondsPerDay);
    if (seconds == kSecondsPerDay) {
        whole += 1;
        seconds = 0;
    }
    if (!from1904 && whole == kMissingLeapDay) {
        return {.field = {}, .reason = std::string(kNoLeapDay)};
    }
    auto day = static_cast<DayNumber>(whole);
    // Before the missing day the 1900 system counts one day less than day numbers.
    day += from1904 ? k1904 : (whole < kMissingLeapDay ? 1 : 0);
    if (day > kLastDay) {
        return {.field = {}, .reason = std::string(outOfRange)};
    }
    return {.field = DateTimeText(day, seconds), .reason = {}};
}

FieldOrReason SerialTimeField(double serial, bool elapsed) {
    // A span of a million years at most: its seconds fit the integer.
    constexpr double kLongest = 1e9;
    if (!(std::fabs(serial) < kLongest)) {
        return {.field = {}, .reason = "nem időtartam: túl hosszú!"};
    }
    if (elapsed) {
        return {.field = ClockText(std::llround(serial * kSecondsPerDay)), .reason = {}};
    }
    const double fraction = serial - std::floor(serial);
    return {.field = ClockText(std::llround(fraction * kSecondsPerDay) % kSecondsPerDay),
            .reason = {}};
}

FieldOrReason IsoDateField(std::string_view text) {
    text = TrimXmlBlanks(text);
    const FieldOrReason refused{.field = {}, .reason = std::string(kNoIsoDate)};
    std::size_t at = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!ReadDigits(text, at, 4, year) || at >= text.size() || text[at++] != '-' ||
        !ReadDigits(text, at, 2, month) || at >= text.size() || text[at++] != '-' ||
        !ReadDigits(text, at, 2, day)) {
        return refused;
    }
    DayNumber dayNumber = 0;
    if (!TryEncodeDate(year, static_cast<unsigned>(month), static_cast<unsigned>(day), dayNumber)) {
        return refused;
    }
    std::int64_t seconds = 0;
    if (at < text.size() && text[at] == 'T') {
        ++at;
        int hours = 0;
        int minutes = 0;
        int secondsRead = 0;
        if (!ReadDigits(text, at, 2, hours) || at >= text.size() || text[at++] != ':' ||
            !ReadDigits(text, at, 2, minutes)) {
            return refused;
        }
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!ReadDigits(text, at, 2, secondsRead)) {
                return refused;
            }
            secondsRead += RoundedFraction(text, at);
        }
        if (hours > 24 || minutes > 59 || secondsRead > 60) {
            return refused;
        }
        seconds = hours * 3600 + minutes * 60 + secondsRead;
    }
    // A zone: "Z" or "+01:00"; the day is the one written.
    const std::string_view zone = text.substr(at);
    if (!zone.empty() && zone != "Z" && zone.front() != '+' && zone.front() != '-') {
        return refused;
    }
    if (seconds >= kSecondsPerDay) {
        if (dayNumber == kLastDay) {
            return refused;
        }
        ++dayNumber;
        seconds -= kSecondsPerDay;
    }
    return {.field = DateTimeText(dayNumber, seconds), .reason = {}};
}

std::optional<std::string> IsoDurationField(std::string_view text) {
    text = TrimXmlBlanks(text);
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    if (!text.starts_with('P')) {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::int64_t seconds = 0;
    bool inTime = false;
    bool any = false;
    while (!text.empty()) {
        if (text.front() == 'T' && !inTime) {
            inTime = true;
            text.remove_prefix(1);
            continue;
        }
        std::size_t at = 0;
        std::int64_t value = 0;
        while (at < text.size() && IsDigit(text[at]) && value < kSecondsPerDay * 100000) {
            value = value * 10 + (text[at++] - '0');
        }
        if (at == 0) {
            return std::nullopt;
        }
        const int up = RoundedFraction(text, at);
        if (at >= text.size()) {
            return std::nullopt;
        }
        const char unit = text[at];
        if (!inTime && unit == 'D') {
            seconds += value * kSecondsPerDay;
        } else if (inTime && unit == 'H') {
            seconds += value * 3600;
        } else if (inTime && unit == 'M') {
            seconds += value * 60;
        } else if (inTime && unit == 'S') {
            seconds += value + up;
        } else {
            return std::nullopt;
        }
        any = true;
        text.remove_prefix(at + 1);
    }
    if (!any) {
        return std::nullopt;
    }
    return ClockText(negative ? -seconds : seconds);
}

NumberFormatKind FormatCodeKind(std::string_view code) {
    bool date = false;   // d or y
    bool month = false;  // m: a month, or minutes beside h or s
    bool time = false;   // h or s
    bool elapsed = false;
    bool percent = false;
    for (std::size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        if (c == ';') {
            break;  // the first section decides
        }
        if (c == '"') {
            const std::size_t close = code.find('"', at + 1);
            at = close == std::string_view::npos ? code.size() : close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++at;  // an escaped character, a space as wide as one, a fill
        } else if (c == '[') {
            const std::size_t close = code.find(']', at + 1);
            const std::string_view inside =
                code.substr(at + 1, close == std::string_view::npos ? 0 : close - at - 1);
            if (!inside.empty() && std::all_of(inside.begin(), inside.end(), [&](char d) {
                    return Lower(d) == Lower(inside.front());
                })) {
                const char unit = Lower(inside.front());
                elapsed = elapsed || unit == 'h' || unit == 'm' || unit == 's';
                time = time || elapsed;
            }
            at = close == std::string_view::npos ? code.size() : close;
        } else if (StartsWithNoCase(code.substr(at), "am/pm")) {
            at += 4;
            time = true;
        } else if (StartsWithNoCase(code.substr(at), "a/p")) {
            at += 2;
            time = true;
        } else {
            switch (Lower(c)) {
                case 'd':
                case 'y':
                    date = true;
                    break;
                case 'm':
                    month = true;
                    break;
                case 'h':
                case 's':
                    time = true;
                    break;
                case '%':
                    percent = true;
                    break;
                default:
                    break;
            }
        }
    }
    if (date || (month && !time)) {
        return NumberFormatKind::Date;
    }
    if (time) {
        return elapsed ? NumberFormatKind::ElapsedTime : NumberFormatKind::Time;
    }
    return percent ? NumberFormatKind::Percent : NumberFormatKind::Number;
}

NumberFormatKind BuiltinFormatKind(std::uint32_t id) noexcept {
    if (id == 9 || id == 10) {
        return NumberFormatKind::Percent;
    }
    if ((id >= 14 && id <= 17) || id == 22) {
        return NumberFormatKind::Date;
    }
    if ((id >= 18 && id <= 21) || id == 45 || id == 47) {
        return NumberFormatKind::Time;
    }
    return id == 46 ? NumberFormatKind::ElapsedTime : NumberFormatKind::Number;
}

std::string DecodeXlsxEscapes(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        std::optional<char32_t> code = EscapeAt(text, at);
        std::size_t length = 7;
        if (code && IsHighSurrogate(*code)) {
            const std::optional<char32_t> low = EscapeAt(text, at + 7);
            if (low && IsLowSurrogate(*low)) {
                code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                length = 14;
            } else {
                code.reset();
            }
        } else if (code && IsLowSurrogate(*code)) {
            code.reset();
        }
        if (code) {
            AppendUtf8(out, *code);
            at += length;
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace valdorinka
