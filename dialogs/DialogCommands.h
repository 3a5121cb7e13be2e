#pragma once

// The main window's commands that open the secondary windows. Each creates
// its window over `parent`, shows it modally and destroys it when it closes
// (the windows are objects on the command's stack, so they are destroyed
// also when showing them fails). The dialogs' results are not used.
//
// Refusals of the register (a partly filled row, a cursor row without a
// maturity date) are shown through the grid's plain message; a cell that
// can't be read while a result dialog is being created goes to
// `reportError` (the default error report over `parent` when empty), and the
// dialog then opens with its value fields empty.

#include <QWidget>
#include <string>

#include "datafile/FileState.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/MessageBoxes.h"
#include "register/Calendar.h"
#include "register/Grid.h"

namespace valdorinka {

inline constexpr char kNoMaturityMessage[] =
    "Olyan (létező) sorra kell állni, melynek lejárati napjára kérjük az összesítést!";

// "Összesítés": the completeness check, then the totals of all holdings;
// `payoutDateFilter` is emptied.
void sszests1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                   const ErrorReport& reportError = {});

// "Adott napi kifizetés": the completeness check, then `payoutDateFilter`
// becomes the cursor row's maturity text and the totals of the holdings
// maturing that day are shown; an empty maturity gives kNoMaturityMessage and
// opens nothing.
void Adottnapikifizets1Click(QWidget* parent, Grid& grid, std::string& payoutDateFilter,
                             const ErrorReport& reportError = {});

// "Mai hozam": the completeness check, then what the running holdings earn
// on `today` (the local date by default).
void Maihozam1Click(QWidget* parent, Grid& grid, const ErrorReport& reportError, DayNumber today);
void Maihozam1Click(QWidget* parent, Grid& grid, const ErrorReport& reportError = {});

// "Használat", "Napló" and "Névjegy".
void Hasznlat1Click(QWidget* parent);
void Napl1Click(QWidget* parent);
void Nvjegy1Click(QWidget* parent, const AboutDetails& details = {}, UrlOpener openUrl = {});

// "Jelszó...": sets or removes the password of the register in memory;
// refusals through `showMessage` (the plain message box when empty).
void Jelsz1Click(QWidget* parent, FileState& state, MessageCallback showMessage = {});

}  // namespace valdorinka
