// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TaxYearDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"

namespace valdorinka {
namespace {

// Lists interest and tax by payout year and narrows the list while the user types a year. The
// constructor fetches the lines once into m_lines, and Fill rebuilds the whole table from them
// after each edit. ReadYear tells one year, every year and an unreadable text apart. This count
// must match the headings given in the constructor and the texts built in Fill.
constexpr int kColumnCount = 5;

// A year as the companion's --year takes it, 1 to 9999, in decimal digits
// (blanks around them allowed); nullopt for an empty text, which means every
// year. False when the text is neither.
bool ReadYear(const QString& typed, std::optional<int>& year) {
    const QString text = typed.trimmed();
    // Reset first, so that an empty or refused text leaves no year behind.
    year.reset();
    if (text.isEmpty()) {
        return true;
    }
    // At most four digits keeps the value within 9999, so the sum below can't overflow. "0007" is
    // read as 7, while "02025" is refused for its length.
    if (text.size() > 4) {
        return false;
    }
    int value = 0;
    for (const QChar c : text) {
        // Compared by code unit, so only the ASCII digits pass, not those of other scripts.
        const char16_t digit = c.unicode();
        if (digit < u'0' || digit > u'9') {
            return false;
        }
        // "2025" grows as 2, 20, 202, 2025.
        value = value * 10 + (digit - u'0');
    }
    // Catches "0" to "0000", the only digit texts below the range.
    if (value < 1) {
        return false;
    }
    year = value;
    return true;
}

}  // namespace

TaxYearDialog::TaxYearDialog(const std::function<std::vector<TaxYearLine>()>& lines, bool withRates,
                             QWidget* parent)
    : QDialog(parent), m_withRates(withRates) {
    QVBoxLayout* layout =
        SetUpListWindow(*this, "TaxYearForm", QStringLiteral("Adóév"), QSize(560, 360));
    auto* yearRow = new QHBoxLayout;
    m_yearEdit = AddLabelledEdit(*this, *yearRow, QStringLiteral("Év:"), "TaxYearEdit",
                                 QStringLiteral("A kifizetés éve (üresen minden év)"));
    m_yearNote = AddRowNote(*this, *yearRow, "TaxYearNote");
    layout->addLayout(yearRow);

    m_list = AddListTable(
        *this, *layout, "TaxYearList", QStringLiteral("Kamat és kamatadó a kifizetés éve szerint"),
        {QStringLiteral("Év"), QStringLiteral("Tételek"), QStringLiteral("Bruttó kamat"),
         QStringLiteral("Kamatadó"), QStringLiteral("Nettó hozam")},
        {0});
    m_close = AddCloseRow(*this, *layout);
    connect(m_yearEdit, &QLineEdit::textEdited, this, [this] { Fill(); });
    setTabOrder(m_yearEdit, m_list);
    setTabOrder(m_list, m_close);

    // Only a ConversionError is caught; any other exception leaves the constructor. m_lines or
    // m_error must be set before Fill, which uses both.
    try {
        m_lines = lines();
    } catch (const ConversionError& error) {
        m_error = FromUtf8(error.what());
    }
    Fill();
    m_yearEdit->setFocus();
}

void TaxYearDialog::Fill() {
    std::optional<int> year;
    if (!ReadYear(m_yearEdit->text(), year)) {
        m_yearNote->setText(QStringLiteral("Adja meg az évet (éééé), vagy hagyja üresen."));
        // Drops the rows of the previous year, which would otherwise stand beside the request for
        // a valid one.
        m_list->setRowCount(0);
        return;
    }
    // Also clears the note about a bad year, since m_error is empty when the lines were read.
    m_yearNote->setText(m_error);
    const std::vector<TaxYearReportLine> report = TaxYearReport(m_lines, m_withRates, year);
    m_list->setRowCount(static_cast<int>(report.size()));
    int row = 0;
    for (const TaxYearReportLine& line : report) {
        // The order must follow the headings, as the index is the table column.
        const QString texts[kColumnCount] = {
            FromUtf8(TaxYearLabel(line)), QString::number(line.sums.count),
            FromUtf8(FormatMoney(line.sums.gross)), FromUtf8(FormatMoney(line.sums.tax)),
            FromUtf8(FormatMoney(line.sums.net))};
        // With the rates under it, a year's line is their sum: bold, as a total.
        const bool bold = m_withRates && !line.rate;
        for (int column = 0; column < kColumnCount; ++column) {
            m_list->setItem(row, column, ListItem(texts[column], column == 0, bold));
        }
        ++row;
    }
}

void TaxYearDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
