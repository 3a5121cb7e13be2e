// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Várható kifizetések": the payouts by month from the current one, as a bar
// chart above a table, and the holdings that matured or mature soon.

#include <QDialog>
#include <QString>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "register/Calendar.h"
#include "register/Grid.h"
#include "register/Schedule.h"

class QComboBox;
class QPushButton;
class QScrollArea;

class QBarSet;
class QChart;
class QBarCategoryAxis;
class QCategoryAxis;
class QChartView;

namespace valdorinka {

class PayoutLinesModel;
class PayoutTable;

// What the payouts window shows: the schedule of its longest choice of
// months and the holdings maturing soon.
struct Payouts {
    PayoutSchedule schedule;
    std::vector<MaturingHolding> maturing;
};

class PayoutsDialog : public QDialog {
    Q_OBJECT

  public:
    // The months a choice of the window shows, the first the one it opens
    // with.
    static constexpr std::array<int, 3> kMonthChoices = {12, 24, 60};
    static constexpr int kLongestMonthChoice = *std::ranges::max_element(kMonthChoices);

    // The window over `payouts`, which it keeps. A click on a line puts
    // `grid`'s cursor on the topmost row of its holdings.
    PayoutsDialog(Payouts payouts, Grid& grid, QWidget* parent = nullptr);

    // Shows the first `months` months of the schedule (one of kMonthChoices).
    void ShowMonths(int months);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // The bar chart, its axes and the click on a bar; the caller takes it.
    QChart* BuildChart();
    void ShowChart();

    Grid& m_grid;
    Payouts m_payouts;
    // The lines shown, the matured one first: the month's name and its sums.
    std::vector<std::pair<QString, const ScheduleLine*>> m_lines;
    QComboBox* m_months = nullptr;
    QScrollArea* m_chartScroll = nullptr;
    QChartView* m_chartView = nullptr;
    QBarSet* m_bars = nullptr;
    QBarCategoryAxis* m_monthsAxis = nullptr;
    QCategoryAxis* m_amountAxis = nullptr;
    PayoutLinesModel* m_scheduleModel = nullptr;
    PayoutTable* m_table = nullptr;
    PayoutTable* m_maturingList = nullptr;
    QPushButton* m_close = nullptr;
};

// What the payouts window shows from the month of `today`. A cell that can't
// be read throws ConversionError.
[[nodiscard]] Payouts ComputePayouts(const Grid& grid, DayNumber today);

}  // namespace valdorinka
