// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A sheet as both workbook readers collect it, cell by cell, and the table
// of texts it becomes; the refusals that name a cell.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/RegisterTable.h"
#include "spreadsheet/WorkbookCells.h"

namespace valdorinka {

// The most cells that a sheet's table may hold (its rows that hold anything
// times its columns in use), and that a reader collects: far past a register
// of 999 holdings and a few dozen columns, short of what a small file can
// claim (a cell repeated 16384 times in a row repeated a million times).
inline constexpr std::size_t kMaxSheetCells = std::size_t{1} << 20;

// A cell that holds something, with its field.
struct SheetCell {
    CellPosition at;
    std::string text;
    CellKind kind = CellKind::Text;
};

// The sheet that a workbook's import reads.
struct Sheet {
    std::string name;
    std::vector<SheetCell> cells;  // any order
};

// The refusal of a cell: "Munka1 munkalap, 5. sor, C oszlop: „IGAZ” <reason>",
// without the quoted text where `text` is empty.
std::string CellRefusal(std::string_view sheet, CellPosition at, std::string_view text,
                        std::string_view reason);

// Throws a SpreadsheetError for a sheet that collects more than
// kMaxSheetCells cells.
void CheckCellCount(const Sheet& sheet, std::size_t more = 1);

// The records of `sheet`: one for each row that holds a cell, in row order,
// every one as wide as the sheet's columns in use (to the last column that
// holds a cell in any row), with each field's place ("Munka1!C5") and kind.
// A cell that stands twice, and a table past kMaxSheetCells, are refused with
// a SpreadsheetError.
std::vector<TableRecord> SheetRecords(Sheet sheet);

}  // namespace valdorinka
