// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Grid without a window: the register, a cursor and a top row in memory.

#include <string>

#include "register/Grid.h"
#include "register/Register.h"

namespace valdorinka {

class RegisterGrid : public Grid {
  public:
    RegisterGrid() = default;

    const std::string& Cell(int column, int row) const override {
        return register_.Cell(column, row);
    }
    void SetCell(int column, int row, std::string text) override {
        register_.SetCell(column, row, std::move(text));
    }
    void SwapRows(int first, int second) override { register_.SwapRows(first, second); }
    CellPos Cursor() const override { return cursor_; }
    void SetCursor(CellPos cell) override { cursor_ = cell; }
    void SetTopRow(int row) override { topRow_ = row; }

    int TopRow() const { return topRow_; }
    Register& Cells() { return register_; }
    const Register& Cells() const { return register_; }

  private:
    Register register_;
    CellPos cursor_{};
    int topRow_ = 0;
};

}  // namespace valdorinka
