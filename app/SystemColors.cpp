// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SystemColors.h"

#include <array>
#include <optional>

namespace valdorinka {
namespace {

struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Index by index, the palette colour that plays the part of each system
// colour; an index without one draws black.
constexpr std::array<std::optional<SystemColorRole>, 31> kSystemColorRoles = {{
    SystemColorRole{QPalette::Active, QPalette::Button},           // 0 scroll bar
    SystemColorRole{QPalette::Active, QPalette::Dark},             // 1 desktop
    SystemColorRole{QPalette::Active, QPalette::Highlight},        // 2 active caption
    SystemColorRole{QPalette::Inactive, QPalette::Highlight},      // 3 inactive caption
    SystemColorRole{QPalette::Active, QPalette::Window},           // 4 menu
    SystemColorRole{QPalette::Active, QPalette::Base},             // 5 window
    SystemColorRole{QPalette::Active, QPalette::Shadow},           // 6 window frame
    SystemColorRole{QPalette::Active, QPalette::WindowText},       // 7 menu text
    SystemColorRole{QPalette::Active, QPalette::Text},             // 8 window text
    SystemColorRole{QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    SystemColorRole{QPalette::Active, QPalette::Button},           // 10 active border
    SystemColorRole{QPalette::Active, QPalette::Button},           // 11 inactive border
    SystemColorRole{QPalette::Active, QPalette::Mid},              // 12 application workspace
    SystemColorRole{QPalette::Active, QPalette::Highlight},        // 13 highlight
    SystemColorRole{QPalette::Active, QPalette::HighlightedText},  // 14 highlighted text
    SystemColorRole{QPalette::Active, QPalette::Button},           // 15 button face
    SystemColorRole{QPalette::Active, QPalette::Dark},             // 16 button shadow
    SystemColorRole{QPalette::Disabled, QPalette::Text},           // 17 grey text
    SystemColorRole{QPalette::Active, QPalette::ButtonText},       // 18 button text
    SystemColorRole{QPalette::Inactive, QPalette::WindowText},     // 19 inactive caption text
    SystemColorRole{QPalette::Active, QPalette::Light},            // 20 button highlight
    SystemColorRole{QPalette::Active, QPalette::Shadow},           // 21 3-D dark shadow
    SystemColorRole{QPalette::Active, QPalette::Midlight},         // 22 3-D light
    SystemColorRole{QPalette::Active, QPalette::ToolTipText},      // 23 info text
    SystemColorRole{QPalette::Active, QPalette::ToolTipBase},      // 24 info background
    std::nullopt,                                                  // 25 unused
    SystemColorRole{QPalette::Active, QPalette::Link},             // 26 hot light
    SystemColorRole{QPalette::Active, QPalette::Highlight},        // 27 active caption gradient
    SystemColorRole{QPalette::Inactive, QPalette::Highlight},      // 28 inactive caption gradient
    SystemColorRole{QPalette::Active, QPalette::Highlight},        // 29 menu highlight
    SystemColorRole{QPalette::Active, QPalette::Window},           // 30 menu bar
}};

}  // namespace

QColor ToQColor(Color color, const QPalette& palette) {
    if (!IsSystemColor(color)) {
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }
    const int index = SystemColorIndex(color);
    if (index >= 0 && index < static_cast<int>(kSystemColorRoles.size()) &&
        kSystemColorRoles[static_cast<std::size_t>(index)]) {
        const SystemColorRole& entry = *kSystemColorRoles[static_cast<std::size_t>(index)];
        return palette.color(entry.group, entry.role);
    }
    return QColor(Qt::black);
}

Color FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return RgbColor(static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
                    static_cast<std::uint8_t>(rgb.blue()));
}

}  // namespace valdorinka
