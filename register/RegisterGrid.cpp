// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/RegisterGrid.h"

namespace valdorinka {

void RegisterGrid::ShowMessage(const std::string& text) {
    messages_.push_back(text);
}

std::optional<std::string> RegisterGrid::AskPassword() {
    if (onPassword_) {
        return onPassword_();
    }
    return std::nullopt;
}

}  // namespace valdorinka
