// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Lejáró tételek": the holdings that matured or mature soon, alone in a
// small window.

#include <QDialog>
#include <vector>

#include "register/Grid.h"
#include "register/Schedule.h"

class QPushButton;

namespace valdorinka {

class MaturingDialog : public QDialog {
    Q_OBJECT

  public:
    // The window over `maturing`, which it keeps. A click on a line puts
    // `grid`'s cursor on the line's row.
    MaturingDialog(std::vector<MaturingHolding> maturing, Grid& grid, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::vector<MaturingHolding> m_maturing;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
