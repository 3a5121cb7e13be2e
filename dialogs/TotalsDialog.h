// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm2, the totals dialog: the count, face value, yield and payout of all
// holdings or of those that mature on one day.

#include <QDialog>
#include <optional>

#include "register/Totals.h"

class QLabel;
class QPushButton;

namespace valdorinka {

class TForm2 : public QDialog {
    Q_OBJECT

  public:
    // Shows `totals` (FormCreate); nullopt, when they could not be computed,
    // leaves the four value fields empty. The caption and the heading are the
    // opening command's.
    explicit TForm2(const std::optional<TotalsTexts>& totals, QWidget* parent = nullptr);

    void setHeading(const QString& heading);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormCreate(const std::optional<TotalsTexts>& totals);

    QLabel* m_heading = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_faceValue = nullptr;
    QLabel* m_yield = nullptr;
    QLabel* m_payout = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
