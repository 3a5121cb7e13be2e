// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Adóév": the interest of the holdings and its tax by the calendar year in
// which they pay out (count, gross interest, tax, net yield), every year or
// the one the user types; in a register of our own form each year's line is
// followed by a line for each of its tax rates. Esc and "Bezárás" close it.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "register/Valuation.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace valdorinka {

class TaxYearDialog : public QDialog {
    Q_OBJECT

  public:
    // `lines` gives the holdings' lines by year and rate (TaxYears of the
    // grid, with those of holdings kept elsewhere); it is asked once, and a
    // ConversionError it throws leaves the list empty and is told beside the
    // year. `withRates`: the lines of each year's rates under its line.
    TaxYearDialog(const std::function<std::vector<TaxYearLine>()>& lines, bool withRates,
                  QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Fill();

    std::vector<TaxYearLine> m_lines;
    QString m_error;  // why there are no lines; empty when there are
    bool m_withRates;
    QLineEdit* m_yearEdit = nullptr;
    QLabel* m_yearNote = nullptr;
    QTableWidget* m_list = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
