// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/RowOperations.h"

#include "register/Register.h"

namespace valdorinka {
namespace {

void CopyRow(Grid& grid, int from, int to) {
    for (int column = FirstDataColumn; column <= LastColumn; ++column) {
        grid.SetCell(column, to, grid.Cell(column, from));
    }
}

}  // namespace

bool RowHasText(const Grid& grid, int row) {
    for (int column = FirstDataColumn; column <= LastColumn; ++column) {
        if (!grid.Cell(column, row).empty()) {
            return true;
        }
    }
    return false;
}

std::vector<int> RowsWithText(const Grid& grid) {
    std::vector<int> rows;
    for (int row = 0; row < RowCount; ++row) {
        if (RowHasText(grid, row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

bool IsHolding(const Grid& grid, int row) {
    return !grid.Cell(ColName, row).empty();
}

bool HasFaceValue(const Grid& grid, int row) {
    return !grid.Cell(ColFaceValue, row).empty();
}

void ClearRow(Grid& grid, int row) {
    for (int column = FirstDataColumn; column <= LastColumn; ++column) {
        grid.SetCell(column, row, std::string());
    }
}

void ClearRegister(Grid& grid) {
    ReplaceRegister(grid, {});
}

void ReplaceRegister(Grid& grid, std::vector<RowTexts> rows) {
    {
        const RowsChange change(grid);
        for (int row = 0; row < RowCount; ++row) {
            ClearRow(grid, row);
            if (static_cast<std::size_t>(row) >= rows.size()) {
                continue;
            }
            RowTexts& texts = rows[static_cast<std::size_t>(row)];
            for (int column = FirstDataColumn; column <= LastColumn; ++column) {
                if (std::string& text = texts[static_cast<std::size_t>(column - 1)];
                    !text.empty()) {
                    grid.SetCell(column, row, std::move(text));
                }
            }
        }
    }
    grid.SetCursor({ColName, 0});
    grid.SetTopRow(0);
}

void ShiftRowsDown(Grid& grid) {
    const int cursorRow = grid.Cursor().row;
    if (cursorRow >= LastRow) {
        return;
    }
    const RowsChange change(grid);
    for (int row = LastRow; row > cursorRow; --row) {
        CopyRow(grid, row - 1, row);
    }
}

void Sorduplzsa1Click(Grid& grid) {
    ShiftRowsDown(grid);
}

void Sorbeszrsa1Click(Grid& grid) {
    ShiftRowsDown(grid);
    ClearRow(grid, grid.Cursor().row);
}

void Sortartalmnaktrlse1Click(Grid& grid) {
    ClearRow(grid, grid.Cursor().row);
}

void RemoveRow(Grid& grid, int row) {
    const RowsChange change(grid);
    for (int at = row; at < LastRow; ++at) {
        CopyRow(grid, at + 1, at);
    }
    ClearRow(grid, LastRow);
}

void Sortrlse1Click(Grid& grid) {
    RemoveRow(grid, grid.Cursor().row);
}

}  // namespace valdorinka
