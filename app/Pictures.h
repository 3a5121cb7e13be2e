// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's own pictures, drawn at start: the icon of the window and the
// application, and the ten 16 x 16 toolbar pictures.

#include <QIcon>

namespace valdorinka {

inline constexpr int kToolbarPictureCount = 10;

// Index 0 open, 1 save, 2 insert row, 3 clear row, 4 delete row,
// 5 recalculate, 6 totals, 7 today's yield, 8 duplicate row, 9 given-day payout.
// The picture is drawn for the application's palette when it is shown: on a
// dark palette (dark buttons, light button text) with a ring of the button
// text's colour around it, so that its dark outlines stand out.
QIcon ToolbarPicture(int index);

QIcon ApplicationIcon();

}  // namespace valdorinka
