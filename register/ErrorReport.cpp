// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/ErrorReport.h"

namespace valdorinka {

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    // The empty test comes first, because back() on an empty string is undefined.
    if (text.empty() || text.back() != '.') {
        text += '.';
    }
    return text;
}

std::string ErrorReportText(const std::exception& error) {
    return ErrorReportText(std::string_view(error.what()));
}

std::string OneLine(std::string text) {
    for (char& c : text) {
        // Replaced one for one, so a CR LF pair becomes two spaces and the length stays.
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace valdorinka
