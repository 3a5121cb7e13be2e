// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The register as a spreadsheet workbook (.xlsx) of two sheets. The first,
// "Nyilvántartás", is one table named "Tetelek": the eight column titles (and
// the five details' when a row holds a detail, LastExportColumn) and every row
// that holds any text, each value with its own type, and nothing else, so that
// a program reading the sheet finds the holdings alone under the titles. The
// second, "Összesítés", holds the totals window's four totals as formulas over
// the table's columns.

#include <vector>

#include "register/Grid.h"

namespace valdorinka {

// The bytes of the workbook. The table's titles are bold and frozen and carry
// its autofilter; face value, yield and payout are whole numbers shown with
// digit groups, the interest the fraction it means (0.0525 for "5,25") shown
// as a percentage with two decimals ("0.00%"), so that a formula multiplies
// by it, the term a whole number, the dates real dates shown as yyyy.mm.dd;
// names are text, never formulas. The details are text cells too, but the
// tax, a fraction shown as a percentage like the interest. A cell whose text
// does not read as its column's value (an empty computed cell, a date before
// 1900.03.01, which spreadsheets do not agree on) is written as its text. A
// date is read as the recalculation reads it, with `currentYear` placing a
// one- or two-digit year. "Összesítés" counts the numeric face values and sums
// face value, yield and payout (Tetelek[Kifizetés]), each beside the totals
// window's caption (kTotalsCaptions), with its result stored beside the formula
// for readers that compute no formulas.
//
// Throws SpreadsheetError when the workbook can't be made.
std::vector<unsigned char> RegisterXlsx(const Grid& grid, int currentYear);

}  // namespace valdorinka
