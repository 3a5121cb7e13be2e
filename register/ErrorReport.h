// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text that the user is shown for an error that ended an operation: the
// window's error report and the companion's error line both show this text.

#include <exception>
#include <string>
#include <string_view>

namespace valdorinka {

// `message` with a closing "." added unless it already ends in one (an empty
// message gives ".").
std::string ErrorReportText(std::string_view message);
// The text for `error`: its own message with the closing ".".
std::string ErrorReportText(const std::exception& error);

// A message as one line, for a terminal or a list of lines: its line breaks
// (CR and LF) become spaces.
std::string OneLine(std::string text);

}  // namespace valdorinka
