// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The access keys of the menus: Alt and a menu's underlined letter opens it,
// an item's letter runs it while its menu is open. The captions are the
// texts of the menu table; the "&" before each letter is put in as the menu
// is built, and the accessible names stay the captions.

#include <QString>
#include <QStringList>

class QMenuBar;

namespace valdorinka {

// The property of a menu item that holds its caption with the access key's
// "&", for an item whose text the window changes later (the undo items).
inline constexpr char kAccessKeyCaption[] = "AccessKeyCaption";

// The captions of one menu's entries, in order, each with an "&" before its
// access key; no two share a letter (whatever its case). Each caption takes
// the first letter not yet taken: a letter of a-z before any other, one that
// begins a word before one inside it. A caption with no free letter stays
// without a key. An "&" that a caption holds is doubled.
QStringList WithAccessKeys(const QStringList& captions);

// Gives the bar's menus, their items and submenus their access keys, each
// within its own menu, hidden items included (they must not share a key
// once shown); each menu's accessible name is its caption.
void GiveAccessKeys(QMenuBar& bar);

}  // namespace valdorinka
