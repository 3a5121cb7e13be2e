// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The core's texts are UTF-8 strings; the windows show them as QStrings.

#include <QString>
#include <string_view>

namespace valdorinka {

inline QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace valdorinka
