// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The import's rules over a table of texts: a CSV file or a workbook's sheet,
// parsed by its reader into records of text fields, fills the register here
// with the same rules whatever the file was.
//
// What a workbook's reader gives for each cell, so that a sheet reads as its
// CSV would:
// - an empty cell: "" (CellKind::Text);
// - a text cell: its text as it stands, blanks and all (CellKind::Text);
// - a number cell: the value as a plain decimal, at most 15 significant
//   digits, trailing zeros of the fraction and a lone "." dropped, "." as the
//   decimal point, no digit groups, no exponent, "-" before a negative value:
//   1000000 → "1000000", 0.0525 → "0.0525", 5.25 → "5.25" (CellKind::Number);
// - a number cell whose format shows a percent ("0.00%"; in .ods a
//   "percentage" value): the value × 100 in that same form followed by "%":
//   0.0525 → "5.25%", 1 → "100%" (CellKind::Number). The import takes such a
//   field as percent and never as a fraction;
// - a date or date-time cell (a number with a date format; in .ods a "date"
//   value): "yyyy-mm-dd" when its time of day is midnight ("2027-01-03"), else
//   "yyyy-mm-dd hh:mm:ss" ("2027-01-03 08:30:00"), which the import refuses
//   in a date column naming the time (CellKind::Text);
// - a time cell: "hh:mm:ss" (CellKind::Text);
// - a formula cell: its cached value in the form of that value's kind above.
// A boolean cell, an error cell and a formula without a cached value never
// become a record: the reader refuses the sheet, naming the cell
// (spreadsheet/Workbook.h).
// One record per row of the sheet from its first row that holds anything,
// `line` the row's number (from 1); rows that hold nothing may be left out.
// Every record of a sheet holds as many fields as the sheet has columns in
// use (from column A to the last one that holds anything in any row), an
// empty cell being an empty field.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "register/CellCheck.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/RegisterCsv.h"

namespace valdorinka {

// How a field's text came to be.
enum class CellKind : unsigned char {
    // Written by a person or a program as text: a CSV field, a workbook's
    // text cell, a date as text. A number in it is read in the forms people
    // write (digit groups, "," or "." as the decimal separator, a "1.000" that
    // could be either refused unless its column decides).
    Text,
    // A workbook's number cell, written by its reader as above: its "." is the
    // decimal point and it has no digit groups.
    Number,
};

struct TableRecord {
    std::size_t line = 0;                  // 1-based line (CSV) or row (sheet) number, for messages
    std::vector<std::string> fields;       // UTF-8 texts, as a CSV field would hold them
    std::vector<std::string> places = {};  // optional, per field: "Munka1!C5" for a sheet cell;
                                           // empty for CSV
    std::vector<CellKind> kinds = {};      // optional, per field (as many as fields); empty:
                                           // every field is Text
};

// Whether `fields` are a title line: they hold the titles of columns 1 to 5
// (ColumnTitles), in any order and letter case, blanks around them aside.
[[nodiscard]] bool IsTitleLine(std::span<const std::string> fields);

// The register column (1 to 13) that field `field` (from 0) of a line fills
// in a table whose first line is `first`: the column of its title when
// `first` is a title line, else columns 1 to 8 in their order; 0 for a field
// that fills none.
[[nodiscard]] int ColumnOfField(std::span<const std::string> first, std::size_t field);

// Fills rows 0, 1, ... of the empty `grid` from `records` (the first may be the title line),
// with every rule of the import; notes to `inform`; the first refusal returned.
//
// The columns: when the first record is a title line (IsTitleLine), each
// field goes to the column of its title (ColumnTitles, DetailTitles; blanks
// and letter case aside); a title twice refuses the table, and the fields
// under another title, or under none while a line holds text there (the
// index that pandas writes), are left out and named in one note. Without a
// title line, the fields are columns 1 to 8 in their order and the details are
// not read. The computed columns 6 to 8 are never read: they are computed
// again.
//
// Each column is read as a whole before its cells are checked
// (CheckImportedCell):
// - a face value or term that reads two ways ("750,000") is read with the
//   digit group separator that the column's other Text fields show
//   (ShownDigitGroup: "1,000,000", "1,000.00"), when they all show the same
//   one; else it is refused as reading two ways. A Number field has "." for
//   its decimal point;
// - the interests are fractions when every one is from 0 to 1 without a "%"
//   and one has more than two decimals (InterestFractions): each is read
//   × 100, and a note says so with an example. Otherwise an interest with
//   more than two decimals is refused; none is rounded;
// - a name that the data file's code page can't hold (`names` CodePage)
//   gets "?" for each character it lacks; one note after the last line lists
//   each such name with what it became ("Peña → Pe?a").
//
// `separator`: the separator of a CSV, whose fields of IsGuardedColumn come
// without their formula guard (UnguardFormula) and whose line of too few
// fields is quoted with it; 0 for a sheet, whose texts are taken as they
// stand. A note about a field that has a place names the place.
//
// A line whose typed fields are all empty is left out whatever details it
// holds, so is one whose only typed text is a name of blanks and control
// characters (with a note). The refusals: a title twice, a line too short to
// reach every typed column, a refused value (with its column and text), an
// incomplete row, more than 999 rows.
std::optional<CsvNote> ReadRegisterRecords(std::span<const TableRecord> records, RegisterGrid& grid,
                                           int currentYear,
                                           const std::function<void(const CsvNote&)>& inform,
                                           NameCharacters names, char separator = 0);

}  // namespace valdorinka
