// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/RenewalDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"

namespace valdorinka {

// Shows one holding's renewal as texts and lets the user pick the new face value and type the new
// rate. RenewalOfferFor reads the grid into a RenewalOffer, and the dialog works from that alone.
// Renew hands the choice to the m_propose callback, which judges it: a refusal goes to the note
// and keeps the dialog open, a proposal is stored in m_accepted and closes it. The caller reads
// Accepted() afterwards.
RenewalOffer RenewalOfferFor(const Grid& grid, int row, bool archivesOld) {
    // Grid::Cell takes the column first, then the row.
    const auto cell = [&grid, row](int column) { return FromUtf8(grid.Cell(column, row)); };
    return {.name = cell(ColName),
            .start = cell(ColMaturity),
            .months = cell(ColMonths),
            .payout = cell(ColPayout),
            .faceValue = cell(ColFaceValue),
            .interest = cell(ColInterest),
            .archivesOld = archivesOld};
}

RenewalDialog::RenewalDialog(
    const RenewalOffer& offer,
    std::function<RenewalProposal(RenewalBase, const std::string&)> propose, QWidget* parent)
    : QDialog(parent), m_propose(std::move(propose)) {
    setObjectName(QStringLiteral("RenewalForm"));
    setWindowTitle(QStringLiteral("Megújítás"));
    SetUpFixedDialog(*this, QSize(380, 250));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* form = new QFormLayout;
    const auto addValue = [this, form](const QString& label, const QString& text,
                                       const char* name) {
        auto* value = new QLabel(text, this);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, value);
    };
    addValue(QStringLiteral("Megnevezés:"), offer.name, "RenewalName");
    addValue(QStringLiteral("Indul:"), offer.start, "RenewalStart");
    addValue(QStringLiteral("Hó:"), offer.months, "RenewalMonths");

    m_base = new QComboBox(this);
    m_base->setObjectName(QStringLiteral("RenewalBase"));
    m_base->setAccessibleName(QStringLiteral("Az új névérték"));
    // The order of the two items matters: Renew reads index 1 as PrincipalOnly and anything else
    // as WithInterest.
    m_base->addItem(QStringLiteral("kamatostul (%1 Ft)").arg(offer.payout));
    m_base->addItem(QStringLiteral("csak a tőke (%1 Ft)").arg(offer.faceValue));
    form->addRow(QStringLiteral("Névérték:"), m_base);

    m_interestEdit = new QLineEdit(offer.interest, this);
    m_interestEdit->setObjectName(QStringLiteral("RenewalInterestEdit"));
    m_interestEdit->setAccessibleName(QStringLiteral("Az új kamat"));
    m_interestEdit->setMaximumWidth(90);
    form->addRow(QStringLiteral("Kamat (%):"), m_interestEdit);
    layout->addLayout(form);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("RenewalNote"));
    m_note->setWordWrap(true);
    // The same label later carries a refusal, which replaces this sentence.
    if (offer.archivesOld) {
        m_note->setText(QStringLiteral("A lejárt tétel az archívumba kerül."));
    }
    layout->addWidget(m_note, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_renew = new QPushButton(QStringLiteral("Megújítás"), this);
    m_renew->setObjectName(QStringLiteral("RenewButton"));
    // With autoDefault off on both buttons, moving the focus to "Mégse" doesn't make it the
    // default, so "Megújítás" stays the default button.
    m_renew->setAutoDefault(false);
    m_renew->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Mégse"), this);
    m_cancel->setObjectName(QStringLiteral("RenewCancelButton"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_renew);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_renew, &QPushButton::clicked, this, [this] { Renew(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_base, m_interestEdit);
    setTabOrder(m_interestEdit, m_renew);
    setTabOrder(m_renew, m_cancel);
    m_interestEdit->setFocus();
    m_interestEdit->selectAll();
}

// The typed rate is passed on as it stands, unchecked and untrimmed. An empty refusal text is the
// only sign of success.
void RenewalDialog::Renew() {
    const RenewalBase base =
        m_base->currentIndex() == 1 ? RenewalBase::PrincipalOnly : RenewalBase::WithInterest;
    RenewalProposal proposal = m_propose(base, m_interestEdit->text().toStdString());
    if (!proposal.refusal.empty()) {
        m_note->setText(FromUtf8(proposal.refusal));
        // Focus and selection go back to the rate, so that the next typing replaces the refused
        // one.
        m_interestEdit->setFocus();
        m_interestEdit->selectAll();
        return;
    }
    // Stored before accept(), so that the result is there once the dialog has closed. Nothing else
    // sets m_accepted, hence it is empty after a cancel.
    m_accepted = std::move(proposal);
    accept();
}

// PressOnEscape gets the cancel button and tells whether it took the key. Other keys must reach
// QDialog, which makes Enter press the default button.
void RenewalDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_cancel)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
