// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TodaysYieldDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "register/Totals.h"

namespace valdorinka {

TForm7::TForm7(std::optional<std::int64_t> amount, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Mai hozam"));
    SetUpFixedDialog(*this, QSize(289, 63));

    m_text = PlaceLabel(this, "Label1", QRect(0, 8, 289, 17), Qt::AlignHCenter | Qt::AlignTop);
    m_text->setFont(CourierFont());

    m_close = PlaceButton(this, "Button1", QRect(108, 32, 75, 25), QStringLiteral("Bezár"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate(amount);
}

void TForm7::FormCreate(std::optional<std::int64_t> amount) {
    if (amount) {
        m_text->setText(FromUtf8(FormatTodaysYield(*amount)));
        ShrinkToFit(m_text);
    }
}

void TForm7::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
