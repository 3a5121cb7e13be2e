// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm6, "Jelszó": sets or removes the password of the register in memory.
// The change takes effect at the next save.

#include <QDialog>

#include "datafile/FileState.h"
#include "dialogs/Prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace valdorinka {

class TForm6 : public QDialog {
    Q_OBJECT

  public:
    // Refusals are shown as plain messages through `prompts`. `state` and
    // `prompts` must outlive the dialog.
    TForm6(FileState& state, Prompts& prompts, QWidget* parent = nullptr);

    // Shows whether the register is protected now.
    void FormCreate();
    // "Ok": two equal, non-empty entries set the password and close the
    // dialog; otherwise the refusal, both entries emptied, the focus on the
    // first, and the dialog stays open.
    void Button1Click();
    // "Nincs jelszó": protection off (the password text is kept), close with OK.
    void Button2Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    FileState& m_state;
    Prompts& m_prompts;
    QLabel* m_status = nullptr;
    QLineEdit* m_entry = nullptr;
    QLineEdit* m_repeated = nullptr;
    QPushButton* m_cancel = nullptr;
};

}  // namespace valdorinka
