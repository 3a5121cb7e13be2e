// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Grid without a window: the register, a cursor and a top row in memory;
// messages are collected, and the password prompt goes to a callback (without
// one it cancels).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "register/Grid.h"
#include "register/Register.h"

namespace valdorinka {

class RegisterGrid : public Grid {
  public:
    using PasswordHandler = std::function<std::optional<std::string>()>;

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
    void ShowMessage(const std::string& text) override;
    std::optional<std::string> AskPassword() override;

    int TopRow() const { return topRow_; }
    Register& Cells() { return register_; }
    const Register& Cells() const { return register_; }

    // Messages shown since the last call of ClearMessages.
    const std::vector<std::string>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }

    void SetPasswordHandler(PasswordHandler handler) { onPassword_ = std::move(handler); }

  private:
    Register register_;
    CellPos cursor_{};
    int topRow_ = 0;
    std::vector<std::string> messages_;
    PasswordHandler onPassword_;
};

}  // namespace valdorinka
