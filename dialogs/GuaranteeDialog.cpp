// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/GuaranteeDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "register/CellFormat.h"

namespace valdorinka {
namespace {

enum ListColumn {
    BankColumn,
    OwnerColumn,
    CountColumn,
    FaceColumn,
    PayoutColumn,
    EuroColumn,
    OverColumn
};

const QString kOverMark = QStringLiteral("igen");

QString Party(const std::string& text) {
    return text.empty() ? FromUtf8(kDetailNotGiven) : FromUtf8(text);
}

}  // namespace

GuaranteeDialog::GuaranteeDialog(std::vector<DepositorGroup> groups, EuroRate rate, DayNumber today,
                                 int currentYear, QWidget* parent)
    : QDialog(parent), m_groups(std::move(groups)), m_rate(rate), m_currentYear(currentYear) {
    QVBoxLayout* layout = SetUpListWindow(
        *this, "GuaranteeForm", QStringLiteral("Bank és tulajdonos szerint"), QSize(720, 360));

    auto* rateRow = new QHBoxLayout;
    m_rateEdit = AddLabelledEdit(*this, *rateRow, QStringLiteral("Euró árfolyam (Ft):"),
                                 "EuroRateEdit", QStringLiteral("Euró árfolyam forintban"));
    m_dayEdit = AddLabelledEdit(*this, *rateRow, QStringLiteral("napja:"), "EuroRateDayEdit",
                                QStringLiteral("Az árfolyam napja"));
    m_rateEdit->setText(rate.forintsPerEuro > 0 ? FromUtf8(FormatEuroRate(rate.forintsPerEuro))
                                                : QString());
    m_dayEdit->setText(FromUtf8(FormatDate(rate.forintsPerEuro > 0 ? rate.day : today)));
    m_rateNote = AddRowNote(*this, *rateRow, "EuroRateNote");
    layout->addLayout(rateRow);

    m_list = AddListTable(
        *this, *layout, "GuaranteeList", QStringLiteral("Betétek bankonként és tulajdonosonként"),
        {QStringLiteral("Bank"), QStringLiteral("Tulajdonos"), QStringLiteral("Tételek"),
         QStringLiteral("Névérték"), QStringLiteral("Kifizetés"), QStringLiteral("Euróban"),
         QStringLiteral("100 000 € felett")},
        {BankColumn, OwnerColumn});

    auto* note = new QLabel(
        QStringLiteral("Csak a „Betét” fajtájú tételek számítanak: a betétbiztosítás betétesenként "
                       "és bankonként legfeljebb 100 000 eurónak megfelelő forintot fizet, tőkét "
                       "és kamatot együtt. Az állampapírok nem szerepelnek: mögöttük az állam "
                       "áll."),
        this);
    note->setObjectName(QStringLiteral("GuaranteeNote"));
    note->setWordWrap(true);
    layout->addWidget(note);

    m_close = AddCloseRow(*this, *layout);
    connect(m_rateEdit, &QLineEdit::textEdited, this, [this] { ReadRate(); });
    connect(m_dayEdit, &QLineEdit::textEdited, this, [this] { ReadRate(); });
    setTabOrder(m_rateEdit, m_dayEdit);
    setTabOrder(m_dayEdit, m_list);
    setTabOrder(m_list, m_close);
    Fill();
    m_rateEdit->setFocus();
}

void GuaranteeDialog::ReadRate() {
    const std::optional<std::int32_t> rate = ReadEuroRate(m_rateEdit->text().toStdString());
    DayNumber day = 0;
    const bool dayRead = TryParseDate(m_dayEdit->text().toStdString(), m_currentYear, day);
    if (rate && dayRead) {
        m_rate = EuroRate{*rate, day};
    }
    Fill();
}

void GuaranteeDialog::Fill() {
    const std::optional<std::int32_t> typed = ReadEuroRate(m_rateEdit->text().toStdString());
    const std::int32_t rate = typed.value_or(0);
    if (!typed) {
        m_rateNote->setText(QStringLiteral("Adja meg az árfolyamot, például 402,50."));
    } else if (DayNumber day = 0;
               !TryParseDate(m_dayEdit->text().toStdString(), m_currentYear, day)) {
        m_rateNote->setText(QStringLiteral("Adja meg az árfolyam napját (éééé.hh.nn)."));
    } else {
        m_rateNote->clear();
    }
    m_list->setRowCount(static_cast<int>(m_groups.size()));
    for (int row = 0; row < m_list->rowCount(); ++row) {
        const DepositorGroup& group = m_groups[static_cast<std::size_t>(row)];
        const bool over = rate > 0 && IsOverGuaranteeLimit(group.sums.payout, rate);
        const QString texts[] = {
            Party(group.bank),
            Party(group.owner),
            QString::number(group.sums.count),
            FromUtf8(FormatMoney(group.sums.faceValue)),
            FromUtf8(FormatMoney(group.sums.payout)),
            rate > 0 ? FromUtf8(FormatMoney(InEuro(group.sums.payout, rate))) : QString(),
            over ? kOverMark : QString(),
        };
        for (int column = BankColumn; column <= OverColumn; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment((column <= OwnerColumn ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
            if (over) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_list->setItem(row, column, item);
        }
    }
}

void GuaranteeDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
