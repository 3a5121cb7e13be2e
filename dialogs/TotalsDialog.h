// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm2, the totals dialog: the count, face value, yield and payout of all
// holdings or of those that mature on one day.

#include <QDialog>
#include <string_view>

#include "dialogs/Prompts.h"
#include "register/Grid.h"

class QLabel;
class QPushButton;

namespace valdorinka {

class TForm2 : public QDialog {
    Q_OBJECT

  public:
    // Computes the totals at once (FormCreate); `payoutDateFilter` empty
    // means all holdings. A cell that can't be read is reported as an error
    // through `prompts` before the dialog is shown, and the four value fields
    // stay empty. The caption and the heading are the opening command's.
    TForm2(const Grid& grid, std::string_view payoutDateFilter, Prompts& prompts,
           QWidget* parent = nullptr);

    void setHeading(const QString& heading);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FormCreate(const Grid& grid, std::string_view payoutDateFilter, Prompts& prompts);

    QLabel* m_heading = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_faceValue = nullptr;
    QLabel* m_yield = nullptr;
    QLabel* m_payout = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
