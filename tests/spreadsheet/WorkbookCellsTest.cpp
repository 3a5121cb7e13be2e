// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the workbook reader that both formats share: cell
// references, the number and percentage fields, the day numbers of both date
// systems, ISO dates and durations, number formats, the escapes of .xlsx
// texts, and the table that a sheet's cells become.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "register/CellFormat.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/WorkbookCells.h"
#include "spreadsheet/WorkbookSheet.h"

namespace valdorinka {
namespace {

// "5.25" for 525 hundredths: the decimal text of an interest, without
// trailing zeros.
std::string Hundredths(int value) {
    // Works in whole numbers, so the expected text owes nothing to the floating-point code under
    // test: 525 gives "5" and then ".25", while 400 has no remainder and stays "4".
    std::string text = std::to_string(value / 100);
    if (value % 100 != 0) {
        // Room for two digits and the terminating null, enough for a remainder of 1 to 99. The
        // padding matters for small ones: 5 becomes "0.05", not "0.5".
        char fraction[4];
        std::snprintf(fraction, sizeof fraction, "%02d", value % 100);
        text += '.';
        text += fraction;
        // One zero at most can trail here, because a remainder of 0 never enters this branch: 410
        // gives "4.10" and then "4.1".
        if (text.back() == '0') {
            text.pop_back();
        }
    }
    return text;
}

// The limits are checked from both sides. XFD is 24 * 676 + 6 * 26 + 4 = 16384, the last column,
// so XFE is refused, as is row 1048577. Lower case, leading zeros, dollar signs and trailing
// blanks are refused too, not tidied up.
TEST(CellReference, ReadsColumnsAToXfdAndRowsTo1048576) {
    const struct {
        const char* text;
        std::optional<CellPosition> position;
    } cases[] = {
        {"A1", CellPosition{1, 1}},
        {"Z1", CellPosition{1, 26}},
        {"AA1", CellPosition{1, 27}},
        {"AZ10", CellPosition{10, 52}},
        {"XFD1048576", CellPosition{1048576, 16384}},
        {"XFE1", std::nullopt},
        {"A1048577", std::nullopt},
        {"A0", std::nullopt},
        {"A01", std::nullopt},
        {"a1", std::nullopt},
        {"AAAA1", std::nullopt},
        {"$A$1", std::nullopt},
        {"A", std::nullopt},
        {"1", std::nullopt},
        {"A1 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCellReference(c.text), c.position) << c.text;
    }
    // Every column's letters read back as that column.
    for (std::uint32_t column = 1; column <= kMaxSheetColumns; ++column) {
        // ASSERT stops at the first column that fails, where EXPECT could repeat the same fault up
        // to 16384 times.
        const std::string reference = CellReference({.row = 7, .column = column});
        ASSERT_EQ(ReadCellReference(reference), (CellPosition{7, column})) << reference;
    }
    // The step from two letters to three: 26 * 26 + 26 = 702 is the last pair, and 703 starts over
    // with three letters.
    EXPECT_EQ(ColumnLetters(702), "ZZ");
    EXPECT_EQ(ColumnLetters(703), "AAA");
}

// A double's stray last digits go when it is rounded to 15 significant digits, and the result is
// written without an exponent. So 123456789012345678 keeps 123456789012346 and is filled up with
// three zeros.
TEST(NumberField, IsTheValueIn15SignificantDigitsWrittenOut) {
    const struct {
        const char* file;  // as a workbook holds it
        const char* field;
    } cases[] = {
        {"1000000", "1000000"},
        {"5.25", "5.25"},
        {"5.2499999999999998E-2", "0.0525"},
        {"-4.75", "-4.75"},
        {"0", "0"},
        {"-0", "0"},
        {"1E-7", "0.0000001"},
        {"1e21", "1000000000000000000000"},
        {"2147483647", "2147483647"},
        {"0.30000000000000004", "0.3"},  // 0.1 + 0.2
        {"123456789012345678", "123456789012346000"},
        {" 12 ", "12"},
        {"+3", "3"},
        {"12.50", "12.5"},
    };
    for (const auto& c : cases) {
        // Each text passes through the parser and the formatter together, so a row fails when
        // either of them changes.
        const std::optional<double> value = ReadXmlNumber(c.file);
        ASSERT_TRUE(value) << c.file;
        EXPECT_EQ(NumberField(*value), c.field) << c.file;
    }
    // Several of these are texts that strtod would take, in whole or in part: "inf", "nan",
    // "0x10", and the leading "1" of "1,5". "1e999" is well formed but too large for a double.
    for (const char* text : {"", "-", "abc", "1,5", "inf", "nan", "1e999", "0x10", "1 2"}) {
        EXPECT_FALSE(ReadXmlNumber(text)) << text;
    }
    // The export writes an interest as its hundredths divided by 100.
    for (int hundredths = 0; hundredths <= 10000; ++hundredths) {
        // Most hundredths have no exact double, so this shows that the rounding hides the error
        // over the whole range from 0 to 100: 410 / 100.0 must come out as "4.1".
        ASSERT_EQ(NumberField(hundredths / 100.0), Hundredths(hundredths)) << hundredths;
    }
}

// Multiplying by 100 would add a rounding error of its own, as the remarks in the table show, so
// the decimal point has to move in the digits: 0.0525 becomes 5.25.
TEST(PercentField, MovesTheDigitsOfTheFraction) {
    const struct {
        const char* file;
        const char* field;
    } cases[] = {
        {"0.0525", "5.25%"},     {"0.07", "7%"},  // 0.07 * 100 is 7.000000000000001
        {"0.29", "29%"},                          // 28.999999999999996
        {"1.1", "110%"},                          // 110.00000000000001
        {"0.0001", "0.01%"},                      // the smallest interest
        {"1", "100%"},           {"0", "0%"},     {"-0.035", "-3.5%"},
        {"0.000001", "0.0001%"}, {"12", "1200%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentField(ReadXmlNumber(c.file).value()), c.field) << c.file;
    }
    // Every interest typed as a percentage: its fraction's shortest text
    // ("0.0525") read as a spreadsheet stores it.
    for (int hundredths = 0; hundredths <= 10000; ++hundredths) {
        char fraction[16];
        // Four decimals hold a hundredth of a percent exactly: 525 gives "0.0525", which must read
        // as "5.25%", and 10000 gives "1.0000", which must read as "100%".
        std::snprintf(fraction, sizeof fraction, "%d.%04d", hundredths / 10000, hundredths % 10000);
        ASSERT_EQ(PercentField(ReadXmlNumber(fraction).value()), Hundredths(hundredths) + "%")
            << fraction;
    }
}

// The two systems lie 1462 days apart: 45306 counted from 1900 and 43844 counted from 1904 are
// both 2024-01-15. Serial 60 is refused in the first system only; in the second it is an ordinary
// 1 March, because 1904 was a leap year.
TEST(SerialDate, CountsTheDaysOfBothSystems) {
    const struct {
        double serial;
        DateSystem system;
        const char* field;  // empty: refused
        const char* reason = "";
    } cases[] = {
        {1, DateSystem::From1900, "1900-01-01"},
        {59, DateSystem::From1900, "1900-02-28"},
        // The 29 February 1900 that the 1900 system counts never was.
        {60, DateSystem::From1900, "", "február 29."},
        {60.5, DateSystem::From1900, "", "február 29."},
        {61, DateSystem::From1900, "1900-03-01"},
        {45306, DateSystem::From1900, "2024-01-15"},
        {45306.5, DateSystem::From1900, "2024-01-15 12:00:00"},
        {45306.354166666664, DateSystem::From1900, "2024-01-15 08:30:00"},
        // A time that rounds to midnight is the next day.
        {45306.9999999, DateSystem::From1900, "2024-01-16"},
        {2958465, DateSystem::From1900, "9999-12-31"},
        {2958466, DateSystem::From1900, "", "1900. január 1."},
        {0, DateSystem::From1900, "", "1900. január 1."},
        {0.5, DateSystem::From1900, "", "1900. január 1."},
        {-1, DateSystem::From1900, "", "1900. január 1."},
        {0, DateSystem::From1904, "1904-01-01"},
        {43844, DateSystem::From1904, "2024-01-15"},
        {60, DateSystem::From1904, "1904-03-01"},
        {2957003, DateSystem::From1904, "9999-12-31"},
        {2957004, DateSystem::From1904, "", "1904. január 1."},
        {-1, DateSystem::From1904, "", "1904. január 1."},
    };
    for (const auto& c : cases) {
        const FieldOrReason date = SerialDateField(c.serial, c.system);
        EXPECT_EQ(date.field, c.field) << c.serial;
        // An empty field marks a refused serial. Its reason need only contain the fragment in the
        // table, while an accepted serial must come without a reason.
        if (*c.field == '\0') {
            EXPECT_NE(date.reason.find(c.reason), std::string::npos) << c.serial << date.reason;
        } else {
            EXPECT_EQ(date.reason, "") << c.serial;
        }
    }
}

// The flag chooses the reading. Without it the whole days are dropped, so 45306.75 is 18:00:00;
// with it they count as hours, so 1.5 is 36:00:00 and a negative span keeps its sign.
TEST(SerialTime, IsTheTimeOfDayOrTheWholeSpan) {
    EXPECT_EQ(SerialTimeField(0.5, false).field, "12:00:00");
    EXPECT_EQ(SerialTimeField(45306.75, false).field, "18:00:00");
    // Rounds up to 24:00:00, which wraps to midnight because a time of day has no day to carry
    // into.
    EXPECT_EQ(SerialTimeField(0.99999999, false).field, "00:00:00");
    EXPECT_EQ(SerialTimeField(1.5, true).field, "36:00:00");
    EXPECT_EQ(SerialTimeField(-0.25, true).field, "-06:00:00");
    EXPECT_EQ(SerialTimeField(5, true).field, "120:00:00");
    // A span this long has no sensible count of hours, so it must give a reason and not an
    // overflowed number.
    EXPECT_NE(SerialTimeField(1e300, true).reason, "");
}

// Fractions of a second are rounded, and the carry can reach the date: 23:59:59.6 becomes the next
// day, shown without a time because it is midnight. On 9999-12-31 the same carry would leave the
// four-digit years, so that text is refused. A trailing Z is dropped without shifting the hour.
TEST(IsoDate, IsTheDayWithItsTimeWhereThereIsOne) {
    const struct {
        const char* text;
        const char* field;  // empty: refused
    } cases[] = {
        {"2024-01-15", "2024-01-15"},
        {"2024-01-15T00:00:00", "2024-01-15"},
        {"2024-01-15T08:30:00", "2024-01-15 08:30:00"},
        {"2024-01-15T08:30", "2024-01-15 08:30:00"},
        {"2024-01-15T23:59:59.6", "2024-01-16"},
        {"2024-01-15T08:30:00.123456789", "2024-01-15 08:30:00"},
        {"2024-01-15T08:30:00Z", "2024-01-15 08:30:00"},
        {"2024-02-29", "2024-02-29"},
        {"0001-01-01", "0001-01-01"},
        {"9999-12-31T23:59:59.7", ""},
        {"2023-02-29", ""},
        {"2024-13-01", ""},
        {"0000-01-01", ""},
        {"24-01-15", ""},
        {"10000-01-01", ""},
        {"2024-01-15T25:00:00", ""},
        {"2024-01-15 08:30", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const FieldOrReason date = IsoDateField(c.text);
        EXPECT_EQ(date.field, c.field) << c.text;
        // Exactly one of the two may be filled: a reason where the field is empty, and none where
        // there is a date.
        EXPECT_EQ(date.reason.empty(), *c.field != '\0') << c.text;
    }
}

// Days are folded into the hours, so P1DT2H is 24 + 2 = 26 hours, and 9.6 seconds round to 10. P1H
// is refused because hours must stand after the T.
TEST(IsoDuration, IsTheWholeSpan) {
    const struct {
        const char* text;
        std::optional<std::string> field;
    } cases[] = {
        {"PT12H30M00S", "12:30:00"}, {"PT08H05M09.6S", "08:05:10"}, {"P1DT2H", "26:00:00"},
        {"-PT1H", "-01:00:00"},      {"PT0S", "00:00:00"},          {"12:00", std::nullopt},
        {"P", std::nullopt},         {"PT", std::nullopt},          {"PT1X", std::nullopt},
        {"P1H", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsoDurationField(c.text), c.field) << c.text;
    }
}

// The letter m is a month or a minute depending on its neighbours: "mmm" is a date, "mm:ss" a
// time. A code with both a day and an hour counts as a date, and brackets around h or m make it an
// elapsed time.
TEST(NumberFormat, TellsDatesTimesAndPercentagesByTheirLetters) {
    using Kind = NumberFormatKind;
    const struct {
        const char* code;
        Kind kind;
    } cases[] = {
        {"General", Kind::Number},
        {"0.00", Kind::Number},
        {"#,##0", Kind::Number},
        {"#,##0\\ \"Ft\"", Kind::Number},
        {"0\" days\"", Kind::Number},  // letters of a date, quoted
        {"[Red]-0.00", Kind::Number},
        {"[$Ft-40E] #,##0", Kind::Number},
        {"0.00E+00", Kind::Number},
        {"0.0_m", Kind::Number},  // "_" and the width of an "m"
        {"@", Kind::Number},
        {"0.00%", Kind::Percent},
        {"0%;[Red]-0%", Kind::Percent},
        {"\"%\"0", Kind::Number},
        {"yyyy\\.mm\\.dd", Kind::Date},
        {"YYYY-MM-DD", Kind::Date},
        {"[$-40E]yyyy\\. mmmm d\\.", Kind::Date},
        {"mmm", Kind::Date},
        {"d/m/yy h:mm", Kind::Date},
        {"0;0;0;d", Kind::Number},  // only the first section counts
        {"h:mm", Kind::Time},
        {"mm:ss", Kind::Time},
        {"h:mm AM/PM", Kind::Time},
        {"hh:mm a/p", Kind::Time},
        {"[h]:mm:ss", Kind::ElapsedTime},
        {"[mm]:ss", Kind::ElapsedTime},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCodeKind(c.code), c.kind) << c.code;
    }
    // Formats known by their number alone, without a code in the file. 164 reads as a plain number
    // here: the styles in WorkbookTest.cpp give that id a code of its own.
    const struct {
        std::uint32_t id;
        Kind kind;
    } builtins[] = {
        {0, Kind::Number},  {3, Kind::Number},  {9, Kind::Percent},  {10, Kind::Percent},
        {13, Kind::Number}, {14, Kind::Date},   {17, Kind::Date},    {18, Kind::Time},
        {21, Kind::Time},   {22, Kind::Date},   {45, Kind::Time},    {46, Kind::ElapsedTime},
        {47, Kind::Time},   {49, Kind::Number}, {164, Kind::Number},
    };
    for (const auto& b : builtins) {
        EXPECT_EQ(BuiltinFormatKind(b.id), b.kind) << b.id;
    }
}

// Decoding is a single pass: _x005F_ gives an underscore, and the x000D_ after it stays text, so
// the result isn't decoded again. Two surrogate halves in a row join into one character of four
// UTF-8 bytes; a half alone is left as it was written.
TEST(XlsxEscapes, DecodeTheCharactersThatXmlCannotHold) {
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"a_x000D_b", "a\rb"},        {"_x0009_", "\t"},
        {"_x005F_x000D_", "_x000D_"},  // a literal escape
        {"_x00e9_", "\xC3\xA9"},      {"_xD83D__xDE00_", "\xF0\x9F\x98\x80"},
        {"_xD83D_", "_xD83D_"},  // half a pair
        {"_xDE00_", "_xDE00_"},       {"_x12G4_", "_x12G4_"},
        {"_x123_", "_x123_"},         {"plain_text", "plain_text"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeXlsxEscapes(c.text), c.decoded) << c.text;
    }
}

TEST(SheetRecords, AreTheRowsThatHoldCellsAllAsWideAsTheSheet) {
    // The cells go in out of order on purpose. The records must come out by row, row 3 must be
    // missing because it has no cell, and E2 alone makes each record five fields wide.
    Sheet sheet{.name = "Lap", .cells = {}};
    sheet.cells.push_back({.at = {4, 3}, .text = "c4", .kind = CellKind::Text});
    sheet.cells.push_back({.at = {1, 1}, .text = "1", .kind = CellKind::Number});
    sheet.cells.push_back({.at = {4, 1}, .text = "a4", .kind = CellKind::Text});
    sheet.cells.push_back({.at = {2, 5}, .text = "e2", .kind = CellKind::Text});
    const std::vector<TableRecord> records = SheetRecords(sheet);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].line, 1u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"1", "", "", "", ""}));
    EXPECT_EQ(records[0].kinds[0], CellKind::Number);
    // A gap filled in between cells counts as an empty text, not as a number.
    EXPECT_EQ(records[0].kinds[1], CellKind::Text);
    EXPECT_EQ(records[1].line, 2u);
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"", "", "", "", "e2"}));
    EXPECT_EQ(records[2].line, 4u);
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"a4", "", "c4", "", ""}));
    EXPECT_EQ(records[2].places,
              (std::vector<std::string>{"Lap!A4", "Lap!B4", "Lap!C4", "Lap!D4", "Lap!E4"}));

    // The same position as the cell e2 above, with another text: neither may silently win.
    sheet.cells.push_back({.at = {2, 5}, .text = "again", .kind = CellKind::Text});
    try {
        static_cast<void>(SheetRecords(sheet));
        // FAIL returns from the test and doesn't throw, so the handler below can't swallow it.
        FAIL() << "a cell that stands twice was taken";
    } catch (const SpreadsheetError& error) {
        EXPECT_STREQ(error.what(),
                     "Lap munkalap, 2. sor, E oszlop: a cella kétszer áll a munkalapon: a "
                     "munkafüzet sérült!");
    }
}

TEST(SheetRecords, RefuseATablePastItsCells) {
    // Two cells far apart make a table of 1024 rows by 1025 columns.
    Sheet sheet{.name = "Lap", .cells = {}};
    // The limit is on rows times columns, not on the cells given. These 1024 cells span 1024 *
    // 1025 = 1049600 places, just past 1048576.
    sheet.cells.push_back({.at = {1, 1025}, .text = "x", .kind = CellKind::Text});
    for (std::uint32_t row = 2; row <= 1024; ++row) {
        sheet.cells.push_back({.at = {row, 1}, .text = "y", .kind = CellKind::Text});
    }
    EXPECT_THROW(static_cast<void>(SheetRecords(sheet)), SpreadsheetError);
    // One column less gives 1024 * 1024 = 1048576, which is exactly the limit and is still read.
    sheet.cells.front().at.column = 1024;
    EXPECT_EQ(SheetRecords(sheet).size(), 1024u);
}

}  // namespace
}  // namespace valdorinka
