// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Várható kifizetések": the payouts by month from the current one, as a bar
// chart above a table, and the holdings that matured or mature within 30
// days; or that list alone, in a small window of its own.

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

#include "register/Calendar.h"
#include "register/Grid.h"
#include "register/Schedule.h"

class QComboBox;
class QPushButton;
class QTableView;

class QBarSet;
class QChart;
class QCategoryAxis;
class QChartView;

namespace valdorinka {

class PayoutLinesModel;

class PayoutsDialog : public QDialog {
    Q_OBJECT

  public:
    enum class Content { Everything, MaturingOnly };

    // The months a choice of the window shows, the first the one it opens with.
    static constexpr int kMonthChoices[] = {12, 24, 60};

    // Reads the register at once: the schedule of the longest choice from
    // the month of `today` and the holdings maturing within 30 days of it. A
    // cell that can't be read throws ConversionError from here, before
    // anything is shown. A click on a line puts `grid`'s cursor on the
    // topmost row of its holdings.
    PayoutsDialog(Grid& grid, DayNumber today, Content content = Content::Everything,
                  QWidget* parent = nullptr);

    // Shows the first `months` months of the schedule (one of kMonthChoices).
    void ShowMonths(int months);
    bool HasMaturing() const { return !m_maturing.empty(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QTableView* BuildMaturingList();
    // The bar chart, its axes and the click on a bar; the caller takes it.
    QChart* BuildChart();
    void ShowChart();
    void SelectRow(int row);
    // A click on a line of `table`, or Enter on it, selects the line's row.
    void SelectOnClick(QTableView* table);

    Grid& m_grid;
    PayoutSchedule m_schedule;
    std::vector<MaturingHolding> m_maturing;
    // The lines shown, the matured one first: the month's name and its sums.
    std::vector<std::pair<QString, const ScheduleLine*>> m_lines;
    QComboBox* m_months = nullptr;
    QChartView* m_chartView = nullptr;
    QBarSet* m_bars = nullptr;
    QCategoryAxis* m_monthsAxis = nullptr;
    QCategoryAxis* m_amountAxis = nullptr;
    PayoutLinesModel* m_scheduleModel = nullptr;
    QTableView* m_table = nullptr;
    QTableView* m_maturingList = nullptr;
    QPushButton* m_close = nullptr;
};

// "Adatok" → "Várható kifizetések...": the completeness check (a refusal is
// shown through the grid's plain message and opens nothing), then the window,
// modal; a cell that can't be read throws ConversionError before it opens.
void Vrhatkifizetsek1Click(QWidget* parent, Grid& grid, DayNumber today);

// After a file has been opened: the holdings maturing within 30 days of
// `today`, in their small window, modal. Shows nothing and returns false
// when there are none, or when a cell can't be read (the user asked for no
// report; the payouts window reports it when opened).
bool ShowMaturingAfterOpen(QWidget* parent, Grid& grid, DayNumber today);

}  // namespace valdorinka
