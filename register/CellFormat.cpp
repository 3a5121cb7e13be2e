// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/CellFormat.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "register/ConversionError.h"

namespace valdorinka {
namespace {

constexpr bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Failure is -1 because 0 is a digit's value; callers test for a negative result.
int HexValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// [[noreturn]] lets ReadFloat end in this call without a return value. The 40 spare bytes cover
// the quotes, the blank and the longest tail in use, 35 characters.
[[noreturn]] void ThrowQuoted(std::string_view text, const char* tail) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' ";
    message += tail;
    throw ConversionError(message);
}

// The parts of a decimal number as the readers found them.
struct DecimalParts {
    bool negative = false;
    // Both digit runs are views into the scanned text, without sign or separator, so that text has
    // to outlive the struct.
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;  // saturated far beyond any double's range
};

// Reads [sign] digits [separator digits] [(e|E) [sign] digits] from `pos` on.
// Either digit run may be empty, and with `needDigit` not both; the text may
// not end right after the sign.
bool ScanDecimal(std::string_view s, std::size_t& pos, char separator, bool needDigit,
                 DecimalParts& parts) {
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        parts.negative = s[pos] == '-';
        ++pos;
    }
    if (pos == s.size()) {
        return false;
    }
    std::size_t start = pos;
    while (pos < s.size() && IsDigit(s[pos])) {
        ++pos;
    }
    parts.integerDigits = s.substr(start, pos - start);
    if (pos < s.size() && s[pos] == separator) {
        ++pos;
        start = pos;
        while (pos < s.size() && IsDigit(s[pos])) {
            ++pos;
        }
        parts.fractionDigits = s.substr(start, pos - start);
    }
    if (needDigit && parts.integerDigits.empty() && parts.fractionDigits.empty()) {
        return false;
    }
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
            negativeExponent = s[pos] == '-';
            ++pos;
        }
        if (pos >= s.size() || !IsDigit(s[pos])) {
            return false;
        }
        std::int64_t exponent = 0;
        while (pos < s.size() && IsDigit(s[pos])) {
            // Growth stops once the value reaches a thousand million, which keeps it below 10^10
            // and well inside 64 bits. The remaining digits are still consumed, or pos would stop
            // short and the caller would refuse the text.
            if (exponent < 1'000'000'000) {
                exponent = exponent * 10 + (s[pos] - '0');
            }
            ++pos;
        }
        parts.exponent = negativeExponent ? -exponent : exponent;
    }
    return true;
}

// The double nearest to the number; false when it overflows. A number too
// small for a double reads as zero.
bool ToDouble(const DecimalParts& parts, double& out) {
    // Few enough digits and no exponent: the digits make an integer below 2^53
    // and the power of ten is exact, so one division rounds correctly, giving
    // the same double as the general conversion below.
    constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "12,50" gives the digits 1250 and two decimals, so 1250 / 100 = 12.5. The limit of 15 digits
    // also keeps the index inside kPowersOfTen, and two empty runs give 0 / 1 = 0.
    if (parts.exponent == 0 && parts.integerDigits.size() + parts.fractionDigits.size() <= 15) {
        std::int64_t digits = 0;
        for (const char c : parts.integerDigits) {
            digits = digits * 10 + (c - '0');
        }
        for (const char c : parts.fractionDigits) {
            digits = digits * 10 + (c - '0');
        }
        const double value =
            static_cast<double>(digits) / kPowersOfTen[parts.fractionDigits.size()];
        out = parts.negative ? -value : value;
        return true;
    }

    // Rebuilds the number in the form std::from_chars accepts: a point whatever the separator was,
    // no plus sign, and a "0" where the integer run is empty.
    std::string normal;
    normal.reserve(parts.integerDigits.size() + parts.fractionDigits.size() + 24);
    if (parts.negative) {
        normal += '-';
    }
    normal += parts.integerDigits.empty() ? std::string_view("0") : parts.integerDigits;
    if (!parts.fractionDigits.empty()) {
        normal += '.';
        normal += parts.fractionDigits;
    }
    normal += 'e';
    normal += std::to_string(parts.exponent);

    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error == std::errc{} && end == normal.data() + normal.size()) {
        out = value;
        return true;
    }
    if (error != std::errc::result_out_of_range) {
        return false;
    }
    // Out of range: the decimal magnitude tells an overflow from an underflow.
    std::int64_t magnitude = parts.exponent;
    // Moves the exponent to the first nonzero digit: 123e400 gives 400 + 3 = 403, and 0.001e-400
    // gives -400 - 2 = -402. If all digits are zeros, the number is zero whatever its exponent.
    std::size_t lead = parts.integerDigits.find_first_not_of('0');
    if (lead != std::string_view::npos) {
        magnitude += static_cast<std::int64_t>(parts.integerDigits.size() - lead);
    } else {
        lead = parts.fractionDigits.find_first_not_of('0');
        if (lead == std::string_view::npos) {
            out = parts.negative ? -0.0 : 0.0;
            return true;
        }
        magnitude -= static_cast<std::int64_t>(lead);
    }
    // The sign is enough to decide, because a number that doesn't fit a double lies hundreds of
    // powers of ten away from 1.
    if (magnitude < 0) {
        out = parts.negative ? -0.0 : 0.0;
        return true;
    }
    return false;
}

void SkipBlanks(std::string_view s, std::size_t& pos) noexcept {
    while (pos < s.size() && s[pos] == ' ') {
        ++pos;
    }
}

// A run of decimal digits; the value saturates at 100000, beyond every valid field.
bool ScanNumber(std::string_view s, std::size_t& pos, int& value, int& digits) noexcept {
    value = 0;
    digits = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        // The last step taken can start from 99999, so value stays below a million and can't
        // overflow an int. The digits are counted beyond that, since TryParseDate recognises a
        // short year by its digit count.
        if (value < 100000) {
            value = value * 10 + (s[pos] - '0');
        }
        ++digits;
        ++pos;
    }
    return digits > 0;
}

// Fills from the right, so 7 at width 2 gives "07". Digits that don't fit the width are dropped on
// the left, and the width may not exceed the buffer's 8 characters.
void AppendPadded(std::string& out, unsigned value, int width) {
    char buffer[8];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<std::size_t>(width));
}

}  // namespace

// Works in one pass over the source, looking for the whole two-byte sequence. A lone first byte is
// kept, and a pair that only forms because another was taken out from its middle stays in the
// result.
std::string RemoveNbsp(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t hit = text.find(kNbsp, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, hit - pos));
        pos = hit + kNbsp.size();
    }
    return out;
}

std::string JoinDigitGroups(std::string_view text) {
    std::string digits = RemoveNbsp(text);
    // Has to come after RemoveNbsp: in the other order, two bytes split by a space would join up
    // and be removed as a separator.
    std::erase(digits, ' ');
    return digits;
}

namespace {

// The integer reading for a signed width: decimal up to the width's range, or
// hexadecimal of one to two digits per byte taken as the width's bit pattern.
template <typename Int>
bool TryReadIntegerOf(std::string_view text, Int& out) noexcept {
    using Unsigned = std::make_unsigned_t<Int>;
    constexpr std::size_t kMaxHexDigits = sizeof(Int) * 2;
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    if (pos >= text.size()) {
        return false;
    }
    // The prefix is looked for before any sign, so "-$10" takes the decimal path and fails at the
    // "$".
    std::size_t hexStart = std::string_view::npos;
    if (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X') {
        hexStart = pos + 1;
    } else if (text[pos] == '0' && pos + 1 < text.size() &&
               (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hexStart = pos + 2;
    }
    if (hexStart != std::string_view::npos) {
        const std::size_t count = text.size() - hexStart;
        if (count < 1 || count > kMaxHexDigits) {
            return false;
        }
        Unsigned value = 0;
        for (std::size_t i = hexStart; i < text.size(); ++i) {
            const int digit = HexValue(text[i]);
            if (digit < 0) {
                return false;
            }
            value = static_cast<Unsigned>((value << 4) | static_cast<Unsigned>(digit));
        }
        // The width decides the sign: "$FFFFFFFF" is -1 in 32 bits and 4294967295 in 64 bits.
        out = static_cast<Int>(value);
        return true;
    }
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size()) {
        return false;
    }
    // The magnitude may reach the width's maximum, or one more for a negative number.
    const Unsigned limit =
        static_cast<Unsigned>(std::numeric_limits<Int>::max()) + (negative ? 1u : 0u);
    Unsigned value = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsDigit(text[pos])) {
            return false;
        }
        const auto digit = static_cast<Unsigned>(text[pos] - '0');
        // Tests before multiplying, so value can't wrap. In 32 bits, after 214748364 a 7 passes,
        // as (2147483647 - 7) / 10 is 214748364, while an 8 gives 214748363 and is refused. For a
        // negative number the limit is one higher and the 8 passes.
        if (value > (limit - digit) / 10) {
            return false;
        }
        value = static_cast<Unsigned>(value * 10 + digit);
    }
    // Negating in the unsigned type covers the width's minimum, whose magnitude has no positive
    // counterpart in Int.
    out = negative ? static_cast<Int>(Unsigned{0} - value) : static_cast<Int>(value);
    return true;
}

}  // namespace

bool TryReadInteger(std::string_view text, std::int32_t& out) noexcept {
    return TryReadIntegerOf(text, out);
}

bool TryReadInteger64(std::string_view text, std::int64_t& out) noexcept {
    return TryReadIntegerOf(text, out);
}

std::int32_t ReadInteger(std::string_view text) {
    std::int32_t value = 0;
    if (!TryReadInteger(text, value)) {
        ThrowQuoted(text, "is not a valid integer value");
    }
    return value;
}

std::int64_t ReadInteger64(std::string_view text) {
    std::int64_t value = 0;
    if (!TryReadInteger64(text, value)) {
        ThrowQuoted(text, "is not a valid integer value");
    }
    return value;
}

double ReadFloat(std::string_view text) {
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    DecimalParts parts;
    double value = 0;
    if (ScanDecimal(text, pos, ',', true, parts)) {
        SkipBlanks(text, pos);
        // Left-over characters and an overflowing number end in the same error, which quotes the
        // text as it came, blanks included.
        if (pos == text.size() && ToDouble(parts, value)) {
            return value;
        }
    }
    ThrowQuoted(text, "is not a valid floating point value");
}

bool TryReadDecimal(std::string_view text, double& out) noexcept {
    try {
        std::size_t pos = 0;
        SkipBlanks(text, pos);
        DecimalParts parts;
        // No blanks are skipped after the number, so "5 " fails here although ReadFloat accepts
        // it.
        return ScanDecimal(text, pos, '.', false, parts) && pos == text.size() &&
               ToDouble(parts, out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::string FormatMoney(std::int64_t forints) {
    // Written backwards into a buffer: 19 digits, 6 separators of 2 bytes, a sign.
    char buffer[32];
    char* p = buffer + sizeof buffer;
    std::uint64_t magnitude = static_cast<std::uint64_t>(forints);
    // Negated as unsigned, because the smallest 64-bit value has no positive counterpart.
    if (forints < 0) {
        magnitude = 0 - magnitude;
    }
    int digits = 0;
    // The body runs at least once, so zero is written as "0".
    do {
        // A separator is placed only when another digit follows it, so 123 gets none and 1234 gets
        // one. Its second byte is stored first, as the text grows to the left.
        if (digits > 0 && digits % 3 == 0) {
            *--p = kNbsp[1];
            *--p = kNbsp[0];
        }
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (forints < 0) {
        *--p = '-';
    }
    return std::string(p, buffer + sizeof buffer);
}

std::int32_t ParseMoney(std::string_view text) {
    // Without the first byte of U+00A0 there is nothing to remove, and the copy is saved. Ordinary
    // spaces between digits are not joined here, so they make the reading fail.
    if (text.find(kNbsp[0]) == std::string_view::npos) {
        return ReadInteger(text);
    }
    return ReadInteger(RemoveNbsp(text));
}

std::int64_t ParseMoney64(std::string_view text) {
    if (text.find(kNbsp[0]) == std::string_view::npos) {
        return ReadInteger64(text);
    }
    return ReadInteger64(RemoveNbsp(text));
}

std::string FormatInterest(std::uint32_t hundredths) {
    std::string out = std::to_string(hundredths / 100);
    out += ',';
    // The padding keeps the place value: 1205 gives "12,05" and 5 gives "0,05".
    AppendPadded(out, hundredths % 100, 2);
    return out;
}

// Relies on the two decimals that FormatInterest writes: "12,50" gives 1250, but "12,5" would give
// 125.
std::uint16_t ParseInterest(std::string_view text) {
    std::string withoutComma(text);
    if (const std::size_t comma = withoutComma.find(','); comma != std::string::npos) {
        withoutComma.erase(comma, 1);
    }
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadInteger(withoutComma)));
}

std::string FormatMonths(std::uint32_t months) {
    return std::to_string(months);
}

std::uint8_t ParseMonths(std::string_view text) {
    // The narrowing raises no error: 256 reads as 0 and -1 as 255.
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(ReadInteger(text)));
}

std::string FormatDate(DayNumber day) {
    // Checked before formatting, since AppendPadded would cut a year to four digits and knows no
    // sign.
    if (!IsValidDay(day)) {
        throw ConversionError("Invalid argument to date encode");
    }
    const std::chrono::year_month_day ymd = ToYmd(day);
    std::string out;
    out.reserve(10);
    AppendPadded(out, static_cast<unsigned>(static_cast<int>(ymd.year())), 4);
    out += '.';
    AppendPadded(out, static_cast<unsigned>(ymd.month()), 2);
    out += '.';
    AppendPadded(out, static_cast<unsigned>(ymd.day()), 2);
    return out;
}

bool TryParseDate(std::string_view text, int currentYear, DayNumber& out) noexcept {
    std::size_t pos = 0;
    int fields[3] = {};
    int yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            SkipBlanks(text, pos);
            if (pos >= text.size() || text[pos] != '.') {
                return false;
            }
            ++pos;
        }
        SkipBlanks(text, pos);
        int digits = 0;
        if (!ScanNumber(text, pos, fields[i], digits)) {
            return false;
        }
        if (i == 0) {
            yearDigits = digits;
        }
    }
    SkipBlanks(text, pos);
    // The closing "." is optional, and CheckStart in CellCheck.cpp appends one before it calls
    // this.
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
    }
    SkipBlanks(text, pos);
    if (pos != text.size()) {
        return false;
    }
    int year = fields[0];
    // The digits typed decide, not the value: "0024" stays the year 24. With currentYear 2024 the
    // pivot is 1974 and the base 1900, so "74" gives 1974, while "73" gives 1973, lies before the
    // pivot and becomes 2073.
    if (yearDigits <= 2) {
        const int pivot = currentYear - 50;
        year += pivot / 100 * 100;
        if (year < pivot) {
            year += 100;
        }
    }
    // Month and day ranges, and a year above 9999, are left to this call, which sets out only on
    // success.
    return TryEncodeDate(year, static_cast<unsigned>(fields[1]), static_cast<unsigned>(fields[2]),
                         out);
}

DayNumber ParseDate(std::string_view text, int currentYear) {
    DayNumber day = 0;
    if (!TryParseDate(text, currentYear, day)) {
        ThrowQuoted(text, "is not a valid date");
    }
    return day;
}

// ParseMoney can't read the result back, as it fails at the blank before "Ft".
std::string FormatTotal(std::int64_t forints) {
    std::string out = FormatMoney(forints);
    out += " Ft";
    return out;
}

}  // namespace valdorinka
