// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace valdorinka {

// A spreadsheet file that can't be made or read; the message is the user's.
class SpreadsheetError : public std::runtime_error {
  public:
    explicit SpreadsheetError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace valdorinka
