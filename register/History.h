// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the undo history is made of: a copy of the register's texts as last
// recorded, the cells that differ from it after a command, and the change
// written back either way. A change is found by comparing the whole register,
// so it holds whatever a command wrote, by whatever path, and also what a
// command wrote before it failed.

#include <string>
#include <vector>

#include "register/Grid.h"

namespace valdorinka {

struct CellChange {
    int column = 0;
    int row = 0;
    std::string before;
    std::string after;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// One step of the history: the changed cells in row order, columns in order
// within a row, and the cursor before and after the step.
struct RegisterChange {
    std::vector<CellChange> cells;
    CellPos cursorBefore;
    CellPos cursorAfter;

    bool Empty() const noexcept { return cells.empty(); }
};

// The texts of columns 1 to 8 of every row.
class RegisterSnapshot {
  public:
    // An empty register.
    RegisterSnapshot();
    explicit RegisterSnapshot(const Grid& grid);

    const std::string& Cell(int column, int row) const { return texts_[Index(column, row)]; }
    void SetCell(int column, int row, std::string text) {
        texts_[Index(column, row)] = std::move(text);
    }

  private:
    static std::size_t Index(int column, int row) noexcept;

    std::vector<std::string> texts_;
};

// The cells whose text in `grid` differs from `before`.
std::vector<CellChange> ChangedCells(const RegisterSnapshot& before, const Grid& grid);

// Writes the texts before the change (Undo) or after it (Redo) and puts the
// cursor where it was before or after, in one bracket of RowsChange.
void UndoChange(Grid& grid, const RegisterChange& change);
void RedoChange(Grid& grid, const RegisterChange& change);

// The register as last recorded, and what changed since.
class ChangeRecorder {
  public:
    // Takes the register as it stands as the recorded state (at start, and
    // after an open or a new register, which begin a fresh history).
    void Reset(const Grid& grid);

    // What changed since the last record, with `cursorBefore` and the cursor
    // as it stands; the register as it stands becomes the recorded state.
    RegisterChange Record(const Grid& grid, CellPos cursorBefore);

    // UndoChange and RedoChange that keep the recorded state in step, so that
    // the next Record finds only what changed after them.
    void Undo(Grid& grid, const RegisterChange& change);
    void Redo(Grid& grid, const RegisterChange& change);

  private:
    RegisterSnapshot recorded_;
};

}  // namespace valdorinka
