// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every core operation needs from the window that shows the register: the
// cell texts, the cursor, the first visible row, a plain message and the
// password prompt. The window implements it over its table model; tests and
// the command-line tool use RegisterGrid.

#include <optional>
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
    // Columns 1 to 8; the text shows at once.
    virtual void SetCell(int column, int row, std::string text) = 0;

    virtual CellPos Cursor() const = 0;
    virtual void SetCursor(CellPos cell) = 0;
    virtual void SetTopRow(int row) = 0;

    // A plain message: modal, one OK button.
    virtual void ShowMessage(const std::string& text) = 0;
    // The password of a protected file; nullopt when the user cancels.
    virtual std::optional<std::string> AskPassword() = 0;

    // Exchanges columns 1 to 8 of two rows. A grid that holds its texts itself
    // can swap them without copying.
    virtual void SwapRows(int first, int second);

    // Brackets a change of many rows at once (a sort, a load), so that a view
    // can refresh once instead of cell by cell.
    virtual void BeginRowsChange() {}
    virtual void EndRowsChange() {}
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
