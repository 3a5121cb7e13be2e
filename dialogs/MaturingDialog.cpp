// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/MaturingDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/DialogLook.h"
#include "dialogs/PayoutTable.h"

namespace valdorinka {

MaturingDialog::MaturingDialog(std::vector<MaturingHolding> maturing, Grid& grid, QWidget* parent)
    : QDialog(parent), m_maturing(std::move(maturing)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    setObjectName(QStringLiteral("MaturingForm"));
    setWindowTitle(QStringLiteral("Lejáró tételek"));
    SetUpFixedDialog(*this, QSize(440, 250));

    PayoutTable* list = AddMaturingList(*this, *layout, m_maturing, 18);
    layout->addWidget(list, 1);
    connect(list, &PayoutTable::RowChosen, this, [&grid](int row) { SelectGridRow(grid, row); });

    m_close = AddCloseButton(*this, *layout);
    setTabOrder(list, m_close);
}

void MaturingDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
