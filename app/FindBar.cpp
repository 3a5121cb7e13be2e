// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace valdorinka {
namespace {

constexpr int kEditWidth = 240;
constexpr int kMargin = 2;

}  // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(QStringLiteral("Keresősáv"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);

    auto* label = new QLabel(QStringLiteral("Keresés:"), this);
    label->setObjectName(QStringLiteral("FindLabel"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("FindEdit"));
    m_edit->setAccessibleName(QStringLiteral("Keresés"));
    m_edit->setAccessibleDescription(
        QStringLiteral("A keresett szöveg; Enter vagy F3: következő, Shift+F3: előző, Esc: "
                       "bezárás"));
    m_edit->setFixedWidth(kEditWidth);
    m_edit->installEventFilter(this);
    label->setBuddy(m_edit);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("FindNote"));
    m_note->setAccessibleName(QStringLiteral("Keresés eredménye"));

    row->addWidget(label);
    row->addWidget(m_edit);
    row->addWidget(m_note);
    row->addStretch(1);

    connect(m_edit, &QLineEdit::textEdited, this, [this] { Search(FindFrom::Here); });
    hide();
}

void FindBar::Open() {
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void FindBar::FindAgain(FindFrom from) {
    if (m_edit->text().isEmpty()) {
        Open();
        return;
    }
    show();
    Search(from);
}

void FindBar::Close() {
    hide();
    m_note->clear();
    if (OnClose) {
        OnClose();
    }
}

void FindBar::Search(FindFrom from) {
    const QString text = m_edit->text();
    if (text.isEmpty() || !OnFind) {
        m_note->clear();
        return;
    }
    m_note->setText(OnFind(text, from).value_or(kNoMatch));
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Search(key.modifiers() & Qt::ShiftModifier ? FindFrom::Previous : FindFrom::Next);
            return true;
        case Qt::Key_Escape:
            Close();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

}  // namespace valdorinka
