// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application icon, held as a list of shapes on a 16 x 16 grid of units,
// so that one description gives the window's icon, the icon theme's PNG of
// each size and its scalable SVG.

#include <QByteArray>
#include <QImage>

namespace valdorinka {

// The icon at size x size pixels on a transparent ground: without
// antialiasing at 16 pixels and below, so that the small icon stays sharp,
// with it above.
QImage RenderApplicationIcon(int size);

// The same drawing as an SVG document on a 16 x 16 view box.
QByteArray ApplicationIconSvg();

}  // namespace valdorinka
