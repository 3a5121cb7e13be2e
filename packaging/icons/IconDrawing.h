#pragma once

// The application icon as the desktop's icon theme gets it: the drawing of
// the window's icon, held as a list of shapes on a 16 x 16 grid of units, so
// that one description gives the PNG of each size and the scalable SVG.

#include <QByteArray>
#include <QImage>

namespace valdorinka {

// The icon at size x size pixels on a transparent ground, drawn as the window
// draws its own: without antialiasing at 16 pixels and below, with it above.
QImage RenderApplicationIcon(int size);

// The same drawing as an SVG document on a 16 x 16 view box.
QByteArray ApplicationIconSvg();

}  // namespace valdorinka
