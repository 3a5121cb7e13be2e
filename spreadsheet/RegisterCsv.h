// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The register as CSV: a line of the eight column titles (and of the five
// details' when a row holds a detail), then one line per row that holds any
// text, each field the cell text as the grid shows it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "register/CellCheck.h"
#include "register/Grid.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"

namespace valdorinka {

// The two forms of the CSV: the cell texts as the grid shows them, separated
// by ";"; or plain, for scripts: separated by ",", numbers bare (no digit
// groups, a decimal point), dates as yyyy-mm-dd.
enum class CsvForm { CellTexts, Plain };

// Whether a row holds a detail (columns 9 to 13). Only then do the exports
// carry the details, after "Kifizetés"; a register without any is exported as
// if the details did not exist.
[[nodiscard]] bool HasDetails(const Grid& grid);
// The last column that the exports of `grid` write: LastDetailColumn when it
// HasDetails, else LastDataColumn.
[[nodiscard]] int LastExportColumn(const Grid& grid);

// The columns whose texts a spreadsheet may run as a formula, and which are
// therefore guarded (GuardFormula) in every form: the name and the details but
// the tax.
[[nodiscard]] constexpr bool IsGuardedColumn(int column) noexcept {
    return column == ColName ||
           (column >= FirstDetailColumn && column <= LastDetailColumn && column != ColTax);
}

// The whole CSV text of the register: the title line and every row with text,
// in row order, columns 1 to LastExportColumn. The texts of IsGuardedColumn are
// guarded in both forms. The plain form writes the day that a date cell means;
// `currentYear` places a two-digit year.
std::string RegisterCsv(const Grid& grid, CsvForm form, int currentYear);

// What the reading of a CSV has to say about one of its lines, or about one
// cell of it.
struct CsvNote {
    std::size_t line = 0;  // from 1; 0 when the note is about the whole file
    std::string message;
    int column = 0;          // the register column (1 to 13) of the field; 0 for the whole line
    std::string place = {};  // the sheet's cell ("Munka1!C5") of a workbook's field; else empty
};

// The note as the user reads it: "3. sor, Kamat oszlop: ..." for a cell,
// "Munka1!C3, Kamat oszlop: ..." for a sheet's cell, "3. sor: ..." for a
// line, the message alone for the whole file.
std::string CsvNoteText(const CsvNote& note);

inline constexpr std::size_t kMaxCsvBytes = 4 * 1024 * 1024;

// Fills rows 0, 1, ... of an empty register from the typed columns 1 to 5 of
// the CSV, and from the details when the title line names them: after the
// titles of columns 1 to 5, a field titled "Fajta", "Bank", "Tulajdonos", "Adó"
// or "Megjegyzés" (blanks around it and the letters' case aside, in any order)
// fills that detail of each line, checked as CheckTypedDetail checks it; a
// title that stands twice refuses the file. Every other column is ignored (the
// computed ones are computed again). A line whose typed fields are empty is
// left out whatever details it holds.
//
// The text is UTF-8, with or without a byte order mark; a text in another
// encoding (UTF-16, Windows-1250 or Latin-2 bytes) or with NUL bytes is refused
// with what was found. The separator is ";", "," or a tab: the one that splits
// the first line into the column titles, or, without a title line, the first
// of them that gives the first line that holds anything at least five fields.
// A first line that holds the titles of columns 1 to 5 is skipped, and so is
// a line whose five typed fields are all empty, or whose only typed text is a
// name of blanks and control characters (with a note that it was left out).
//
// Every cell goes through the typed-cell check. A cell that the check would
// refuse is read in the forms that spreadsheets write first: amounts with
// digit groups of a space, a U+00A0, a U+202F or an unambiguous "." or ","
// ("1.000.000", "1,000,000"), a trailing "Ft"; an interest with a "%" or digit
// groups; dates as 2023-03-15 or 2023. 03. 15. A number that reads two ways
// ("1.000", "1,000") is refused as such, in the interest too.
//
// Messages that only inform go to `inform` and the reading goes on; the first
// refusal stops it and is returned: a file past kMaxCsvBytes, an encoding that
// is not UTF-8, broken quoting, fewer than five fields, a detail's title twice,
// a refused value (with its column and text), an incomplete row, more than 999
// rows.
// `names`: the characters a name keeps (the data file's code page, or any for
// the register file of our own).
std::optional<CsvNote> ReadRegisterCsv(std::string_view csv, RegisterGrid& grid, int currentYear,
                                       const std::function<void(const CsvNote&)>& inform,
                                       NameCharacters names = NameCharacters::CodePage);

}  // namespace valdorinka
