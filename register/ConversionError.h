// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace valdorinka {

// A cell text that can't be read as a number or a date, or a date that can't be
// built. The message is the one the user sees, without the closing ".".
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace valdorinka
