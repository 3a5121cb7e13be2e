// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/History.h"

#include "register/Register.h"

namespace valdorinka {
namespace {

constexpr int kDataColumns = LastDataColumn - FirstDataColumn + 1;

void Apply(Grid& grid, const RegisterChange& change, bool undo) {
    {
        const RowsChange bracket(grid);
        for (const CellChange& cell : change.cells) {
            grid.SetCell(cell.column, cell.row, undo ? cell.before : cell.after);
        }
    }
    grid.SetCursor(undo ? change.cursorBefore : change.cursorAfter);
}

}  // namespace

RegisterSnapshot::RegisterSnapshot() : texts_(static_cast<std::size_t>(RowCount) * kDataColumns) {}

RegisterSnapshot::RegisterSnapshot(const Grid& grid) : RegisterSnapshot() {
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            texts_[Index(column, row)] = grid.Cell(column, row);
        }
    }
}

std::size_t RegisterSnapshot::Index(int column, int row) noexcept {
    return static_cast<std::size_t>(row) * kDataColumns +
           static_cast<std::size_t>(column - FirstDataColumn);
}

std::vector<CellChange> ChangedCells(const RegisterSnapshot& before, const Grid& grid) {
    std::vector<CellChange> changed;
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            const std::string& now = grid.Cell(column, row);
            const std::string& was = before.Cell(column, row);
            if (now != was) {
                changed.push_back({column, row, was, now});
            }
        }
    }
    return changed;
}

void UndoChange(Grid& grid, const RegisterChange& change) {
    Apply(grid, change, true);
}

void RedoChange(Grid& grid, const RegisterChange& change) {
    Apply(grid, change, false);
}

void ChangeRecorder::Reset(const Grid& grid) {
    recorded_ = RegisterSnapshot(grid);
}

RegisterChange ChangeRecorder::Record(const Grid& grid, CellPos cursorBefore) {
    RegisterChange change;
    change.cells = ChangedCells(recorded_, grid);
    change.cursorBefore = cursorBefore;
    change.cursorAfter = grid.Cursor();
    for (const CellChange& cell : change.cells) {
        recorded_.SetCell(cell.column, cell.row, cell.after);
    }
    return change;
}

void ChangeRecorder::Undo(Grid& grid, const RegisterChange& change) {
    UndoChange(grid, change);
    for (const CellChange& cell : change.cells) {
        recorded_.SetCell(cell.column, cell.row, cell.before);
    }
}

void ChangeRecorder::Redo(Grid& grid, const RegisterChange& change) {
    RedoChange(grid, change);
    for (const CellChange& cell : change.cells) {
        recorded_.SetCell(cell.column, cell.row, cell.after);
    }
}

}  // namespace valdorinka
