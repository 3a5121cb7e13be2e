// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/WorkbookSheet.h"

#include <algorithm>

#include "spreadsheet/ImportedCell.h"
#include "spreadsheet/SpreadsheetError.h"

namespace valdorinka {
namespace {

// Both callers throw this text: CheckCellCount while a sheet is being collected, and SheetRecords
// once its rows and columns are known.
std::string TooLarge(std::string_view sheet) {
    return std::string(sheet) + " munkalap: a munkalap túl nagy, legfeljebb " +
           std::to_string(kMaxSheetCells) +
           " cellája olvasható (a kitöltött sorok száma szorozva a használt oszlopokéval)!";
}

}  // namespace

std::string CellRefusal(std::string_view sheet, CellPosition at, std::string_view text,
                        std::string_view reason) {
    std::string message = std::string(sheet) + " munkalap, " + std::to_string(at.row) + ". sor, " +
                          ColumnLetters(at.column) + " oszlop: ";
    if (!text.empty()) {
        message += QuotedForMessage(text) + " ";
    }
    return message + std::string(reason);
}

void CheckCellCount(const Sheet& sheet, std::size_t more) {
    // `more` counts cells not yet added, so the check belongs before the insertion. A sheet of
    // 1048575 cells may take one more; at 1048576 the next is refused.
    if (sheet.cells.size() + more > kMaxSheetCells) {
        throw SpreadsheetError(TooLarge(sheet.name));
    }
}

std::vector<TableRecord> SheetRecords(Sheet sheet) {
    std::vector<SheetCell>& cells = sheet.cells;
    // Both loops below need this order: it makes the cells of a row contiguous and puts two cells
    // of one position side by side.
    std::stable_sort(cells.begin(), cells.end(), [](const SheetCell& a, const SheetCell& b) {
        return a.at.row != b.at.row ? a.at.row < b.at.row : a.at.column < b.at.column;
    });
    std::uint32_t width = 0;
    std::size_t rows = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The width follows the column number, not the count of cells: a lone cell in column C
        // gives 3.
        width = std::max(width, cells[i].at.column);
        if (i == 0 || cells[i].at.row != cells[i - 1].at.row) {
            ++rows;
        } else if (cells[i].at == cells[i - 1].at) {
            throw SpreadsheetError(CellRefusal(sheet.name, cells[i].at, {},
                                               "a cella kétszer áll a munkalapon: a munkafüzet "
                                               "sérült!"));
        }
    }
    // Checked before the table is allocated, since few cells can span a large one: 600 rows with
    // one cell in column 2000 make 1200000 fields.
    if (rows * width > kMaxSheetCells) {
        throw SpreadsheetError(TooLarge(sheet.name));
    }
    std::vector<TableRecord> records;
    records.reserve(rows);
    // The inner loop advances `i` past the whole row, and by at least one cell, as `row` is taken
    // from cells[i].
    for (std::size_t i = 0; i < cells.size();) {
        const std::uint32_t row = cells[i].at.row;
        TableRecord record{.line = row, .fields = {}};
        record.fields.resize(width);
        record.kinds.assign(width, CellKind::Text);
        record.places.reserve(width);
        for (std::uint32_t column = 1; column <= width; ++column) {
            record.places.push_back(sheet.name + "!" + CellReference({row, column}));
        }
        for (; i < cells.size() && cells[i].at.row == row; ++i) {
            // Columns count from 1 and fields from 0, so column 3 fills field 2; fields that no
            // cell fills stay empty with the kind Text.
            const std::size_t field = cells[i].at.column - 1;
            record.fields[field] = std::move(cells[i].text);
            record.kinds[field] = cells[i].kind;
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace valdorinka
