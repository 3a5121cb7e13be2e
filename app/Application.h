#pragma once

// What the program entry does before the main window is created: the
// application title and icon, and Qt's own texts in Hungarian.

#include <QString>

#include "dialogs/MessageBoxes.h"  // kApplicationTitle

class QApplication;

namespace valdorinka {

// Title, icon, the Hungarian locale and translations.
void InitApplication(QApplication& application);

// Loads Qt's Hungarian translations (the standard dialogs' texts) from the
// folder "translations" beside the executable, else from Qt's own folder.
// False when none was found; Qt then keeps its English texts.
bool InstallHungarianTranslations(QApplication& application);

}  // namespace valdorinka
