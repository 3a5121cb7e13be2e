// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/PayoutsDialog.h"

#include <QAbstractTableModel>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "dialogs/DialogLook.h"
#include "dialogs/Utf8Text.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Recalculation.h"
#include "register/Register.h"

namespace valdorinka {
namespace {

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The role that gives, for any cell of a line, the grid row a click on it selects.
constexpr int kRowRole = Qt::UserRole;

// The grid's title of a column, so that the windows name the columns alike.
QString Title(int column) {
    return FromUtf8(ColumnTitle(column));
}

QString Money(std::int64_t forints) {
    return QString::fromStdString(FormatMoney(forints));
}

// A read-only table of whole lines in the grid's font, its columns as wide as
// `widths` characters of it; the last one takes what is left.
QTableView* MakeTable(QWidget* parent, const char* name, const QString& accessibleName,
                      QAbstractItemModel* model, const std::vector<int>& widths) {
    auto* table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setAccessibleName(accessibleName);
    table->setFont(CourierFont());
    table->setModel(model);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
    for (std::size_t column = 0; column < widths.size(); ++column) {
        table->setColumnWidth(static_cast<int>(column), widths[column] * digit + 12);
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

// The lines of a table, their texts made when the view asks for them, so
// that only the lines on screen are ever formatted.
class PayoutLinesModel final : public QAbstractTableModel {
  public:
    using Text = std::function<QString(int line, int column)>;
    using RowOf = std::function<int(int line)>;

    PayoutLinesModel(QStringList titles, std::vector<Qt::Alignment> alignments, Text text,
                     RowOf rowOf, QObject* parent)
        : QAbstractTableModel(parent),
          m_titles(std::move(titles)),
          m_alignments(std::move(alignments)),
          m_text(std::move(text)),
          m_rowOf(std::move(rowOf)) {}

    void SetLineCount(int lines) {
        beginResetModel();
        m_lineCount = lines;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_lineCount;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
                return m_text(index.row(), index.column());
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(m_alignments[static_cast<std::size_t>(index.column())]);
            case kRowRole:
                return m_rowOf(index.row());
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_titles.size()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return m_titles[section];
        }
        if (role == Qt::TextAlignmentRole) {
            return QVariant::fromValue(m_alignments[static_cast<std::size_t>(section)]);
        }
        return {};
    }

  private:
    QStringList m_titles;
    std::vector<Qt::Alignment> m_alignments;
    Text m_text;
    RowOf m_rowOf;
    int m_lineCount = 0;
};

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
        layout->addWidget(m_chartView);

        m_scheduleModel = new PayoutLinesModel(
            {QStringLiteral("Hónap"), QStringLiteral("Tételek"), Title(ColFaceValue),
             Title(ColYield), Title(ColPayout)},
            {kLeft, kRight, kRight, kRight, kRight},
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
        m_table = MakeTable(this, "Schedule", QStringLiteral("Kifizetések havonta"),
                            m_scheduleModel, {7, 7, 17, 17, 17});
        layout->addWidget(m_table, 1);
        SelectOnClick(m_table);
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

QTableView* PayoutsDialog::BuildMaturingList() {
    auto* model = new PayoutLinesModel(
        {Title(ColName), Title(ColMaturity), Title(ColPayout)}, {kLeft, kLeft, kRight},
        [this](int line, int column) {
            const MaturingHolding& holding = m_maturing[static_cast<std::size_t>(line)];
            switch (column) {
                case 0:
                    return QString::fromStdString(holding.name);
                case 1:
                    return QString::fromStdString(holding.maturity);
                default:
                    return Money(holding.payout);
            }
        },
        [this](int line) { return m_maturing[static_cast<std::size_t>(line)].row; }, this);
    model->SetLineCount(static_cast<int>(m_maturing.size()));
    QTableView* list =
        MakeTable(this, "Maturing", QStringLiteral("Lejárt és 30 napon belül lejáró tételek"),
                  model, {m_months != nullptr ? 30 : 18, 10, 17});
    SelectOnClick(list);
    return list;
}

void PayoutsDialog::SelectOnClick(QTableView* table) {
    for (const auto signal : {&QTableView::clicked, &QTableView::activated}) {
        connect(table, signal, this,
                [this](const QModelIndex& index) { SelectRow(index.data(kRowRole).toInt()); });
    }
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
    m_lines.clear();
    m_lines.reserve(shown + 1);
    if (m_schedule.matured) {
        m_lines.emplace_back(QStringLiteral("Lejárt"), &*m_schedule.matured);
    }
    for (std::size_t k = 0; k < shown; ++k) {
        m_lines.emplace_back(QString::fromStdString(ScheduleMonthText(m_schedule.months[k])),
                             &m_schedule.months[k]);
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
        SelectRow(m_lines[static_cast<std::size_t>(index)].second->firstRow);
        m_table->selectRow(index);
    });

    auto* chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->hide();
    chart->addSeries(series);
    QFont axisFont = DialogFont();
    axisFont.setPixelSize(10);
    m_monthsAxis = new QCategoryAxis;
    m_monthsAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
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

    // The bars stand at 0, 1, 2...; every month is named, short, while they
    // are few, every third or sixth one, from the first, when they are many.
    for (const QString& label : m_monthsAxis->categoriesLabels()) {
        m_monthsAxis->remove(label);
    }
    const int count = static_cast<int>(m_lines.size());
    const int labelStep = count <= 13 ? 1 : count <= 25 ? 3 : 6;
    const int firstMonth = m_schedule.matured ? 1 : 0;
    m_monthsAxis->setStartValue(-0.5);
    for (int k = 0; k < count; ++k) {
        if (labelStep == 1 || (k >= firstMonth && (k - firstMonth) % labelStep == 0)) {
            const auto& [month, line] = m_lines[static_cast<std::size_t>(k)];
            m_monthsAxis->append(labelStep == 1 && k >= firstMonth
                                     ? ShortMonthName(static_cast<unsigned>(line->month.month()))
                                     : month,
                                 k);
        }
    }
    m_monthsAxis->setRange(-0.5, count - 0.5);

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
