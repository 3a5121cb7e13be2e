// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/ImportedCell.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "register/CellFormat.h"
#include "register/Cp1250.h"
#include "register/Details.h"
#include "register/Register.h"

namespace valdorinka {
namespace {

// Checks one imported cell, trying spreadsheet notations where the cell editor's own may not do.
// CheckImportedCell picks a function by column; for amounts, interests, terms and dates it brings
// the text to a plain form and hands that to CheckTypedCell, which has the last word on the value.
// The three numeric columns share ReadSpreadsheetNumber, which only reports the shape of the
// number, and each column decides for itself what an ambiguous one means. Refused and
// NamingTheText put the text as imported, not the rewritten one, into the message.
constexpr std::string_view kNarrowNbsp = "\xE2\x80\xAF";

constexpr std::string_view kAmbiguousAmount =
    " kétértelmű: a benne álló „.” vagy „,” ezres tagolás és tizedesjel is lehet. Írja "
    "tagolás nélkül (1000) vagy szóközzel tagolva (1 000)!";
constexpr std::string_view kNoAmount =
    " nem forintösszeg: a névérték egész szám (például 1 000 000 "
    "vagy 1 000 000 Ft)!";
constexpr std::string_view kFractionalAmount =
    " nem egész szám: a névérték egész forint, fillér nélkül!";
constexpr std::string_view kAmountRange =
    " nem fér el: a névérték -2 147 483 648 és 2 147 483 647 Ft között lehet!";
constexpr std::string_view kNoInterest =
    " nem kamatláb: helyes érték egy 0 és 100 közötti szám (például 4,75 vagy 4,75%)!";
constexpr std::string_view kTooManyDecimals =
    ": A kamatláb legfeljebb két tizedesjegyű lehet: a több tizedest az import nem kerekíti "
    "el!";
constexpr std::string_view kTooManyDecimalsAsFraction =
    ", de a kamatláb legfeljebb két tizedesjegyű lehet: a több tizedest az import nem "
    "kerekíti el!";
constexpr std::string_view kNoMonths = " nem egész szám: a futamidő hónapjainak száma 0..255!";
constexpr std::string_view kNoDate =
    ": Érvénytelen Dátum! Írja például 2023.03.15 vagy 2023-03-15 alakban.";

// The longest text that a message quotes, in characters.
constexpr std::size_t kQuotedChars = 40;

// The bytes of a space-like character at text[at]: a blank, U+00A0 or U+202F
// (the groups of Hungarian settings); 0 when none stands there.
std::size_t SpaceAt(std::string_view text, std::size_t at) noexcept {
    // The result is a length in bytes, so that callers can step over the whole multi-byte
    // character. `at` must not exceed text.size().
    const std::string_view rest = text.substr(at);
    if (!rest.empty() && rest.front() == ' ') {
        return 1;
    }
    if (rest.starts_with(kNbsp)) {
        return kNbsp.size();
    }
    return rest.starts_with(kNarrowNbsp) ? kNarrowNbsp.size() : 0;
}

// Blanks and control characters (codes up to 32), U+00A0 and U+202F off both ends.
std::string_view TrimSpaces(std::string_view text) noexcept {
    // The cast matters: where char is signed, the bytes of accented letters are negative and would
    // count as control characters.
    for (;;) {
        if (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
            text.remove_prefix(1);
        } else if (const std::size_t space = SpaceAt(text, 0); space > 1) {
            text.remove_prefix(space);
        } else {
            break;
        }
    }
    for (;;) {
        if (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
            text.remove_suffix(1);
        } else if (text.ends_with(kNbsp)) {
            text.remove_suffix(kNbsp.size());
        } else if (text.ends_with(kNarrowNbsp)) {
            text.remove_suffix(kNarrowNbsp.size());
        } else {
            break;
        }
    }
    return text;
}

// The text without a trailing `unit` and the spaces before it.
std::string_view WithoutUnit(std::string_view text, std::string_view unit) noexcept {
    // The first trim uncovers a unit that has blanks after it, the second removes the gap before
    // it: "1 000 Ft " becomes "1 000".
    text = TrimSpaces(text);
    if (text.ends_with(unit)) {
        text.remove_suffix(unit.size());
    }
    return TrimSpaces(text);
}

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

CellCheckResult Refused(std::string_view text, std::string_view reason) {
    return {.text = {},
            .message = QuotedForMessage(text) + std::string(reason),
            .verdict = CellVerdict::Refused};
}

// The check's own refusal, with the text it refused.
CellCheckResult NamingTheText(std::string_view text, CellCheckResult checked) {
    if (checked.verdict == CellVerdict::Refused) {
        checked.message = QuotedForMessage(text) + ": " + checked.message;
    }
    return checked;
}

// Also true for no digits at all, so WholeNumber treats "1000" and "1000,00" alike.
bool AllZeros(std::string_view digits) noexcept {
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// A number read with ReadSpreadsheetNumber that is whole, as the integer
// reading takes it: "-1000000".
std::optional<std::string> WholeNumber(const SpreadsheetNumber& number) {
    if (number.shape != SpreadsheetNumber::Shape::Number || !AllZeros(number.fraction)) {
        return std::nullopt;
    }
    return (number.negative ? "-" : "") + number.digits;
}

// Reads the digits of text[at] on: between `least` and `most` of them.
std::optional<int> DigitsAt(std::string_view text, std::size_t& at, std::size_t least,
                            std::size_t most) {
    const std::size_t begin = at;
    int value = 0;
    while (at < text.size() && IsDigit(text[at]) && at - begin < most) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    // A digit left over after `most` fails the whole reading, so "20235" is not taken as the year
    // 2023 with a stray 5. `at` has moved even when nullopt is returned.
    if (at - begin < least || (at < text.size() && IsDigit(text[at]))) {
        return std::nullopt;
    }
    return value;
}

CellCheckResult CheckFaceValue(std::string_view text, int currentYear, char digitGroup) {
    std::int32_t forints = 0;
    if (TryReadInteger(JoinDigitGroups(text), forints)) {
        return CheckTypedCell(ColFaceValue, text, currentYear);
    }
    const SpreadsheetNumber number = ReadSpreadsheetNumber(WithoutUnit(text, "Ft"), digitGroup);
    switch (number.shape) {
        case SpreadsheetNumber::Shape::Ambiguous:
            return Refused(text, kAmbiguousAmount);
        case SpreadsheetNumber::Shape::NotANumber:
            return Refused(text, kNoAmount);
        case SpreadsheetNumber::Shape::Number:
            break;
    }
    const std::optional<std::string> whole = WholeNumber(number);
    if (!whole) {
        return Refused(text, kFractionalAmount);
    }
    if (!TryReadInteger(*whole, forints)) {
        return Refused(text, kAmountRange);
    }
    return CheckTypedCell(ColFaceValue, *whole, currentYear);
}

// A decimal number as its text writes it, to the last digit: digits × 10^-scale.
struct ExactDecimal {
    bool negative = false;
    std::string digits;      // without leading and trailing zeros; empty for zero
    std::int64_t scale = 0;  // negative for a number that ends in zeros
};

ExactDecimal Exact(bool negative, std::string_view digits, std::int64_t scale) {
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    digits.remove_prefix(first);
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        --scale;
    }
    if (digits.empty()) {
        return {};
    }
    return {.negative = negative, .digits = std::string(digits), .scale = scale};
}

std::int64_t Decimals(const ExactDecimal& number) noexcept {
    return std::max<std::int64_t>(number.scale, 0);
}

// The number from 0 to 1.
bool IsFraction(const ExactDecimal& number) noexcept {
    const auto size = static_cast<std::int64_t>(number.digits.size());
    return number.digits.empty() ||
           (!number.negative &&
            (number.scale >= size || (number.digits == "1" && number.scale == 0)));
}

// The number as the cell format writes it, with a decimal comma and at least
// `decimals` decimals: "0,0525", "5,25".
std::string DecimalText(const ExactDecimal& number, std::int64_t decimals = 0) {
    const std::int64_t shown = std::max(Decimals(number), decimals);
    std::string digits = number.digits.empty() ? std::string("0") : number.digits;
    // digits × 10^-scale written with `shown` decimals: zeros after, and
    // before when the number is below 1.
    digits.append(static_cast<std::size_t>(shown - (number.digits.empty() ? 0 : number.scale)),
                  '0');
    const auto width = static_cast<std::size_t>(shown) + 1;
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    if (shown > 0) {
        digits.insert(digits.size() - static_cast<std::size_t>(shown), 1, ',');
    }
    return (number.negative ? "-" : "") + digits;
}

// [sign] digits [("." or ",") digits] [(e|E) [sign] digits], the decimal that
// the cell editor reads, with at least one digit before the exponent and an
// exponent of at most three digits.
std::optional<ExactDecimal> ReadPlainDecimal(std::string_view text) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::string digits;
    std::int64_t scale = 0;
    const auto readDigits = [&](bool fraction) {
        for (; at < text.size() && IsDigit(text[at]); ++at) {
            digits += text[at];
            scale += fraction ? 1 : 0;
        }
    };
    readDigits(false);
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        readDigits(true);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        std::size_t exponentAt = at;
        const std::optional<int> exponent = DigitsAt(text, exponentAt, 1, 3);
        if (!exponent) {
            return std::nullopt;
        }
        at = exponentAt;
        scale += negativeExponent ? *exponent : -*exponent;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    return Exact(negative, digits, scale);
}

// An interest as its text writes it, and whether a "%" follows it.
struct InterestText {
    ExactDecimal value;
    bool percent = false;
};

// The interest that `text` writes: a decimal as the cell editor reads it, or
// a number in a form of spreadsheets ("1 000" aside, only digit groups tell
// them apart), with or without a "%"; nullopt for a text that is no number.
std::optional<InterestText> ReadInterestText(std::string_view text) {
    const std::string_view number = WithoutUnit(text, "%");
    const bool percent = TrimSpaces(text).size() != number.size();
    if (std::optional<ExactDecimal> plain = ReadPlainDecimal(number)) {
        return InterestText{.value = std::move(*plain), .percent = percent};
    }
    const SpreadsheetNumber read = ReadSpreadsheetNumber(number);
    if (read.shape == SpreadsheetNumber::Shape::NotANumber) {
        return std::nullopt;
    }
    return InterestText{.value = Exact(read.negative, read.digits + read.fraction,
                                       static_cast<std::int64_t>(read.fraction.size())),
                        .percent = percent};
}

// An interest is at most 100, so a "1,000" or "12.500" that would be a
// thousand or more as an amount can only mean a decimal. Every digit is read,
// and one that the register's two decimals can't hold refuses the text: the
// cell editor would round it.
CellCheckResult CheckInterest(std::string_view text, int currentYear, bool fractions) {
    const std::optional<InterestText> read = ReadInterestText(text);
    if (!read) {
        return Refused(text, kNoInterest);
    }
    ExactDecimal percent = read->value;
    if (fractions && !read->percent && !percent.digits.empty()) {
        percent.scale -= 2;
    }
    if (Decimals(percent) > 2) {
        if (fractions) {
            return Refused(text, " törtként olvasva " +
                                     QuotedForMessage(DecimalText(percent) + " %") +
                                     std::string(kTooManyDecimalsAsFraction));
        }
        return Refused(text, kTooManyDecimals);
    }
    // Any number of a thousand or more is past the range alike; the cell
    // check is given a short one.
    const auto whole = static_cast<std::int64_t>(percent.digits.size()) - percent.scale;
    const std::string decimal =
        whole > 6 ? std::string(read->value.negative ? "-" : "") + "1000" : DecimalText(percent);
    return NamingTheText(text, CheckTypedCell(ColInterest, decimal, currentYear));
}

CellCheckResult CheckMonths(std::string_view text, int currentYear, char digitGroup) {
    std::int32_t months = 0;
    if (TryReadInteger(text, months)) {
        return NamingTheText(text, CheckTypedCell(ColMonths, text, currentYear));
    }
    const SpreadsheetNumber number = ReadSpreadsheetNumber(text, digitGroup);
    if (number.shape == SpreadsheetNumber::Shape::Ambiguous) {
        return Refused(text, kAmbiguousAmount);
    }
    const std::optional<std::string> whole = WholeNumber(number);
    if (!whole || !TryReadInteger(*whole, months)) {
        return Refused(text, kNoMonths);
    }
    return NamingTheText(text, CheckTypedCell(ColMonths, *whole, currentYear));
}

// A date as 2023-03-15 (ISO, as spreadsheets write it under English settings)
// or 2023. 03. 15. (Hungarian settings), as the cell format writes it:
// 2023.03.15. The day itself is checked by the typed-cell check.
std::optional<std::string> DateInCellFormat(std::string_view text) {
    text = TrimSpaces(text);
    std::size_t at = 0;
    const std::optional<int> year = DigitsAt(text, at, 4, 4);
    if (!year || at == text.size() || (text[at] != '-' && text[at] != '.')) {
        return std::nullopt;
    }
    const char separator = text[at];
    const auto skipSeparator = [&]() {
        if (at == text.size() || text[at] != separator) {
            return false;
        }
        ++at;
        if (separator == '.') {
            while (at < text.size() && text[at] == ' ') {
                ++at;
            }
        }
        return true;
    };
    static_cast<void>(skipSeparator());
    const std::optional<int> month = DigitsAt(text, at, 1, 2);
    if (!month || !skipSeparator()) {
        return std::nullopt;
    }
    const std::optional<int> day = DigitsAt(text, at, 1, 2);
    if (!day) {
        return std::nullopt;
    }
    if (separator == '.' && at < text.size() && text[at] == '.') {
        ++at;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    const auto padded = [](int value, std::size_t width) {
        std::string digits = std::to_string(value);
        digits.insert(0, width - std::min(digits.size(), width), '0');
        return digits;
    };
    // The year keeps its four digits, so that the date reading never takes
    // 0050 for a two-digit year.
    return padded(*year, 4) + "." + padded(*month, 2) + "." + padded(*day, 2);
}

// An ISO date with a time of day, as spreadsheets and pandas write a date and
// time: 2023-03-15 00:00:00, 2023-03-15T08:30, 2023-03-15 00:00:00.000.
struct DateAndTime {
    std::string_view date;
    std::string_view time;
};

std::optional<DateAndTime> SplitDateAndTime(std::string_view text) {
    text = TrimSpaces(text);
    const std::size_t between = text.find_first_of(" T");
    if (between == std::string_view::npos) {
        return std::nullopt;
    }
    const DateAndTime split{.date = text.substr(0, between), .time = text.substr(between + 1)};
    if (split.date.find('-') == std::string_view::npos || !DateInCellFormat(split.date)) {
        return std::nullopt;
    }
    // hh:mm, hh:mm:ss or hh:mm:ss followed by a fraction of a second.
    std::size_t at = 0;
    if (!DigitsAt(split.time, at, 1, 2) || at == split.time.size() || split.time[at++] != ':' ||
        !DigitsAt(split.time, at, 2, 2)) {
        return std::nullopt;
    }
    if (at < split.time.size()) {
        if (split.time[at++] != ':' || !DigitsAt(split.time, at, 2, 2)) {
            return std::nullopt;
        }
        if (at < split.time.size() &&
            (split.time[at++] != '.' || !DigitsAt(split.time, at, 1, split.time.size()) ||
             at != split.time.size())) {
            return std::nullopt;
        }
    }
    return split;
}

CellCheckResult CheckStart(std::string_view text, int currentYear) {
    CellCheckResult checked = CheckTypedCell(ColStart, text, currentYear);
    if (checked.verdict != CellVerdict::Refused) {
        return checked;
    }
    std::string_view day = text;
    if (const std::optional<DateAndTime> split = SplitDateAndTime(text)) {
        // Midnight is the time of a date alone; any other time would be lost.
        if (split->time.find_first_not_of("0:.") != std::string_view::npos) {
            return Refused(text, " napot és időpontot (" + std::string(split->time) +
                                     ") is tartalmaz: az Indul oszlopban csak nap állhat, "
                                     "például 2023-03-15!");
        }
        day = split->date;
    }
    if (const std::optional<std::string> date = DateInCellFormat(day)) {
        checked = CheckTypedCell(ColStart, *date, currentYear);
        if (checked.verdict != CellVerdict::Refused) {
            return {.text = *date, .message = {}, .verdict = CellVerdict::Rewritten};
        }
    }
    return Refused(text, kNoDate);
}

}  // namespace

std::string QuotedForMessage(std::string_view text) {
    std::string quoted = "„";
    const std::string_view shown = FirstChars(text, kQuotedChars);
    quoted += shown;
    if (shown.size() < text.size()) {
        quoted += "…";
    }
    quoted += "”";
    return quoted;
}

SpreadsheetNumber ReadSpreadsheetNumber(std::string_view text, char digitGroup) {
    using Shape = SpreadsheetNumber::Shape;
    SpreadsheetNumber number;
    text = TrimSpaces(text);
    if (!text.empty() && text.front() == '-') {
        number.negative = true;
        text.remove_prefix(1);
    }
    // Runs of digits and the single separators between them; ' ' stands for
    // every space-like separator.
    std::vector<std::string_view> runs;
    std::vector<char> separators;
    std::size_t at = 0;
    for (;;) {
        const std::size_t begin = at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
        }
        if (at == begin) {
            return number;
        }
        runs.push_back(text.substr(begin, at - begin));
        if (at == text.size()) {
            break;
        }
        if (const std::size_t space = SpaceAt(text, at); space > 0) {
            separators.push_back(' ');
            at += space;
        } else if (text[at] == '.' || text[at] == ',') {
            separators.push_back(text[at]);
            ++at;
        } else {
            return number;
        }
    }
    const auto count = [&](char c) {
        return static_cast<std::size_t>(std::count(separators.begin(), separators.end(), c));
    };
    const std::size_t spaces = count(' ');
    const std::size_t points = count('.');
    const std::size_t commas = count(',');
    char group = ' ';
    char decimal = 0;
    if (points > 0 && commas > 0) {
        // Both: the last one is the decimal separator, the other one groups.
        decimal = separators.back();
        group = decimal == '.' ? ',' : '.';
        if (spaces > 0 || count(decimal) != 1) {
            return number;
        }
    } else if (points + commas >= 2) {
        group = points > 0 ? '.' : ',';
        if (spaces > 0) {
            return number;
        }
    } else if (points + commas == 1) {
        decimal = points > 0 ? '.' : ',';
        if (separators.back() != decimal) {
            return number;
        }
        // 1.000: a group of one thousand, or one with three decimals. A whole
        // part of 0 has no groups; spaces already group the number. The
        // column's own digit group separator tells which.
        if (spaces == 0 && runs.back().size() == 3 && runs.front().size() <= 3 &&
            runs.front() != "0") {
            number.shape = digitGroup == 0 ? Shape::Ambiguous : Shape::Number;
            number.digits = runs.front();
            if (digitGroup == decimal) {
                number.digits += runs.back();
                number.group = decimal;
            } else {
                number.fraction = runs.back();
                number.decimal = digitGroup == 0 ? 0 : decimal;
            }
            return number;
        }
    }
    const std::size_t wholeRuns = runs.size() - (decimal != 0 ? 1 : 0);
    for (std::size_t i = 0; i < wholeRuns; ++i) {
        if (i > 0 && (separators[i - 1] != group || runs[i].size() != 3)) {
            return number;
        }
        number.digits += runs[i];
    }
    if (wholeRuns > 1 && runs.front().size() > 3) {
        return number;
    }
    if (decimal != 0) {
        number.fraction = runs.back();
    }
    number.shape = Shape::Number;
    number.group = wholeRuns > 1 && group != ' ' ? group : 0;
    number.decimal = decimal;
    return number;
}

std::optional<char> ShownDigitGroup(int column, std::string_view text) {
    if (column != ColFaceValue && column != ColMonths) {
        return std::nullopt;
    }
    const SpreadsheetNumber number =
        ReadSpreadsheetNumber(column == ColFaceValue ? WithoutUnit(text, "Ft") : text);
    if (number.shape != SpreadsheetNumber::Shape::Number) {
        return std::nullopt;
    }
    if (number.group != 0) {
        return number.group;
    }
    if (number.decimal != 0) {
        return number.decimal == '.' ? ',' : '.';
    }
    return std::nullopt;
}

std::optional<std::string> InterestFractions(std::span<const std::string_view> texts) {
    std::optional<ExactDecimal> example;
    for (const std::string_view text : texts) {
        if (text.empty()) {
            continue;
        }
        const std::optional<InterestText> read = ReadInterestText(text);
        if (!read || read->percent || !IsFraction(read->value)) {
            return std::nullopt;
        }
        if (!example && Decimals(read->value) > 2) {
            example = read->value;
        }
    }
    if (!example) {
        return std::nullopt;
    }
    ExactDecimal percent = *example;
    percent.scale -= 2;
    return DecimalText(*example) + " → " + DecimalText(percent, 2) + " %";
}

CellCheckResult CheckImportedCell(int column, std::string_view text, int currentYear,
                                  NameCharacters names, const ImportedColumn& reading) {
    if (text.empty()) {
        return {};
    }
    switch (column) {
        case ColFaceValue:
            return CheckFaceValue(text, currentYear, reading.digitGroup);
        case ColInterest:
            return CheckInterest(text, currentYear, reading.fractions);
        case ColMonths:
            return CheckMonths(text, currentYear, reading.digitGroup);
        case ColStart:
            return CheckStart(text, currentYear);
        case ColKind:
        case ColBank:
        case ColOwner:
        case ColTax:
        case ColNote:
            return NamingTheText(text, CheckTypedDetail(column, text));
        default:
            return CheckTypedCell(column, text, currentYear, names);
    }
}

}  // namespace valdorinka
