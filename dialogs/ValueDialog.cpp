// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ValueDialog.h"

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
#include "register/ConversionError.h"

namespace valdorinka {

ValueDialog::ValueDialog(std::function<Valuation(DayNumber)> value,
                         std::function<QString(int row)> name, DayNumber today, int currentYear,
                         QWidget* parent)
    : QDialog(parent),
      m_value(std::move(value)),
      m_name(std::move(name)),
      m_currentYear(currentYear) {
    QVBoxLayout* layout =
        SetUpListWindow(*this, "ValueForm", QStringLiteral("Érték adott napon"), QSize(620, 360));
    auto* dayRow = new QHBoxLayout;
    m_dayEdit = AddLabelledEdit(*this, *dayRow, QStringLiteral("Nap:"), "ValueDayEdit",
                                QStringLiteral("Az értékelés napja"));
    m_dayEdit->setText(FromUtf8(FormatDate(today)));
    m_dayNote = AddRowNote(*this, *dayRow, "ValueDayNote");
    layout->addLayout(dayRow);

    m_list = AddListTable(*this, *layout, "ValueList", QStringLiteral("A tételek értéke"),
                          {QStringLiteral("Megnevezés"), QStringLiteral("Névérték"),
                           QStringLiteral("Felhalmozott hozam"), QStringLiteral("Érték")},
                          {0});
    m_close = AddCloseRow(*this, *layout);
    connect(m_dayEdit, &QLineEdit::textEdited, this, [this] { Fill(); });
    setTabOrder(m_dayEdit, m_list);
    setTabOrder(m_list, m_close);
    Fill();
    m_dayEdit->setFocus();
}

void ValueDialog::Fill() {
    DayNumber day = 0;
    if (!TryParseDate(m_dayEdit->text().toStdString(), m_currentYear, day)) {
        m_dayNote->setText(QStringLiteral("Adja meg a napot (éééé.hh.nn)."));
        m_list->setRowCount(0);
        return;
    }
    Valuation valuation;
    try {
        valuation = m_value(day);
        m_dayNote->clear();
    } catch (const ConversionError& error) {
        m_dayNote->setText(FromUtf8(error.what()));
        m_list->setRowCount(0);
        return;
    }
    m_list->setRowCount(static_cast<int>(valuation.holdings.size()) + 1);
    const auto put = [this](int line, const QString& name, const HoldingValue& value, bool bold) {
        const QString texts[] = {name, FromUtf8(FormatMoney(value.faceValue)),
                                 FromUtf8(FormatMoney(value.accrued)),
                                 FromUtf8(FormatMoney(value.value))};
        for (int column = 0; column < 4; ++column) {
            m_list->setItem(line, column, ListItem(texts[column], column == 0, bold));
        }
    };
    int line = 0;
    for (const HoldingValue& holding : valuation.holdings) {
        put(line++, m_name(holding.row), holding, false);
    }
    put(line, QStringLiteral("Összesen"), valuation.total, true);
}

void ValueDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
