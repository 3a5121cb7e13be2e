// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the windows share: their fonts (the main window's grid and header
// strip too), the secondary windows' fixed and centred dialog frame,
// controls at fixed places, and the cancel button that Esc presses.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;
class QDialog;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace valdorinka {

// The height of a row of the register's grid, without its grid line; the
// secondary windows' lists have rows of the same height.
inline constexpr int kGridRowHeight = 18;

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

// Sets `dialog` up as a window of a list: its object name and title, the
// frame of SetUpFixedDialog, and a column for its rows with the windows'
// margins and spacing, which it returns.
QVBoxLayout* SetUpListWindow(QDialog& dialog, const char* name, const QString& title,
                             QSize clientSize);

// A read-only list of whole rows under `headers`, added to `layout` to take
// its room, its rows as high as the grid's, left by Tab; its columns fit
// their contents but `stretched`, which share what is left.
QTableWidget* AddListTable(QWidget& parent, QBoxLayout& layout, const char* name,
                           const QString& accessibleName, const QStringList& headers,
                           std::initializer_list<int> stretched);
// One cell of such a list: a name to the left, an amount to the right, bold
// for a total.
QTableWidgetItem* ListItem(const QString& text, bool left, bool bold = false);
// A label and, beside it, an edit of 90 pixels (a day, a rate) in `row`.
QLineEdit* AddLabelledEdit(QWidget& parent, QBoxLayout& row, const QString& label, const char* name,
                           const QString& accessibleName);
// A label that takes the rest of `row`: the note on what was typed before it.
QLabel* AddRowNote(QWidget& parent, QBoxLayout& row, const char* name);
// "Bezárás" at the right end of a row of its own under `layout`; it rejects
// `dialog`.
QPushButton* AddCloseRow(QDialog& dialog, QBoxLayout& layout);

// Esc without modifiers clicks `cancelButton` (which then gives its own
// result); true when the key was taken.
bool PressOnEscape(QKeyEvent* event, QAbstractButton* cancelButton);

}  // namespace valdorinka
