// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm7, today's yield dialog: "Mai hozam", what the running holdings earn
// on the given day.

#include <QDialog>

#include "dialogs/Prompts.h"
#include "register/Calendar.h"
#include "register/Grid.h"

class QLabel;
class QPushButton;

namespace valdorinka {

class TForm7 : public QDialog {
    Q_OBJECT

  public:
    // Computes the yield of `today` at once (FormCreate). A cell that can't be
    // read is reported as an error through `prompts` before the dialog is
    // shown, and the text line stays empty.
    TForm7(const Grid& grid, DayNumber today, Prompts& prompts, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormCreate(const Grid& grid, DayNumber today, Prompts& prompts);

    QLabel* m_text = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
