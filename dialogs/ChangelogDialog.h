// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm8, the changelog window "Napló".

#include <QString>

#include "dialogs/TextWindow.h"

namespace valdorinka {

// The five lines of the changelog joined with "\n".
QString ChangelogText();

class TForm8 : public TextWindow {
    Q_OBJECT

  public:
    explicit TForm8(QWidget* parent = nullptr);
};

}  // namespace valdorinka
