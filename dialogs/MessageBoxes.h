// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's message box, which the prompts show (see Prompts.h), and the
// caption it carries.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace valdorinka {

// The caption of the main window at start and of every message box.
inline const QString kApplicationTitle = QStringLiteral("Valdorinka");

// The width that a window needs for a window manager to show `caption` in
// full in its title bar, beside the title bar's buttons.
int CaptionWidth(const QString& caption);

// A modal message box over `parent`: caption kApplicationTitle, `icon`,
// `text` as plain text, and one "OK" button; at least CaptionWidth of its
// caption wide.
void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text);

// A modal question over `parent`, caption kApplicationTitle, with the buttons
// "Igen" and "Nem", "Nem" the default and the answer of Esc: true for "Igen".
bool AskYesNoBox(QWidget* parent, const QString& text);

}  // namespace valdorinka
