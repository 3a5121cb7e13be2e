// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the text readers and the typed-cell check on arbitrary text.
// Each reader is held against its throwing or non-throwing twin, against an
// independent reading where the standard library has one, and against the
// formatter of its values. The same input is read as a workbook file, and,
// in the forms of WorkbookInput.h, packed into one first; the pieces of the
// workbook reader's cells are held against their own readings.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "FuzzCheck.h"
#include "WorkbookInput.h"
#include "register/Calendar.h"
#include "register/CellCheck.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Cp1250.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/Csv.h"
#include "spreadsheet/ImportedCell.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/Workbook.h"
#include "spreadsheet/WorkbookCells.h"

namespace valdorinka::fuzz {
namespace {

// Current years that move the hundred years of a two-digit year to the ends
// of the calendar and to the present.
constexpr int kCurrentYears[] = {2025, 1, 9999};

std::string Quoted(std::string_view text, std::string_view tail) {
    std::string message = "'";
    message += text;
    message += "' ";
    message += tail;
    return message;
}

// what() is a C string: a text with a 0 byte in it shows up to that byte.
bool IsMessage(const ConversionError& error, std::string_view text, std::string_view tail) {
    const std::string expected = Quoted(text, tail);
    return std::string_view(error.what()) == std::string_view(expected.c_str());
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view SkipLeadingBlanks(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// The integer reading of a signed width built on std::from_chars: decimal
// within the width's range, or one hexadecimal digit per 4 bits of the width
// taken as its bit pattern.
template <typename Int = std::int32_t>
std::optional<Int> ReferenceInteger(std::string_view text) {
    using Unsigned = std::make_unsigned_t<Int>;
    text = SkipLeadingBlanks(text);
    std::string_view hex;
    bool isHex = false;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        hex = text.substr(2), isHex = true;
    } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        hex = text.substr(1), isHex = true;
    }
    if (isHex) {
        if (hex.empty() || hex.size() > 2 * sizeof(Int) ||
            !std::all_of(hex.begin(), hex.end(), IsHexDigit)) {
            return std::nullopt;
        }
        Unsigned value = 0;
        std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        return static_cast<Int>(value);
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;  // beyond 64 bits
    }
    const auto limit =
        static_cast<std::uint64_t>(std::numeric_limits<Int>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) {
        return std::nullopt;
    }
    const auto bits = static_cast<Unsigned>(magnitude);
    return static_cast<Int>(negative ? static_cast<Unsigned>(Unsigned{0} - bits) : bits);
}

// The double that std::from_chars reads from a number that the decimal or the
// floating-point reading accepted, once its blanks and leading "+" are gone
// and its separator is "."; nullopt where from_chars reports the value out of
// range, or where the number has no digit before its exponent (such as "e5",
// which the decimal reading takes as 0).
std::optional<double> ReferenceDouble(std::string_view text, char separator) {
    std::string normal;
    for (const char c : text) {
        if (c == ' ' || (c == '+' && normal.empty())) {
            continue;
        }
        normal += c == separator ? '.' : c;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (error == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    if (error != std::errc{}) {
        const std::string_view mantissa =
            std::string_view(normal).substr(0, normal.find_first_of("eE"));
        FUZZ_CHECK(mantissa.find_first_of("0123456789") == std::string_view::npos);
        return std::nullopt;
    }
    FUZZ_CHECK(end == normal.data() + normal.size());
    return value;
}

// The integer reading of one width: the throwing reader agrees with the one
// that reports, and both with the reference. The value read, if any.
template <typename Int>
std::optional<Int> CheckIntegerTwins(std::string_view text, bool (*tryRead)(std::string_view, Int&),
                                     Int (*read)(std::string_view)) {
    Int tried = 0;
    const bool ok = tryRead(text, tried);
    try {
        const Int value = read(text);
        FUZZ_CHECK(ok && value == tried);
    } catch (const ConversionError& error) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(IsMessage(error, text, "is not a valid integer value"));
    }
    const std::optional<Int> reference = ReferenceInteger<Int>(text);
    FUZZ_CHECK(ok == reference.has_value());
    FUZZ_CHECK(!ok || tried == *reference);
    return reference;
}

void CheckIntegerReading(std::string_view text) {
    const std::optional<std::int32_t> value =
        CheckIntegerTwins<std::int32_t>(text, TryReadInteger, ReadInteger);
    if (value) {
        FUZZ_CHECK(ParseMoney(FormatMoney(*value)) == *value);
        const auto hundredths = static_cast<std::uint16_t>(static_cast<std::uint32_t>(*value));
        FUZZ_CHECK(ParseInterest(FormatInterest(hundredths)) == hundredths);
        const auto months = static_cast<std::uint8_t>(static_cast<std::uint32_t>(*value));
        FUZZ_CHECK(ParseMonths(FormatMonths(months)) == months);
    }
    // The 64-bit reading of the yield and payout cells, by the same rules.
    const std::optional<std::int64_t> wide =
        CheckIntegerTwins<std::int64_t>(text, TryReadInteger64, ReadInteger64);
    if (wide) {
        const std::string money = FormatMoney(*wide);
        FUZZ_CHECK(ParseMoney64(money) == *wide);
        FUZZ_CHECK(FormatTotal(*wide) == money + " Ft");
    }
}

// A money reading of one width is the integer reading of the text without
// U+00A0, with that text in its message.
template <typename Int>
void CheckMoneyOf(std::string_view text, std::string_view withoutNbsp,
                  bool (*tryRead)(std::string_view, Int&), Int (*parse)(std::string_view)) {
    Int expected = 0;
    const bool ok = tryRead(withoutNbsp, expected);
    try {
        const Int read = parse(text);
        FUZZ_CHECK(ok && read == expected);
    } catch (const ConversionError& error) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(IsMessage(error, withoutNbsp, "is not a valid integer value"));
    }
}

void CheckMoneyReading(std::string_view text) {
    const std::string withoutNbsp = RemoveNbsp(text);
    // In malformed UTF-8 the bytes around a removed U+00A0 may join into another.
    FUZZ_CHECK(!IsValidUtf8(text) || withoutNbsp.find(kNbsp) == std::string::npos);
    CheckMoneyOf<std::int32_t>(text, withoutNbsp, TryReadInteger, ParseMoney);
    CheckMoneyOf<std::int64_t>(text, withoutNbsp, TryReadInteger64, ParseMoney64);
}

void CheckDateReading(std::string_view text, int currentYear) {
    DayNumber tried = 0;
    const bool ok = TryParseDate(text, currentYear, tried);
    try {
        const DayNumber read = ParseDate(text, currentYear);
        FUZZ_CHECK(ok && read == tried);
    } catch (const ConversionError& error) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(IsMessage(error, text, "is not a valid date"));
    }
    if (!ok) {
        return;
    }
    FUZZ_CHECK(IsValidDay(tried));
    const std::string formatted = FormatDate(tried);
    DayNumber again = 0;
    FUZZ_CHECK(TryParseDate(formatted, currentYear, again) && again == tried);
    FUZZ_CHECK(TryParseDate(formatted + ".", currentYear, again) && again == tried);
}

void CheckFloatReadings(std::string_view text) {
    bool floatOk = false;
    double floatValue = 0;
    try {
        floatValue = ReadFloat(text);
        floatOk = true;
    } catch (const ConversionError& error) {
        FUZZ_CHECK(IsMessage(error, text, "is not a valid floating point value"));
    }
    if (floatOk) {
        FUZZ_CHECK(std::isfinite(floatValue));
        if (const std::optional<double> reference = ReferenceDouble(text, ',')) {
            FUZZ_CHECK(*reference == floatValue);
        }
    }

    double decimal = 0;
    const bool decimalOk = TryReadDecimal(text, decimal);
    if (decimalOk) {
        FUZZ_CHECK(std::isfinite(decimal));
        if (const std::optional<double> reference = ReferenceDouble(text, '.')) {
            FUZZ_CHECK(*reference == decimal);
        }
    }

    // The two readings differ in their separator, in trailing blanks and in
    // a number without digits before its exponent; elsewhere they agree.
    std::string swapped(text);
    for (char& c : swapped) {
        c = c == '.' ? ',' : c == ',' ? '.' : c;
    }
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    const bool mantissaDigit = mantissa.find_first_of("0123456789") != std::string_view::npos;
    const bool trailingBlank = !text.empty() && text.back() == ' ' &&
                               text.find_first_not_of(' ') != std::string_view::npos;
    if (mantissaDigit && !trailingBlank) {
        double viaFloat = 0;
        bool viaFloatOk = true;
        try {
            viaFloat = ReadFloat(swapped);
        } catch (const ConversionError&) {
            viaFloatOk = false;
        }
        FUZZ_CHECK(viaFloatOk == decimalOk);
        FUZZ_CHECK(!decimalOk || viaFloat == decimal);
    }
}

void CheckNameResult(std::string_view typed, const CellCheckResult& result) {
    std::size_t characters = 0;
    FUZZ_CHECK(IsValidUtf8(result.text, &characters));
    FUZZ_CHECK(characters <= MaxNameLength);
    FUZZ_CHECK(ToRepresentable(result.text) == result.text);
    if (!result.text.empty()) {
        FUZZ_CHECK(static_cast<unsigned char>(result.text.front()) > 32);
        FUZZ_CHECK(static_cast<unsigned char>(result.text.back()) > 32);
    }
    // A message only where the name was cut.
    FUZZ_CHECK(result.message.empty() || CharCount(typed) > MaxNameLength);
}

// The cell check of one text in columns 0 to GridColCount, by column.
using TypedCells = std::array<CellCheckResult, GridColCount + 1>;

TypedCells CheckTypedCells(std::string_view text, int currentYear) {
    TypedCells results;
    for (int column = 0; column <= GridColCount; ++column) {
        results[column] = CheckTypedCell(column, text, currentYear);
        const CellCheckResult& result = results[column];
        if (text.empty() || column < FirstTypedColumn || column > LastTypedColumn) {
            FUZZ_CHECK(result.verdict == CellVerdict::AsTyped && result.message.empty());
            FUZZ_CHECK(result.text == text);
            continue;
        }
        if (column == ColMonths) {
            const std::int32_t months = ReferenceInteger(text).value_or(0);
            FUZZ_CHECK((result.verdict == CellVerdict::Refused) == (months < 0 || months > 255));
        }
        if (result.verdict == CellVerdict::Refused) {
            FUZZ_CHECK(result.text.empty() && !result.message.empty());
            FUZZ_CHECK(column == ColInterest || column == ColMonths || column == ColStart);
            continue;
        }
        FUZZ_CHECK(result.verdict == CellVerdict::Rewritten || result.text == text);
        const CellCheckResult again = CheckTypedCell(column, result.text, currentYear);
        FUZZ_CHECK(again.verdict != CellVerdict::Refused && again.message.empty() &&
                   again.text == result.text);

        switch (column) {
            case ColName:
                CheckNameResult(text, result);
                break;
            case ColFaceValue: {
                FUZZ_CHECK(result.message.empty());
                FUZZ_CHECK(FormatMoney(ParseMoney(result.text)) == result.text);
                if (IsValidUtf8(text)) {
                    // Blanks and U+00A0 removed, then the integer reading, or 0.
                    std::string digits;
                    for (std::size_t i = 0; i < text.size(); ++i) {
                        if (text.substr(i).starts_with(kNbsp)) {
                            ++i;
                        } else if (text[i] != ' ') {
                            digits += text[i];
                        }
                    }
                    FUZZ_CHECK(result.text == FormatMoney(ReferenceInteger(digits).value_or(0)));
                }
                break;
            }
            case ColInterest: {
                FUZZ_CHECK(result.message.empty());
                const std::uint16_t hundredths = ParseInterest(result.text);
                FUZZ_CHECK(hundredths <= 10000 && FormatInterest(hundredths) == result.text);
                break;
            }
            case ColMonths:
                FUZZ_CHECK(result.message.empty());
                FUZZ_CHECK(result.text == std::to_string(ReferenceInteger(text).value_or(0)));
                break;
            case ColStart: {
                // The writer reads the cell with "." appended, the recalculation
                // without: an accepted date must give both the same day.
                FUZZ_CHECK(result.message.empty() && result.verdict == CellVerdict::AsTyped);
                DayNumber saved = 0;
                DayNumber recalculated = 0;
                FUZZ_CHECK(TryParseDate(result.text + ".", currentYear, saved));
                FUZZ_CHECK(TryParseDate(result.text, currentYear, recalculated));
                FUZZ_CHECK(saved == recalculated);
                break;
            }
        }
    }
    return results;
}

void CheckCodePage(std::string_view text) {
    // Every byte string is code-page text that survives the trip through UTF-8.
    const std::string utf8 = Cp1250ToUtf8(text);
    std::size_t utf8Characters = 0;
    FUZZ_CHECK(IsValidUtf8(utf8, &utf8Characters));
    FUZZ_CHECK(utf8Characters == text.size());
    FUZZ_CHECK(CharCount(utf8) == text.size());
    FUZZ_CHECK(Utf8ToCp1250(utf8) == text);

    // Read as UTF-8, every character takes one code-page byte.
    const std::size_t count = CharCount(text);
    const std::string bytes = Utf8ToCp1250(text);
    FUZZ_CHECK(bytes.size() == count);
    std::size_t characters = 0;
    const bool valid = IsValidUtf8(text, &characters);
    if (valid) {
        FUZZ_CHECK(characters == count);
    }
    const std::string representable = ToRepresentable(text);
    FUZZ_CHECK(IsValidUtf8(representable));
    FUZZ_CHECK(CharCount(representable) == count);
    FUZZ_CHECK(Utf8ToCp1250(representable) == bytes);
    if (valid) {
        // Only characters that became '?' may differ.
        std::string_view rest = text;
        std::string_view restRepresentable = representable;
        while (!rest.empty()) {
            const std::string_view one = FirstChars(rest, 1);
            const std::string_view oneRepresentable = FirstChars(restRepresentable, 1);
            FUZZ_CHECK(oneRepresentable == one || oneRepresentable == "?");
            rest.remove_prefix(one.size());
            restRepresentable.remove_prefix(oneRepresentable.size());
        }
    }

    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, MaxNameLength - 1,
                                    MaxNameLength, MaxNameLength + 1, count, count + 1}) {
        const std::string_view first = FirstChars(text, limit);
        const std::size_t expected = std::min(limit, count);
        FUZZ_CHECK(text.starts_with(first));
        FUZZ_CHECK(CharCount(first) == expected);
        FUZZ_CHECK(Utf8ToCp1250(first) == std::string_view(bytes).substr(0, expected));
        // The rest of the text starts at a character of its own.
        FUZZ_CHECK(CharCount(text.substr(first.size())) == count - expected);
    }
}

// A number as a spreadsheet writes it: a read number is digits alone.
void CheckSpreadsheetNumber(std::string_view text) {
    const SpreadsheetNumber number = ReadSpreadsheetNumber(text);
    if (number.shape == SpreadsheetNumber::Shape::Number) {
        FUZZ_CHECK(!number.digits.empty() || !number.fraction.empty());
        FUZZ_CHECK(std::all_of(number.digits.begin(), number.digits.end(), IsDigit));
        FUZZ_CHECK(std::all_of(number.fraction.begin(), number.fraction.end(), IsDigit));
    }
}

// A cell of an import: what it accepts the cell check accepts as it stands,
// and what the cell check itself takes unchanged (`typed`, its results for
// this text) is taken the same way.
void CheckImportedCells(std::string_view text, int currentYear, const TypedCells& typed) {
    for (int column = FirstTypedColumn; column <= LastTypedColumn; ++column) {
        const CellCheckResult imported = CheckImportedCell(column, text, currentYear);
        if (imported.verdict == CellVerdict::Refused) {
            // The message quotes the text; a file reaches the cells only
            // when it is valid UTF-8.
            FUZZ_CHECK(!imported.message.empty());
            FUZZ_CHECK(!IsValidUtf8(text) || IsValidUtf8(imported.message));
            continue;
        }
        const std::string cell =
            imported.verdict == CellVerdict::Rewritten ? imported.text : std::string(text);
        const CellCheckResult again = CheckTypedCell(column, cell, currentYear);
        FUZZ_CHECK(again.verdict != CellVerdict::Refused && again.text == cell);
        if (typed[column].verdict == CellVerdict::AsTyped && column != ColFaceValue &&
            column != ColMonths) {
            FUZZ_CHECK(cell == std::string(text));
        }
    }
}

// A whole CSV file: a refusal names a line of the text and a column, in
// valid UTF-8; an accepted file fills whole rows only, and the register written
// as CSV reads back to the same cells (the plain form: to the same start days,
// and names without what reads as a formula guard).
void CheckCsvReading(std::string_view text, int currentYear) {
    RegisterGrid grid;
    const auto ignore = [](const CsvNote&) {};
    const std::optional<CsvNote> refusal = ReadRegisterCsv(text, grid, currentYear, ignore);
    if (refusal) {
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
        FUZZ_CHECK(refusal->line <= lines + 1);
        FUZZ_CHECK(refusal->column >= 0 && refusal->column <= LastDetailColumn);
        FUZZ_CHECK(IsValidUtf8(refusal->message));
        return;
    }
    for (int row = 0; row < RowCount; ++row) {
        int filled = 0;
        for (int column = FirstTypedColumn; column <= LastTypedColumn; ++column) {
            filled += grid.Cell(column, row).empty() ? 0 : 1;
        }
        FUZZ_CHECK(filled == 0 || filled == LastTypedColumn - FirstTypedColumn + 1);
    }
    for (const CsvForm form : {CsvForm::CellTexts, CsvForm::Plain}) {
        RegisterGrid again;
        FUZZ_CHECK(
            !ReadRegisterCsv(RegisterCsv(grid, form, currentYear), again, currentYear, ignore));
        for (int row = 0; row < RowCount; ++row) {
            for (int column = FirstTypedColumn; column <= LastTypedColumn; ++column) {
                if (form == CsvForm::Plain && column == ColStart &&
                    !grid.Cell(column, row).empty()) {
                    // The plain form writes the day the cell means, in one form.
                    DayNumber written = 0;
                    DayNumber read = 0;
                    FUZZ_CHECK(TryParseDate(grid.Cell(column, row), currentYear, written));
                    FUZZ_CHECK(TryParseDate(again.Cell(column, row), currentYear, read));
                    FUZZ_CHECK(read == written);
                    continue;
                }
                // The plain form writes a name without its formula guard, and
                // the import takes off what reads as one.
                const std::string& cell = grid.Cell(column, row);
                FUZZ_CHECK(again.Cell(column, row) ==
                           (form == CsvForm::Plain && IsGuardedColumn(column) ? UnguardFormula(cell)
                                                                              : cell));
            }
        }
    }
}

// The digits of a field of NumberField or PercentField without the sign,
// the point, the "%" and the zeros at either end: what moving the point
// leaves alone.
std::string SignificantDigits(std::string_view field) {
    std::string digits;
    for (const char c : field) {
        if (IsDigit(c)) {
            digits += c;
        }
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

// A number's field: "-", digits without a needless leading zero, a point
// only before digits that end in one other than 0, and "%" where `percent`.
bool IsPlainDecimal(std::string_view field, bool percent) {
    if (percent) {
        if (!field.ends_with('%')) {
            return false;
        }
        field.remove_suffix(1);
    }
    if (field.starts_with('-')) {
        field.remove_prefix(1);
        if (field == "0") {
            return false;
        }
    }
    const std::size_t point = field.find('.');
    const std::string_view whole = field.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : field.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), IsDigit);
    };
    return !whole.empty() && digits(whole) && (whole.size() == 1 || whole.front() != '0') &&
           (point == std::string_view::npos ||
            (!fraction.empty() && digits(fraction) && fraction.back() != '0'));
}

// "yyyy-mm-dd", or with " hh:mm:ss" after it, as the date fields are.
bool IsDateField(std::string_view field) {
    constexpr std::string_view kDate = "dddd-dd-dd";
    constexpr std::string_view kDateTime = "dddd-dd-dd dd:dd:dd";
    const std::string_view shape = field.size() == kDate.size() ? kDate : kDateTime;
    if (field.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        if (shape[i] == 'd' ? !IsDigit(field[i]) : field[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// The pieces of the workbook reader's cells on the text: a reference reads
// back to itself, a number's field reads back to the same field and moves
// its digits as a percentage, dates keep their shape and read again the same.
void CheckWorkbookCells(std::string_view text) {
    if (const std::optional<CellPosition> position = ReadCellReference(text)) {
        FUZZ_CHECK(CellReference(*position) == text);
    }
    static_cast<void>(FormatCodeKind(text));
    if (IsValidUtf8(text)) {
        FUZZ_CHECK(IsValidUtf8(DecodeXlsxEscapes(text)));
    }
    const FieldOrReason iso = IsoDateField(text);
    FUZZ_CHECK(iso.field.empty() != iso.reason.empty());
    if (!iso.field.empty()) {
        FUZZ_CHECK(IsDateField(iso.field));
        std::string again = iso.field;
        std::replace(again.begin(), again.end(), ' ', 'T');
        FUZZ_CHECK(IsoDateField(again).field == iso.field);
    }
    if (const std::optional<std::string> duration = IsoDurationField(text)) {
        FUZZ_CHECK(duration->size() >= 8 && (*duration)[duration->size() - 3] == ':');
    }

    const std::optional<double> number = ReadXmlNumber(text);
    if (!number) {
        return;
    }
    FUZZ_CHECK(std::isfinite(*number));
    const std::string field = NumberField(*number);
    FUZZ_CHECK(IsPlainDecimal(field, false));
    const std::optional<double> again = ReadXmlNumber(field);
    FUZZ_CHECK(again && NumberField(*again) == field);
    FUZZ_CHECK(std::fabs(*again - *number) <= std::fabs(*number) * 1e-14);
    const std::string percent = PercentField(*number);
    FUZZ_CHECK(IsPlainDecimal(percent, true));
    FUZZ_CHECK(SignificantDigits(percent) == SignificantDigits(field));
    FUZZ_CHECK(percent.starts_with('-') == field.starts_with('-'));
    for (const DateSystem system : {DateSystem::From1900, DateSystem::From1904}) {
        const FieldOrReason date = SerialDateField(*number, system);
        FUZZ_CHECK(date.field.empty() != date.reason.empty());
        FUZZ_CHECK(date.field.empty() || IsDateField(date.field));
    }
    // From 1900-03-01 on a whole serial is the day number of the register.
    if (*number >= 61 && *number <= kLastDay && *number == std::floor(*number)) {
        std::string day = FormatDate(static_cast<DayNumber>(*number));
        std::replace(day.begin(), day.end(), '.', '-');
        FUZZ_CHECK(SerialDateField(*number, DateSystem::From1900).field == day);
    }
    for (const bool elapsed : {false, true}) {
        const FieldOrReason time = SerialTimeField(*number, elapsed);
        FUZZ_CHECK(time.field.empty() != time.reason.empty());
    }
}

// What a workbook's reading gives: a refusal in UTF-8 and no records, or
// records of rows in order, all as wide as the sheet, each with something
// in it, its places in its sheet's cells and its numbers in their form.
void CheckWorkbookReading(std::span<const unsigned char> bytes) {
    std::vector<TableRecord> records;
    const std::optional<std::string> refusal = ReadWorkbookBytes(bytes, records);
    if (refusal) {
        FUZZ_CHECK(records.empty() && !refusal->empty() && IsValidUtf8(*refusal));
        return;
    }
    std::size_t line = 0;
    for (const TableRecord& record : records) {
        FUZZ_CHECK(record.line > line);
        line = record.line;
        const std::size_t width = records.front().fields.size();
        FUZZ_CHECK(width > 0 && record.fields.size() == width);
        FUZZ_CHECK(record.places.size() == width && record.kinds.size() == width);
        FUZZ_CHECK(std::any_of(record.fields.begin(), record.fields.end(),
                               [](const std::string& field) { return !field.empty(); }));
        for (std::size_t i = 0; i < width; ++i) {
            const std::string place =
                "!" + CellReference({.row = static_cast<std::uint32_t>(record.line),
                                     .column = static_cast<std::uint32_t>(i + 1)});
            FUZZ_CHECK(record.places[i].ends_with(place));
            FUZZ_CHECK(IsValidUtf8(record.fields[i]));
            if (record.kinds[i] == CellKind::Number) {
                const std::string& field = record.fields[i];
                FUZZ_CHECK(IsPlainDecimal(field, field.ends_with('%')));
            }
        }
    }
}

void CheckWorkbooks(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    CheckWorkbookReading({bytes, text.size()});
    if (const std::optional<std::vector<testing::ZipPart>> parts = WorkbookParts(text)) {
        CheckWorkbookReading(testing::PackZip(*parts));
    }
}

}  // namespace
}  // namespace valdorinka::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace valdorinka::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckIntegerReading(text);
    CheckMoneyReading(text);
    CheckFloatReadings(text);
    CheckCodePage(text);
    for (const int year : kCurrentYears) {
        CheckDateReading(text, year);
        const TypedCells typed = CheckTypedCells(text, year);
        CheckImportedCells(text, year, typed);
    }
    CheckSpreadsheetNumber(text);
    CheckCsvReading(text, 2025);
    CheckWorkbookCells(text);
    CheckWorkbooks(text);
    return 0;
}
