// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PayoutTable.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "dialogs/DialogLook.h"
#include "dialogs/PayoutLinesModel.h"
#include "dialogs/Utf8Text.h"
#include "register/CellFormat.h"
#include "register/Register.h"

namespace valdorinka {

PayoutTable::PayoutTable(const char* name, const QString& accessibleName, PayoutLinesModel* model,
                         const std::vector<int>& widths, QWidget* parent)
    : QTableView(parent) {
    setObjectName(QString::fromLatin1(name));
    setAccessibleName(accessibleName);
    setFont(CourierFont());
    setModel(model);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(CourierFont()).height() + 4);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    QHeaderView* header = horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    const int digit = QFontMetrics(CourierFont()).horizontalAdvance(QLatin1Char('0'));
    for (std::size_t column = 0; column < widths.size(); ++column) {
        setColumnWidth(static_cast<int>(column), widths[column] * digit + 12);
    }
    for (const auto signal : {&QTableView::clicked, &QTableView::activated}) {
        connect(this, signal, this, [this](const QModelIndex& index) {
            emit RowChosen(index.data(PayoutLinesModel::kRowRole).toInt());
        });
    }
}

PayoutTable* AddMaturingList(QWidget& dialog, QBoxLayout& layout,
                             const std::vector<MaturingHolding>& holdings, int nameWidth) {
    const QString what =
        QStringLiteral("Lejárt és %1 napon belül lejáró tételek").arg(kMaturingSoonDays);
    auto* heading = new QLabel(QStringLiteral("&") + what + QLatin1Char(':'), &dialog);
    heading->setObjectName(QStringLiteral("MaturingHeading"));
    layout.addWidget(heading);
    auto* model = new PayoutLinesModel(
        {FromUtf8(ColumnTitle(ColName)), FromUtf8(ColumnTitle(ColMaturity)),
         FromUtf8(ColumnTitle(ColPayout))},
        {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
         Qt::AlignRight | Qt::AlignVCenter},
        [&holdings](int line, int column) {
            const MaturingHolding& holding = holdings[static_cast<std::size_t>(line)];
            switch (column) {
                case 0:
                    return FromUtf8(holding.name);
                case 1:
                    return FromUtf8(holding.maturity);
                default:
                    return FromUtf8(FormatMoney(holding.payout));
            }
        },
        [&holdings](int line) { return holdings[static_cast<std::size_t>(line)].row; }, &dialog);
    model->SetLineCount(static_cast<int>(holdings.size()));
    auto* list = new PayoutTable("Maturing", what, model, {nameWidth, 10, 17}, &dialog);
    heading->setBuddy(list);
    return list;
}

void SelectGridRow(Grid& grid, int row) {
    if (row < 0 || row >= RowCount) {
        return;  // a month without holdings
    }
    grid.SetCursor({ColName, row});
    grid.SetTopRow(row);
}

QPushButton* AddCloseButton(QDialog& dialog, QBoxLayout& layout) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* close =
        PlaceButton(&dialog, "Button1", QRect(0, 0, 75, 25), QStringLiteral("Bezár"));
    close->setFixedSize(75, 25);
    close->setAccessibleName(QStringLiteral("Bezár"));
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    buttons->addWidget(close);
    layout.addLayout(buttons);
    return close;
}

}  // namespace valdorinka
