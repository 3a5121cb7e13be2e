// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every core operation needs from the window that shows the register: the
// cell texts, the cursor and the first visible row. The window implements it
// over its table model; tests and the command-line tool use RegisterGrid. What
// an operation tells the user comes back in its Outcome (register/Outcome.h),
// and the data file's readers are given the password prompt of their caller.

#include <string>

namespace valdorinka {

struct CellPos {
    int column = 1;
    int row = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

class Grid {
  public:
    virtual ~Grid() = default;

    virtual const std::string& Cell(int column, int row) const = 0;
    // Columns 1 to 14; the text shows at once.
    virtual void SetCell(int column, int row, std::string text) = 0;

    virtual CellPos Cursor() const = 0;
    virtual void SetCursor(CellPos cell) = 0;
    virtual void SetTopRow(int row) = 0;

    // Exchanges columns 1 to 14 of two rows. A grid that holds its texts itself
    // can swap them without copying.
    virtual void SwapRows(int first, int second);

    // Brackets a change of many rows at once (a sort, a load), so that a view
    // can refresh once instead of cell by cell.
    virtual void BeginRowsChange() {}
    virtual void EndRowsChange() {}
};

// A grid of rows in memory that no one looks at: no cursor to keep, and no
// top row to show (a file's rows as they are decoded, an archive's).
class RowsWithoutCursor : public Grid {
  public:
    CellPos Cursor() const override { return {}; }
    void SetCursor(CellPos) override {}
    void SetTopRow(int) override {}
};

// Brackets a scope with BeginRowsChange and EndRowsChange, also when the
// scope ends with an exception.
class RowsChange {
  public:
    explicit RowsChange(Grid& grid) : grid_(grid) { grid_.BeginRowsChange(); }
    ~RowsChange() { grid_.EndRowsChange(); }
    RowsChange(const RowsChange&) = delete;
    RowsChange& operator=(const RowsChange&) = delete;

  private:
    Grid& grid_;
};

}  // namespace valdorinka
