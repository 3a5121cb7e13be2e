// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings' colours on screen: a colour by its components as it is, a
// system colour looked up in the widget's palette each time it is drawn.

#include <QColor>
#include <QPalette>

#include "settings/Settings.h"

namespace valdorinka {

// The system colour indexes that the window itself uses.
inline constexpr int kSystemButtonFace = 15;

QColor ToQColor(Color color, const QPalette& palette);
// A colour on screen by its components (the alpha channel is dropped).
Color FromQColor(const QColor& color);

}  // namespace valdorinka
