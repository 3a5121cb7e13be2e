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
// - a time cell: "hh:mm:ss"; a boolean cell: "TRUE" or "FALSE"; an error
//   cell: its error as the spreadsheet shows it ("#N/A") (CellKind::Text);
// - a formula cell: its cached value in the form of that value's kind above;
//   "" when it has none.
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

// Fills rows 0, 1, ... of the empty `grid` from `records` (the first may be the title line),
// with every rule of the import; notes to `inform`; the first refusal returned.
std::optional<CsvNote> ReadRegisterRecords(std::span<const TableRecord> records, RegisterGrid& grid,
                                           int currentYear,
                                           const std::function<void(const CsvNote&)>& inform,
                                           NameCharacters names);

}  // namespace valdorinka
