// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program entry does around the main window: before it is created,
// the application title and icon and Qt's own texts in Hungarian; once it is
// shown, the open of a file named on the command line and the offer of
// unsaved work that a quit, a crash or a kill left.

#include <QString>
#include <QStringList>

#include "dialogs/MessageBoxes.h"  // kApplicationTitle

class QApplication;

namespace valdorinka {

// Title, icon, the Hungarian locale and translations.
void InitApplication(QApplication& application);

// Loads Qt's Hungarian translations (the standard dialogs' texts) from the
// folder "translations" beside the executable, else from Qt's own folder.
// False when none was found; Qt then keeps its English texts.
bool InstallHungarianTranslations(QApplication& application);

class TForm1;
struct TForm1Options;

// The program's window keeps its unsaved work in the state folder's
// "unsaved" folder, and its recent files and its place in the state folder
// itself (none of them where no state folder is known).
void SetProgramOptions(TForm1Options& options);

// `valdorinka [--] [FILE]`: the first file that `arguments` (what
// QApplication leaves of them) name, as ParseProgramCommandLine reads them, is
// opened in `window` as
// "Megnyitás..." opens it, once the event loop runs, so that a password
// prompt stands over the shown window. The window holds one register, so
// further names are not opened.
void OpenFileFromArguments(TForm1& window, const QStringList& arguments);

// Once the event loop runs, after the open of OpenFileFromArguments: the
// unsaved work of windows that have gone is offered.
void OfferUnsavedWorkAtStart(TForm1& window);

}  // namespace valdorinka
