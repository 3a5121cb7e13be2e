// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm3, the usage help window "Használat": what each column holds and what
// some menu items do.

#include <QString>

#include "dialogs/TextWindow.h"

namespace valdorinka {

// The usage text: 69 lines joined with "\n", no line end after the last.
QString UsageText();

class TForm3 : public TextWindow {
    Q_OBJECT

  public:
    explicit TForm3(QWidget* parent = nullptr);
};

}  // namespace valdorinka
