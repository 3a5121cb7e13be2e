// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the undo history is made of: a copy of the register's texts as last
// recorded, what differs from it after a command, and the change written back
// either way. A change is found by comparing the whole register, so it holds
// whatever a command wrote, by whatever path, and also what a command wrote
// before it failed.
//
// Rows that only changed places (a sort, a row deleted, inserted or
// duplicated) are kept as moves: a row number and the row its texts came
// from, without the texts, which are in the grid on either side of the step.
// Only the texts that no other row holds are kept as cells.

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

// After the step, `row` holds the texts (columns 1 to 8) that `from` held
// before it. Both rows changed in the step.
struct RowMove {
    int row = 0;
    int from = 0;
    friend bool operator==(const RowMove&, const RowMove&) = default;
};

// One step of the history and the cursor before and after it.
//
// Every row that changed is either moved both ways (it is the `row` of one
// move and the `from` of another, so that both its texts stand in the grid on
// the other side of the step) or has its changed cells in `cells`, with both
// texts. A row appears at most once as a move's `row` and once as its `from`;
// a move is kept while one of its rows is not in `cells`. `cells` is in row
// order, columns in order within a row; `moves` in the order of `row`.
struct RegisterChange {
    std::vector<CellChange> cells;
    std::vector<RowMove> moves;
    CellPos cursorBefore;
    CellPos cursorAfter;

    bool Empty() const noexcept { return cells.empty() && moves.empty(); }
    // The first changed cell: the first of `cells` or, when a moved row comes
    // before it, column 1 of that row. The default cell when Empty().
    CellPos FirstChanged() const noexcept;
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
    // Copies the texts of `row` from `grid`.
    void CopyRow(const Grid& grid, int row);

  private:
    static std::size_t Index(int column, int row) noexcept;

    std::vector<std::string> texts_;
};

// The cells whose text in `grid` differs from `before`.
std::vector<CellChange> ChangedCells(const RegisterSnapshot& before, const Grid& grid);

// Writes the texts before the change (Undo) or after it (Redo) and puts the
// cursor where it was before or after, in one bracket of RowsChange. The grid
// must hold the texts of the other side of the step, since moved rows take
// their texts from it; every text is read before the first is written.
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
