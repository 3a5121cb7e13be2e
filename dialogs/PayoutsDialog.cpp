// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PayoutsDialog.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <string_view>

#include "dialogs/DialogLook.h"
#include "dialogs/PayoutLinesModel.h"
#include "dialogs/PayoutTable.h"
#include "dialogs/Utf8Text.h"
#include "register/CellFormat.h"

namespace valdorinka {
namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The pixel size of the axes' labels.
constexpr int kAxisFontPixels = 10;
// Up to this many bars stand under their short month names; more stand under
// their whole months, turned upright, so that each bar has its own label.
constexpr int kMostBarsNamedAcross = 13;
// The room that the months' axis keeps free on both sides of a label.
constexpr int kLabelPadding = 12;
// The width beside the bars: the amounts' axis and the chart's margins.
constexpr int kAmountAxisWidth = 100;
QString Money(std::int64_t forints) {
    return FromUtf8(FormatMoney(forints));
}

// The short Hungarian month names, for the bars of a year, where a whole
// "2024.07" does not fit under each.
QString ShortMonthName(unsigned month) {
    static constexpr const char* kNames[] = {"jan.", "febr.", "márc.",  "ápr.", "máj.", "jún.",
                                             "júl.", "aug.",  "szept.", "okt.", "nov.", "dec."};
    return FromUtf8(kNames[(month - 1) % 12]);
}

// `height`, or less where the screen has no room for it under a title bar, so
// that the window's button stays on the screen; the tables scroll in what is
// left to them.
int ClientHeightOnScreen(const QWidget* parent, int height) {
    constexpr int kTitleBar = 40;
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? std::min(height, screen->availableGeometry().height() - kTitleBar)
                             : height;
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

Payouts ComputePayouts(const Grid& grid, DayNumber today) {
    return {ComputeScheduleFrom(grid, today, PayoutsDialog::kLongestMonthChoice),
            ComputeMaturingSoon(grid, today)};
}

PayoutsDialog::PayoutsDialog(Payouts payouts, Grid& grid, QWidget* parent)
    : QDialog(parent), m_grid(grid), m_payouts(std::move(payouts)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    setObjectName(QStringLiteral("PayoutsForm"));
    setWindowTitle(QStringLiteral("Várható kifizetések"));
    SetUpFixedDialog(*this, QSize(640, ClientHeightOnScreen(parent, 700)));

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

    // The view takes the chart; a view made without one would make a
    // default chart of its own first, which setChart would not delete.
    m_chartView = new QChartView(BuildChart(), this);
    m_chartView->setObjectName(QStringLiteral("PayoutChart"));
    m_chartView->setAccessibleName(QStringLiteral("Kifizetés havonta, oszlopdiagram"));
    m_chartView->setFocusPolicy(Qt::NoFocus);
    m_chartView->setFixedHeight(200);
    // The chart grows wider than the window when its upright labels need
    // the room, and scrolls sideways then.
    m_chartScroll = new QScrollArea(this);
    m_chartScroll->setObjectName(QStringLiteral("PayoutChartScroll"));
    m_chartScroll->setFrameShape(QFrame::NoFrame);
    m_chartScroll->setFocusPolicy(Qt::NoFocus);
    m_chartScroll->setWidgetResizable(true);
    m_chartScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chartScroll->setWidget(m_chartView);
    m_chartScroll->setFixedHeight(200 + m_chartScroll->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(m_chartScroll);

    QStringList titles;
    for (const std::string_view title : kScheduleTitles) {
        titles << FromUtf8(title);
    }
    m_scheduleModel = new PayoutLinesModel(
        titles, {kLeft, kRight, kRight, kRight, kRight},
        [this](int line, int column) {
            const auto& [month, sums] = m_lines[static_cast<std::size_t>(line)];
            switch (column) {
                case 0:
                    return month;
                case 1:
                    return QString::number(sums->holdings);
                case 2:
                    return Money(sums->faceValue);
                case 3:
                    return Money(sums->yield);
                default:
                    return Money(sums->payout);
            }
        },
        [this](int line) { return m_lines[static_cast<std::size_t>(line)].second->firstRow; },
        this);
    m_table = new PayoutTable("Schedule", QStringLiteral("Kifizetések havonta"), m_scheduleModel,
                              {7, 7, 17, 17, 17}, this);
    layout->addWidget(m_table, 1);
    connect(m_table, &PayoutTable::RowChosen, this,
            [this](int row) { SelectGridRow(m_grid, row); });
    connect(m_months, &QComboBox::currentIndexChanged, this,
            [this](int index) { ShowMonths(m_months->itemData(index).toInt()); });

    m_maturingList = AddMaturingList(*this, *layout, m_payouts.maturing, 30);
    layout->addWidget(m_maturingList, 0);
    m_maturingList->setFixedHeight(110);
    connect(m_maturingList, &PayoutTable::RowChosen, this,
            [this](int row) { SelectGridRow(m_grid, row); });

    m_close = AddCloseButton(*this, *layout);

    setTabOrder(m_months, m_table);
    setTabOrder(m_table, m_maturingList);
    ShowMonths(kMonthChoices[0]);
    m_months->setFocus();
    setTabOrder(m_maturingList, m_close);
}

void PayoutsDialog::ShowMonths(int months) {
    const int choice = m_months->findData(months);
    if (choice >= 0 && choice != m_months->currentIndex()) {
        m_months->setCurrentIndex(choice);  // comes back here through the signal
        return;
    }
    const PayoutSchedule& schedule = m_payouts.schedule;
    const auto shown =
        static_cast<std::size_t>(std::clamp(months, 0, static_cast<int>(schedule.months.size())));
    m_lines.clear();
    m_lines.reserve(shown + 1);
    if (schedule.matured) {
        m_lines.emplace_back(FromUtf8(kMaturedLineName), &*schedule.matured);
    }
    for (std::size_t k = 0; k < shown; ++k) {
        m_lines.emplace_back(FromUtf8(ScheduleMonthText(schedule.months[k])), &schedule.months[k]);
    }
    m_scheduleModel->SetLineCount(static_cast<int>(m_lines.size()));
    ShowChart();
}

QChart* PayoutsDialog::BuildChart() {
    m_bars = new QBarSet(QStringLiteral("Kifizetés"));
    auto* series = new QBarSeries;
    series->append(m_bars);
    series->setBarWidth(0.8);
    connect(series, &QBarSeries::clicked, this, [this](int index, QBarSet*) {
        SelectGridRow(m_grid, m_lines[static_cast<std::size_t>(index)].second->firstRow);
        m_table->selectRow(index);
    });

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->hide();
    chart->addSeries(series);
    QFont axisFont = DialogFont();
    axisFont.setPixelSize(kAxisFontPixels);
    m_monthsAxis = new QBarCategoryAxis;
    m_monthsAxis->setLabelsFont(axisFont);
    m_monthsAxis->setGridLineVisible(false);
    chart->addAxis(m_monthsAxis, Qt::AlignBottom);
    series->attachAxis(m_monthsAxis);
    m_amountAxis = new QCategoryAxis;
    m_amountAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_amountAxis->setLabelsFont(axisFont);
    chart->addAxis(m_amountAxis, Qt::AlignLeft);
    series->attachAxis(m_amountAxis);
    return chart;
}

void PayoutsDialog::ShowChart() {
    QList<qreal> values;
    values.reserve(static_cast<qsizetype>(m_lines.size()));
    std::int64_t top = 0;
    for (const auto& [month, line] : m_lines) {
        values.append(static_cast<qreal>(line->payout));
        top = std::max(top, line->payout);
    }
    m_bars->remove(0, m_bars->count());
    m_bars->append(values);

    // Every bar is named: by its short month name while they are few, else
    // by its whole month, upright. The chart cuts an upright label to "..."
    // when its bar, less the axis' padding of some 5 pixels on either side,
    // is narrower than a line of the label font, so each bar gets that much.
    const int count = static_cast<int>(m_lines.size());
    const bool across = count <= kMostBarsNamedAcross;
    QStringList categories;
    categories.reserve(count);
    for (const auto& [month, line] : m_lines) {
        const bool matured = m_payouts.schedule.matured && line == &*m_payouts.schedule.matured;
        categories << (across && !matured
                           ? ShortMonthName(static_cast<unsigned>(line->month.month()))
                           : month);
    }
    m_monthsAxis->clear();
    m_monthsAxis->append(categories);
    m_monthsAxis->setLabelsAngle(across ? 0 : -90);
    const int barRoom = QFontMetrics(m_monthsAxis->labelsFont()).height() + kLabelPadding;
    m_chartView->setMinimumWidth(across ? 0 : count * barRoom + kAmountAxisWidth);

    // The amounts in the grid's format, at steps of 1, 2 or 5 times a power of ten.
    for (const QString& label : m_amountAxis->categoriesLabels()) {
        m_amountAxis->remove(label);
    }
    const std::int64_t step = AxisStep(std::max<std::int64_t>(top, 1));
    m_amountAxis->setStartValue(0);
    std::int64_t mark = 0;
    do {
        m_amountAxis->append(Money(mark), static_cast<qreal>(mark));
        mark += step;
    } while (mark - step < top);
    m_amountAxis->setRange(0, static_cast<qreal>(mark - step));
}

void PayoutsDialog::keyPressEvent(QKeyEvent* event) {
    if (!PressOnEscape(event, m_close)) {
        QDialog::keyPressEvent(event);
    }
}

}  // namespace valdorinka
