// SPDX-License-Identifier: GPL-3.0-or-later
// The time from a click to the payouts window on screen, over 999 holdings:
//   valdorinka_payouts_bench [rounds]
// Two registers: one whose maturities spread over six years from a year
// before today (some matured, a few dozen within 30 days), and one whose
// every holding has matured, so that the maturing list has 999 lines.
//
// For each: opening the window (reading the register, building the window,
// showing it and a synchronous repaint of it), its parts alone, and each
// change of the months choice (12, 24, 60, 12...) to the end of its repaint.
// Prints medians and maxima in milliseconds, and the first open alone: in the
// program the main window is on screen before, so the main window is shown
// here first, and the first open pays only for what the payouts window is the
// first to use (the chart's).

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "bench/OpenedWindow.h"
#include "bench/Timing.h"
#include "dialogs/PayoutsDialog.h"
#include "register/CellFormat.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "register/Schedule.h"

namespace {

using namespace valdorinka;

// 999 holdings starting between `firstStart` and `firstStart` + `spreadDays`,
// for 1 to `maxMonths` months, computed columns filled.
RegisterGrid Holdings(DayNumber firstStart, int spreadDays, unsigned maxMonths) {
    RegisterGrid grid;
    std::mt19937 random(999);
    const char* stems[] = {"Magyar Állampapír", "Bónusz",       "Prémium kötvény",
                           "Éves betét",        "Kincstárjegy", "Betét"};
    for (int row = 0; row < RowCount; ++row) {
        grid.SetCell(
            ColName, row,
            std::string(stems[random() % std::size(stems)]) + " " + std::to_string(random() % 400));
        grid.SetCell(ColFaceValue, row, FormatMoney(10'000 + random() % 50'000'000));
        grid.SetCell(ColInterest, row, FormatInterest(100 + random() % 1000));
        grid.SetCell(ColMonths, row, FormatMonths(1 + random() % maxMonths));
        grid.SetCell(ColStart, row,
                     FormatDate(firstStart + static_cast<DayNumber>(random() % spreadDays)));
    }
    Recalculate(grid, 15, 2026);
    return grid;
}

void Measure(const char* title, RegisterGrid& grid, DayNumber today, int rounds) {
    bench::Times reads;
    bench::Times builds;
    bench::Times opens;
    bench::Times changes;
    std::size_t maturing = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        maturing = ComputeMaturingSoon(grid, today).size();
        static_cast<void>(ComputeScheduleFrom(grid, today, PayoutsDialog::kLongestMonthChoice));
        reads.Add(bench::Milliseconds(timer));

        timer.restart();
        {
            PayoutsDialog dialog(ComputePayouts(grid, today), grid);
            builds.Add(bench::Milliseconds(timer));
            dialog.show();
            dialog.repaint();
            opens.Add(bench::Milliseconds(timer));
            QApplication::processEvents();

            auto* months = dialog.findChild<QComboBox*>(QStringLiteral("Months"));
            for (const int choice : {1, 2, 0, 2, 1, 0}) {
                timer.restart();
                months->setCurrentIndex(choice);
                dialog.repaint();
                changes.Add(bench::Milliseconds(timer));
                QApplication::processEvents();
            }
        }
        QApplication::processEvents();
    }
    std::printf(
        "%s (%zu maturing within 30 days): open to first paint median %.2f ms, max %.2f ms, "
        "the first open %.2f ms (reading the cells %.2f ms, building the window %.2f ms); a "
        "change of months median %.2f ms, max %.2f ms (%d opens, %zu changes)\n",
        title, maturing, opens.Median(), opens.Max(), opens.First(), reads.Median(),
        builds.Median(), changes.Median(), changes.Max(), rounds, changes.Count());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const DayNumber today = EncodeDate(2026, 12, 23);

    // The main window as it is by the time its menu is used.
    bench::OpenedWindow opened;
    opened.Window().repaint();
    QApplication::processEvents();

    RegisterGrid spread = Holdings(today - 730, 730, 60);
    Measure("spread over six years", spread, today, rounds);
    RegisterGrid matured = Holdings(today - 3000, 1000, 12);
    Measure("all matured", matured, today, rounds);
    return 0;
}
