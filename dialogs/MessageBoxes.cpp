// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QIcon>
#include <QLayout>
#include <initializer_list>
#include <utility>

namespace valdorinka {

int CaptionWidth(const QString& caption) {
    // Title bars commonly show their text in bold; the font is the one that
    // Qt itself offers for title bars.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // A title bar is about twice as tall as its text, and its buttons are
    // square: the window's icon, minimise, maximise and close, with a
    // margin at either end.
    const int button = 2 * metrics.height();
    const int margins = 2 * metrics.height();
    return metrics.horizontalAdvance(caption) + 4 * button + margins;
}

namespace {

// Makes `box` at least as wide as its caption needs once it is shown.
void FitCaption(QMessageBox& box) {
    // The box sizes itself to its layout when it is shown, so the minimum
    // goes to the button row, which spans the whole box.
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (buttons == nullptr) {
        return;
    }
    int frame = 0;
    if (QLayout* layout = box.layout()) {
        const QMargins margins = layout->contentsMargins();
        frame = margins.left() + margins.right();
    }
    buttons->setMinimumWidth(CaptionWidth(box.windowTitle()) - frame);
}

// The captions of `box`'s buttons, without the pictures that some styles
// give them; its text plain, since messages may quote cell texts, which must
// never be read as markup; and the box as wide as its caption needs.
void FinishBox(QMessageBox& box,
               std::initializer_list<std::pair<QMessageBox::StandardButton, QString>> buttons) {
    for (const auto& [button, caption] : buttons) {
        box.button(button)->setText(caption);
        box.button(button)->setIcon(QIcon());
    }
    box.setTextFormat(Qt::PlainText);
    FitCaption(box);
}

}  // namespace

void ShowBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok, parent);
    // The button reads "OK" whatever the translation says.
    FinishBox(box, {{QMessageBox::Ok, QStringLiteral("OK")}});
    box.exec();
}

bool AskYesNoBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kApplicationTitle, text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    FinishBox(box, {{QMessageBox::Yes, QStringLiteral("Igen")},
                    {QMessageBox::No, QStringLiteral("Nem")}});
    return box.exec() == QMessageBox::Yes;
}

}  // namespace valdorinka
