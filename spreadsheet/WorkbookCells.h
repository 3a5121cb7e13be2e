// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values of a workbook's cells as the fields of a table of texts
// (RegisterTable.h says each form): cell references, numbers, percentages,
// the day numbers and date texts of both workbook formats, and the number
// formats that make a number a date, a time or a percentage. No file format's
// container or XML here; both readers share these.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace valdorinka {

// The largest sheet of either format: rows 1 to 1048576, columns A to XFD.
inline constexpr std::uint32_t kMaxSheetRows = 1048576;
inline constexpr std::uint32_t kMaxSheetColumns = 16384;

// A cell of a sheet: its row and column, both from 1.
struct CellPosition {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

// The position of a reference such as "C5", "AA10" or "XFD1048576": one to
// three capital letters and a row number without leading zeros; nullopt for
// any other text and for a cell beyond XFD1048576.
std::optional<CellPosition> ReadCellReference(std::string_view reference) noexcept;
// The letters of column `column` (from 1): 1 "A", 26 "Z", 27 "AA".
std::string ColumnLetters(std::uint32_t column);
// "C5" for row 5, column 3.
std::string CellReference(CellPosition position);

// A number as the files write it (an XML Schema double: "5.25", "-0",
// "5.2499999999999998E-2", blanks around it); nullopt for a text that is no
// finite number.
std::optional<double> ReadXmlNumber(std::string_view text) noexcept;

// A number cell's field: the value rounded to 15 significant digits (what a
// spreadsheet shows of it), written out in full with "." as the decimal point
// and without trailing zeros: 1000000 "1000000", 0.0525 "0.0525", 1e-7
// "0.0000001". Zero is "0", also when negative.
std::string NumberField(double value);
// A percentage cell's field: the value times 100 in the form of NumberField,
// and "%": 0.0525 "5.25%". The digits are moved, not multiplied, so that
// nothing of the binary fraction shows: never "5.250000000000001%".
std::string PercentField(double value);

// A conversion that gives a field or says why it can't: `reason` follows the
// cell's quoted text in the refusal.
struct FieldOrReason {
    std::string field;
    std::string reason;  // empty when `field` holds the result
};

// Which day the number 0 means: in the 1900 system (the default) 1 is
// 1900-01-01 and 60 a 29 February 1900 that never was, which is counted;
// in the 1904 system 0 is 1904-01-01.
enum class DateSystem { From1900, From1904 };

// The date or date-time that a number of a date format means:
// "yyyy-mm-dd", with " hh:mm:ss" after it where its time of day (to the
// nearest second) is not midnight. Refused: a day before the system's first,
// after 9999-12-31, and the 29 February 1900.
FieldOrReason SerialDateField(double serial, DateSystem system);
// The time that a number of a time format means: "hh:mm:ss" of its time of
// day, or with `elapsed` (a format such as "[h]:mm") the whole span in hours,
// minutes and seconds, a "-" before a negative one.
FieldOrReason SerialTimeField(double serial, bool elapsed);
// The date of an ISO 8601 text ("2024-01-15" or "2024-01-15T08:30:00", a
// fraction of a second and a zone after it ignored but for the rounding to
// the second) in the form of SerialDateField; refused when it is no date of
// the years 1 to 9999.
FieldOrReason IsoDateField(std::string_view text);
// The time of an ISO 8601 duration ("PT12H30M00S", "P1DT2H") as the whole
// span in "hh:mm:ss"; nullopt for any other text.
std::optional<std::string> IsoDurationField(std::string_view text);

// What a number format makes of a number.
enum class NumberFormatKind {
    Number,       // a number as it is
    Percent,      // "0.00%"
    Date,         // a date, a date with a time
    Time,         // a time of day without the date
    ElapsedTime,  // a span of time: "[h]:mm:ss"
};
// The kind of a format code ("yyyy\.mm\.dd", "0.00%", "#,##0\" Ft\""), from
// its first section, leaving out quoted texts, escaped characters, colours
// and other bracketed parts, and AM/PM.
NumberFormatKind FormatCodeKind(std::string_view code);
// The kind of a number format that an .xlsx file names by id alone: 9 and 10
// percentages, 14 to 17 and 22 dates, 18 to 21, 45 and 47 times, 46 a span.
NumberFormatKind BuiltinFormatKind(std::uint32_t id) noexcept;

// A text of an .xlsx file with its escapes of characters that XML can't hold
// decoded: "_x000D_" is a carriage return, "_x005F_" an underscore (which
// writes a literal "_x..._"), a pair of surrogates one character; an escape
// that makes no character stays as it is.
std::string DecodeXlsxEscapes(std::string_view text);

}  // namespace valdorinka
