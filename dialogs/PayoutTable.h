// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table that both payouts windows show their lines in, the list of the
// holdings maturing soon that both show under its heading, and the grid row
// that a line chosen in either selects.

#include <QTableView>
#include <vector>

#include "register/Grid.h"
#include "register/Schedule.h"

class QBoxLayout;
class QDialog;
class QPushButton;

namespace valdorinka {

class PayoutLinesModel;

// A read-only table of whole lines over `model` in the grid's font, its
// columns as wide as `widths` characters of it; the last one takes what is
// left. A click on a line, or Enter on it, tells the grid row of the line.
class PayoutTable : public QTableView {
    Q_OBJECT

  public:
    PayoutTable(const char* name, const QString& accessibleName, PayoutLinesModel* model,
                const std::vector<int>& widths, QWidget* parent);

  signals:
    // The grid row of the line chosen; -1 for a line without holdings.
    void RowChosen(int row);
};

// The list of `holdings`, whose names are `nameWidth` characters wide, in
// `dialog`; its heading is added to `layout`, and the caller places the list
// under it. `holdings` must stay while the list does.
PayoutTable* AddMaturingList(QWidget& dialog, QBoxLayout& layout,
                             const std::vector<MaturingHolding>& holdings, int nameWidth);

// Puts `grid`'s cursor on the name of `row` and scrolls it to the top; a row
// outside the register (a line without holdings) changes nothing. Both
// windows answer RowChosen with it.
void SelectGridRow(Grid& grid, int row);

// The "Bezár" button at the right of a row added to `layout`; it accepts
// `dialog`.
QPushButton* AddCloseButton(QDialog& dialog, QBoxLayout& layout);

}  // namespace valdorinka
