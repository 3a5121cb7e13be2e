#include "dialogs/PayoutsDialog.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "dialogs/DialogLook.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Recalculation.h"
#include "register/Register.h"

namespace valdorinka {
namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The role of the first column's item that holds the grid row a click selects.
constexpr int kRowRole = Qt::UserRole;

QString Money(std::int64_t forints) {
    return QString::fromStdString(FormatMoney(forints));
}

QTableWidgetItem* Item(const QString& text, Qt::Alignment alignment) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// A read-only table of whole lines in the grid's font, its columns as wide as
// `widths` characters of it; the last one takes what is left.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QString& accessibleName,
                        const QStringList& titles, const std::vector<Qt::Alignment>& alignments,
                        const std::vector<int>& widths) {
    auto* table = new QTableWidget(0, static_cast<int>(titles.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessibleName);
    table->setFont(CourierFont());
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(CourierFont()).height() + 4);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    QHeaderView* header = table->horizontalHeader();
    header->setHighlightSections(false);
    header->setStretchLastSection(true);
    const int digit = QFontMetrics(CourierFont()).horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < table->columnCount(); ++column) {
        const auto index = static_cast<std::size_t>(column);
        table->horizontalHeaderItem(column)->setTextAlignment(alignments[index]);
        table->setColumnWidth(column, widths[index] * digit + 12);
    }
    return table;
}

// The short Hungarian month names, for the bars of a year, where a whole
// "2024.07" does not fit under each.
QString ShortMonthName(unsigned month) {
    static constexpr const char* kNames[] = {"jan.", "febr.", "márc.",  "ápr.", "máj.", "jún.",
                                             "júl.", "aug.",  "szept.", "okt.", "nov.", "dec."};
    return QString::fromUtf8(kNames[(month - 1) % 12]);
}

// A step of 1, 2 or 5 times a power of ten that splits `top` in four or fewer.
std::int64_t AxisStep(std::int64_t top) {
    std::int64_t power = 1;
    while (true) {
        for (const std::int64_t factor : {1, 2, 5}) {
            if (factor * power * 4 >= top) {
                return factor * power;
            }
        }
        power *= 10;
    }
}

}  // namespace

PayoutsDialog::PayoutsDialog(Grid& grid, DayNumber today, Content content, QWidget* parent)
    : QDialog(parent), m_grid(grid) {
    // Everything is read before a control is built, so that an error leaves
    // no window behind.
    if (content == Content::Everything) {
        m_schedule = ComputeScheduleFrom(grid, today, kMonthChoices[2]);
    }
    m_maturing = ComputeMaturingSoon(grid, today);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    if (content == Content::Everything) {
        setObjectName(QStringLiteral("PayoutsForm"));
        setWindowTitle(QStringLiteral("Várható kifizetések"));
        SetUpFixedDialog(*this, QSize(640, 700));

        auto* choice = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("&Időszak:"), this);
        m_months = new QComboBox(this);
        m_months->setObjectName(QStringLiteral("Months"));
        m_months->setAccessibleName(QStringLiteral("Időszak"));
        for (const int months : kMonthChoices) {
            m_months->addItem(QStringLiteral("%1 hónap").arg(months), months);
        }
        label->setBuddy(m_months);
        choice->addWidget(label);
        choice->addWidget(m_months);
        choice->addStretch();
        layout->addLayout(choice);

        m_chartView = new QChartView(this);
        m_chartView->setObjectName(QStringLiteral("PayoutChart"));
        m_chartView->setAccessibleName(QStringLiteral("Kifizetés havonta, oszlopdiagram"));
        m_chartView->setFocusPolicy(Qt::NoFocus);
        m_chartView->setFixedHeight(200);
        layout->addWidget(m_chartView);

        m_table = MakeTable(
            this, "Schedule", QStringLiteral("Kifizetések havonta"),
            {QStringLiteral("Hónap"), QStringLiteral("Tételek"), QStringLiteral("Névérték"),
             QStringLiteral("Hozam"), QStringLiteral("Kifizetés")},
            {kLeft, kRight, kRight, kRight, kRight}, {7, 7, 17, 17, 17});
        layout->addWidget(m_table, 1);
        connect(m_table, &QTableWidget::cellClicked, this, [this](int line, int) {
            SelectRow(m_table->item(line, 0)->data(kRowRole).toInt());
        });
        connect(m_table, &QTableWidget::activated, this, [this](const QModelIndex& index) {
            SelectRow(m_table->item(index.row(), 0)->data(kRowRole).toInt());
        });
        connect(m_months, &QComboBox::currentIndexChanged, this,
                [this](int index) { ShowMonths(m_months->itemData(index).toInt()); });
    } else {
        setObjectName(QStringLiteral("MaturingForm"));
        setWindowTitle(QStringLiteral("Lejáró tételek"));
        SetUpFixedDialog(*this, QSize(440, 250));
    }

    auto* heading = new QLabel(QStringLiteral("&Lejárt és 30 napon belül lejáró tételek:"), this);
    heading->setObjectName(QStringLiteral("MaturingHeading"));
    layout->addWidget(heading);
    m_maturingList = BuildMaturingList();
    heading->setBuddy(m_maturingList);
    layout->addWidget(m_maturingList, content == Content::Everything ? 0 : 1);
    if (content == Content::Everything) {
        m_maturingList->setFixedHeight(110);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_close = PlaceButton(this, "Button1", QRect(0, 0, 75, 25), QStringLiteral("Bezár"));
    m_close->setFixedSize(75, 25);
    m_close->setAccessibleName(QStringLiteral("Bezár"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    if (m_months != nullptr) {
        setTabOrder(m_months, m_table);
        setTabOrder(m_table, m_maturingList);
        ShowMonths(kMonthChoices[0]);
        m_months->setFocus();
    }
    setTabOrder(m_maturingList, m_close);
}

QTableWidget* PayoutsDialog::BuildMaturingList() {
    QTableWidget* list = MakeTable(
        this, "Maturing", QStringLiteral("Lejárt és 30 napon belül lejáró tételek"),
        {QStringLiteral("Megnevezés"), QStringLiteral("Lejárat"), QStringLiteral("Kifizetés")},
        {kLeft, kLeft, kRight}, {m_months != nullptr ? 30 : 18, 10, 17});
    list->setRowCount(static_cast<int>(m_maturing.size()));
    for (std::size_t k = 0; k < m_maturing.size(); ++k) {
        const MaturingHolding& holding = m_maturing[k];
        const int line = static_cast<int>(k);
        QTableWidgetItem* name = Item(QString::fromStdString(holding.name), kLeft);
        name->setData(kRowRole, holding.row);
        list->setItem(line, 0, name);
        list->setItem(line, 1, Item(QString::fromStdString(holding.maturity), kLeft));
        list->setItem(line, 2, Item(Money(holding.payout), kRight));
    }
    connect(list, &QTableWidget::cellClicked, this, [this, list](int line, int) {
        SelectRow(list->item(line, 0)->data(kRowRole).toInt());
    });
    connect(list, &QTableWidget::activated, this, [this, list](const QModelIndex& index) {
        SelectRow(list->item(index.row(), 0)->data(kRowRole).toInt());
    });
    return list;
}

void PayoutsDialog::ShowMonths(int months) {
    if (m_table == nullptr) {
        return;
    }
    const int choice = m_months->findData(months);
    if (choice >= 0 && choice != m_months->currentIndex()) {
        m_months->setCurrentIndex(choice);  // comes back here through the signal
        return;
    }
    const auto shown =
        static_cast<std::size_t>(std::clamp(months, 0, static_cast<int>(m_schedule.months.size())));
    std::vector<std::pair<QString, const ScheduleLine*>> lines;
    lines.reserve(shown + 1);
    if (m_schedule.matured) {
        lines.emplace_back(QStringLiteral("Lejárt"), &*m_schedule.matured);
    }
    for (std::size_t k = 0; k < shown; ++k) {
        lines.emplace_back(QString::fromStdString(ScheduleMonthText(m_schedule.months[k])),
                           &m_schedule.months[k]);
    }

    m_table->setRowCount(static_cast<int>(lines.size()));
    auto* bars = new QBarSet(QStringLiteral("Kifizetés"));
    std::int64_t top = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const auto& [month, line] = lines[k];
        const int at = static_cast<int>(k);
        QTableWidgetItem* first = Item(month, kLeft);
        first->setData(kRowRole, line->firstRow);
        m_table->setItem(at, 0, first);
        m_table->setItem(at, 1, Item(QString::number(line->holdings), kRight));
        m_table->setItem(at, 2, Item(Money(line->faceValue), kRight));
        m_table->setItem(at, 3, Item(Money(line->yield), kRight));
        m_table->setItem(at, 4, Item(Money(line->payout), kRight));
        bars->append(static_cast<qreal>(line->payout));
        top = std::max(top, line->payout);
    }

    auto* series = new QBarSeries;
    series->append(bars);
    series->setBarWidth(0.8);
    connect(series, &QBarSeries::clicked, this, [this](int index, QBarSet*) {
        SelectRow(m_table->item(index, 0)->data(kRowRole).toInt());
        m_table->selectRow(index);
    });

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->hide();
    chart->addSeries(series);
    QFont axisFont = DialogFont();
    axisFont.setPixelSize(10);
    // The bars stand at 0, 1, 2...; every month is named, short, while they
    // are few, every third or sixth one, from the first, when they are many.
    const int count = static_cast<int>(lines.size());
    const int labelStep = count <= 13 ? 1 : count <= 25 ? 3 : 6;
    const int firstMonth = m_schedule.matured ? 1 : 0;
    auto* monthsAxis = new QCategoryAxis;
    monthsAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    monthsAxis->setLabelsFont(axisFont);
    monthsAxis->setGridLineVisible(false);
    monthsAxis->setStartValue(-0.5);
    for (int k = 0; k < count; ++k) {
        if (labelStep == 1 || (k >= firstMonth && (k - firstMonth) % labelStep == 0)) {
            const auto& [month, line] = lines[static_cast<std::size_t>(k)];
            monthsAxis->append(
                labelStep == 1 && k >= firstMonth ? ShortMonthName(line->month) : month, k);
        }
    }
    monthsAxis->setRange(-0.5, count - 0.5);
    chart->addAxis(monthsAxis, Qt::AlignBottom);
    series->attachAxis(monthsAxis);

    // The amounts in the grid's format, at steps of 1, 2 or 5 times a power of ten.
    const std::int64_t step = AxisStep(std::max<std::int64_t>(top, 1));
    auto* amountAxis = new QCategoryAxis;
    amountAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    amountAxis->setLabelsFont(axisFont);
    amountAxis->setStartValue(0);
    std::int64_t mark = 0;
    do {
        amountAxis->append(Money(mark), static_cast<qreal>(mark));
        mark += step;
    } while (mark - step < top);
    amountAxis->setRange(0, static_cast<qreal>(mark - step));
    chart->addAxis(amountAxis, Qt::AlignLeft);
    series->attachAxis(amountAxis);

    QChart* previous = m_chartView->chart();
    m_chartView->setChart(chart);
    delete previous;
}

void PayoutsDialog::SelectRow(int row) {
    if (row < 0 || row >= RowCount) {
        return;  // a month without holdings
    }
    m_grid.SetCursor({ColName, row});
    m_grid.SetTopRow(row);
}

void PayoutsDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

void Vrhatkifizetsek1Click(QWidget* parent, Grid& grid, DayNumber today) {
    if (CheckRowsComplete(grid) == RowsCheck::Refused) {
        return;
    }
    PayoutsDialog form(grid, today, PayoutsDialog::Content::Everything, parent);
    form.exec();
}

bool ShowMaturingAfterOpen(QWidget* parent, Grid& grid, DayNumber today) {
    try {
        PayoutsDialog form(grid, today, PayoutsDialog::Content::MaturingOnly, parent);
        if (!form.HasMaturing()) {
            return false;
        }
        form.exec();
        return true;
    } catch (const ConversionError&) {
        return false;
    }
}

}  // namespace valdorinka
