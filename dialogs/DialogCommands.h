// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's commands that open the secondary windows. Each creates
// its window over `parent`, shows it modally and destroys it when it closes
// (the windows are objects on the command's stack, so they are destroyed
// also when showing them fails). The dialogs' results are not used.
//
// Refusals of the register (a partly filled row, a cursor row without a
// maturity date) are shown through the grid's plain message; a cell that
// can't be read while a result dialog is being created is reported as an
// error through `prompts`, and the dialog then opens with its value fields
// empty.

#include <QWidget>
#include <string>

#include "datafile/FileState.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/Prompts.h"
#include "register/Calendar.h"
#include "register/Grid.h"

namespace valdorinka {

inline constexpr char kNoMaturityMessage[] =
    "Olyan (létező) sorra kell állni, melynek lejárati napjára kérjük az összesítést!";

// "Összesítés": the completeness check, then the totals of all holdings;
// `payoutDateFilter` is emptied.
void sszests1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter, Prompts& prompts);

// "Adott napi kifizetés": the completeness check, then `payoutDateFilter`
// becomes the cursor row's maturity text and the totals of the holdings
// maturing that day are shown; an empty maturity gives kNoMaturityMessage and
// opens nothing.
void Adottnapikifizets1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                             Prompts& prompts);

// "Mai hozam": the completeness check, then what the running holdings earn
// on `today`.
void Maihozam1Click(QWidget* parent, Grid& grid, Prompts& prompts, DayNumber today);

// "Használat", "Napló" and "Névjegy".
void Hasznlat1Click(QWidget* parent);
void Napl1Click(QWidget* parent);
// The About box hands its web address to the desktop through `prompts`.
void Nvjegy1Click(QWidget* parent, Prompts& prompts, const AboutDetails& details = {});

// "Jelszó...": sets or removes the password of the register in memory;
// refusals as plain messages through `prompts`.
void Jelsz1Click(QWidget* parent, FileState& state, Prompts& prompts);

}  // namespace valdorinka
