// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TextWindow.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "dialogs/DialogLook.h"

namespace valdorinka {

TextWindow::TextWindow(const QString& caption, QSize clientSize, const QString& text,
                       QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    SetUpFixedDialog(*this, clientSize);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setAccessibleName(caption);
    m_memo->setGeometry(QRect(QPoint(0, 0), clientSize));
    m_memo->setFont(CourierFont());
    m_memo->setReadOnly(true);
    m_memo->setUndoRedoEnabled(false);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reached by a click, never by Tab.
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setPlainText(text);
    m_memo->moveCursor(QTextCursor::Start);
    m_memo->verticalScrollBar()->setValue(0);
    m_memo->installEventFilter(this);
}

bool TextWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_memo && event->type() == QEvent::KeyPress &&
        FormKeyDown(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TextWindow::keyPressEvent(QKeyEvent* event) {
    if (!FormKeyDown(event)) {
        QDialog::keyPressEvent(event);
    }
}

bool TextWindow::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        return false;
    }
    event->accept();
    close();
    return true;
}

}  // namespace valdorinka
