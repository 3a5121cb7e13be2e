// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the windows share: their fonts (the main window's grid and header
// strip too), the secondary windows' fixed and centred dialog frame,
// controls at fixed places, and the cancel button that Esc presses.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

class QAbstractButton;
class QDialog;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace valdorinka {

// The dialogs' own font: 11-pixel MS Sans Serif, or the closest sans serif
// font the machine has.
QFont DialogFont();
// 13-pixel Courier New; where it is missing a face with the same metrics
// (Liberation Mono, Cousine), else any fixed-pitch face. The grid, its
// header strip and the result and text windows all use it.
QFont CourierFont(bool bold = false);

// Makes `dialog` a modal dialog with the given client size that can't be
// resized, minimised or maximised, in the dialog font, with its client area
// centred on the screen of its parent (the primary screen without one).
void SetUpFixedDialog(QDialog& dialog, QSize clientSize);

// A plain-text label that keeps its place and size whatever its text.
QLabel* PlaceLabel(QWidget* parent, const char* name, QRect place, Qt::Alignment alignment,
                   const QString& text = {});
// Makes the label's font smaller, down to 7 pixels, until its text fits its
// width, so that an unusually long amount is shown whole rather than cut off
// at one end; a text that fits keeps the font.
void ShrinkToFit(QLabel* label);

// A push button that is never the default button, so Enter does not press it.
QPushButton* PlaceButton(QWidget* parent, const char* name, QRect place, const QString& text);

// Esc without modifiers clicks `cancelButton` (which then gives its own
// result); true when the key was taken.
bool PressOnEscape(QKeyEvent* event, QAbstractButton* cancelButton);

}  // namespace valdorinka
