#pragma once

// TForm4, the About box "Névjegy": the program's name and version, a
// picture, and the maker's name, web address and e-mail address.

#include <QDialog>
#include <functional>

#include "dialogs/AboutDetails.h"

class QLabel;
class QMenu;
class QPushButton;

namespace valdorinka {

// Hands a web address to the desktop; the default is QDesktopServices::openUrl.
// Whether it could be opened is not looked at.
using UrlOpener = std::function<void(const QUrl& url)>;

class TForm4 : public QDialog {
    Q_OBJECT

  public:
    explicit TForm4(const AboutDetails& details = {}, UrlOpener openUrl = {},
                    QWidget* parent = nullptr);

    // A click on the web address: opens the home page.
    void Label4Click();
    // "Másol" in the e-mail address's context menu: puts exactly the shown
    // address on the clipboard as plain text.
    void Msol1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    AboutDetails m_details;
    UrlOpener m_openUrl;
    QLabel* m_webAddress = nullptr;
    QLabel* m_email = nullptr;
    QMenu* m_popupMenu = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace valdorinka
