// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Grid through which the core works on the main window: the cells through
// the table model, the cursor as the grid's current cell.

#include "register/Grid.h"

namespace valdorinka {

class RegisterModel;
class TStringGrid;

class WindowGrid : public Grid {
  public:
    WindowGrid(RegisterModel& model, TStringGrid& view);

    const std::string& Cell(int column, int row) const override;
    void SetCell(int column, int row, std::string text) override;
    CellPos Cursor() const override;
    // A move by the program: an open editor hands back and closes first.
    void SetCursor(CellPos cell) override;
    void SetTopRow(int row) override;
    void SwapRows(int first, int second) override;
    void BeginRowsChange() override;
    void EndRowsChange() override;

  private:
    RegisterModel& m_model;
    TStringGrid& m_view;
};

}  // namespace valdorinka
