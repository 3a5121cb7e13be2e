// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// TForm4, the About box "Névjegy": the program's name and version, a
// picture, and the maker's name, web address and e-mail address.

#include <QDialog>

#include "dialogs/AboutDetails.h"
#include "dialogs/Prompts.h"

class QLabel;
class QMenu;
class QPushButton;

namespace valdorinka {

class TForm4 : public QDialog {
    Q_OBJECT

  public:
    // `prompts` must outlive the dialog.
    explicit TForm4(Prompts& prompts, const AboutDetails& details = {}, QWidget* parent = nullptr);

    // A click on the web address: hands the home page to the desktop
    // through the prompts.
    void Label4Click();
    // "Másol" in the e-mail address's context menu: puts exactly the shown
    // address on the clipboard as plain text.
    void Msol1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    AboutDetails m_details;
    Prompts& m_prompts;
    QLabel* m_webAddress = nullptr;
    QLabel* m_email = nullptr;
    QMenu* m_popupMenu = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
