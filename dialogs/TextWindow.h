// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fixed window that shows one read-only text in Courier New, filling the
// window, always from the top. Esc closes it, also while the text has the
// keyboard focus. The usage help (TForm3) and the changelog (TForm8) are
// such windows.

#include <QDialog>

class QPlainTextEdit;

namespace valdorinka {

class TextWindow : public QDialog {
    Q_OBJECT

  public:
    QPlainTextEdit* memo() const { return m_memo; }

  protected:
    TextWindow(const QString& caption, QSize clientSize, const QString& text, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Sees every key before the text does; Esc closes the window.
    bool FormKeyDown(QKeyEvent* event);

    QPlainTextEdit* m_memo = nullptr;
};

}  // namespace valdorinka
