// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TotalsDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"

namespace valdorinka {
namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

QLabel* PlaceCourierLabel(QWidget* parent, const char* name, QRect place, Qt::Alignment alignment,
                          const QString& text = {}, bool bold = false) {
    QLabel* label = PlaceLabel(parent, name, place, alignment, text);
    label->setFont(CourierFont(bold));
    return label;
}

}  // namespace

TForm2::TForm2(const std::optional<TotalsTexts>& totals, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    SetUpFixedDialog(*this, QSize(289, 160));

    m_heading = PlaceCourierLabel(this, "Label1", QRect(0, 8, 289, 17),
                                  Qt::AlignHCenter | Qt::AlignTop, {}, true);
    QLabel* countCaption = PlaceCourierLabel(this, "Label2", QRect(0, 32, 145, 17), kRight,
                                             FromUtf8(kTotalsCaptions[0]));
    m_count = PlaceCourierLabel(this, "Label3", QRect(152, 32, 129, 17), kRight);
    QLabel* faceValueCaption = PlaceCourierLabel(this, "Label4", QRect(0, 56, 145, 17), kRight,
                                                 FromUtf8(kTotalsCaptions[1]));
    m_faceValue = PlaceCourierLabel(this, "Label5", QRect(152, 56, 129, 17), kRight);
    QLabel* yieldCaption = PlaceCourierLabel(this, "Label6", QRect(0, 80, 145, 17), kRight,
                                             FromUtf8(kTotalsCaptions[2]));
    m_yield = PlaceCourierLabel(this, "Label7", QRect(152, 80, 129, 17), kRight);
    QLabel* payoutCaption = PlaceCourierLabel(this, "Label8", QRect(0, 104, 145, 17), kRight,
                                              FromUtf8(kTotalsCaptions[3]));
    m_payout = PlaceCourierLabel(this, "Label9", QRect(152, 104, 129, 17), kRight);
    // Each caption labels its value for assistive technology, which then
    // reads the two together; nothing of it shows.
    countCaption->setBuddy(m_count);
    faceValueCaption->setBuddy(m_faceValue);
    yieldCaption->setBuddy(m_yield);
    payoutCaption->setBuddy(m_payout);

    m_close = PlaceButton(this, "Button1", QRect(108, 128, 75, 25), QStringLiteral("Bezár"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate(totals);
}

void TForm2::setHeading(const QString& heading) {
    m_heading->setText(heading);
}

void TForm2::FormCreate(const std::optional<TotalsTexts>& totals) {
    if (!totals) {
        return;
    }
    m_count->setText(FromUtf8(totals->count));
    m_faceValue->setText(FromUtf8(totals->faceValue));
    m_yield->setText(FromUtf8(totals->yield));
    m_payout->setText(FromUtf8(totals->payout));
    for (QLabel* value : {m_count, m_faceValue, m_yield, m_payout}) {
        ShrinkToFit(value);
    }
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
