// SPDX-License-Identifier: GPL-3.0-or-later
// The time from a sort command to the sorted register on screen, for the
// main window and for a bare Qt table that sorts itself. Built twice: with
// VALDORINKA_SORT_APP it sorts the main window through its menu items;
// without, a QTableWidget of 999 x 9 items sorted with sortItems.
//
// Both hold the same 999 varied holdings and are sorted by columns 1 to 8 in
// turn; each step is timed from the command to the end of a synchronous
// repaint of the window. Prints the median and the minimum in milliseconds,
// and the medians of the command alone and of the repaint alone.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTableWidget>
#include <cstdio>
#include <random>
#include <string>

#include "bench/Timing.h"
#include "register/CellFormat.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"

#ifdef VALDORINKA_SORT_APP
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/RegisterModel.h"
#endif

namespace {

using namespace valdorinka;

// 999 holdings with accents, repeats and spread-out keys, computed columns filled.
RegisterGrid VariedRegister() {
    RegisterGrid grid;
    std::mt19937 random(1999);
    const char* stems[] = {"Magyar Állampapír", "Bónusz",       "Prémium kötvény", "Éves betét",
                           "Őszi akció",        "zöld kötvény", "Treasury",        "Ügyfél betét"};
    for (int row = 0; row < RowCount; ++row) {
        grid.SetCell(
            ColName, row,
            std::string(stems[random() % std::size(stems)]) + " " + std::to_string(random() % 400));
        grid.SetCell(ColFaceValue, row, FormatMoney(10'000 + random() % 50'000'000));
        grid.SetCell(ColInterest, row, FormatInterest(random() % 1500));
        grid.SetCell(ColMonths, row, FormatMonths(random() % 121));
        grid.SetCell(ColStart, row,
                     FormatDate(EncodeDate(2015 + static_cast<int>(random() % 12),
                                           1 + random() % 12, 1 + random() % 28)));
    }
    Recalculate(grid, 15, 2026);
    return grid;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const RegisterGrid holdings = VariedRegister();
    constexpr int kRounds = 5;

#ifdef VALDORINKA_SORT_APP
    InitApplication(application);
    TForm1 window;
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            window.Model()->SetCellText(column, row, holdings.Cell(column, row));
        }
    }
    const char* items[] = {"Megnevezs1", "Nvrtk1", "Kamat1", "H1",
                           "Indul1",     "Lejr1",  "Hozam1", "Kifizets1"};
    auto sortBy = [&](int column) {
        window.findChild<QAction*>(QString::fromLatin1(items[column - 1]))->trigger();
    };
#else
    QMainWindow window;
    auto* table = new QTableWidget(RowCount, 9, &window);
    window.setCentralWidget(table);
    window.resize(812, 568);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            table->setItem(
                row, column,
                new QTableWidgetItem(QString::fromStdString(holdings.Cell(column, row))));
        }
    }
    auto sortBy = [&](int column) {
        table->sortItems(column, column == 1 || column == 5 || column == 6 ? Qt::AscendingOrder
                                                                           : Qt::DescendingOrder);
    };
#endif
    window.show();
    QApplication::processEvents();

    bench::Times commands;  // the command alone, before the repaint
    bench::Times repaints;  // the repaint alone
    bench::Times times;
    for (int round = 0; round < kRounds; ++round) {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            QElapsedTimer timer;
            timer.start();
            sortBy(column);
            const double sorted = bench::Milliseconds(timer);
            window.repaint();
            const double shown = bench::Milliseconds(timer);
            times.Add(shown);
            commands.Add(sorted);
            repaints.Add(shown - sorted);
            QApplication::processEvents();
        }
    }
    std::printf(
        "on screen: median %.2f ms, min %.2f ms; the command alone: median %.2f ms; the repaint "
        "alone: median %.2f ms (%zu sorts)\n",
        times.Median(), times.Min(), commands.Median(), repaints.Median(), times.Count());
    return 0;
}
