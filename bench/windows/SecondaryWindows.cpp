// SPDX-License-Identifier: GPL-3.0-or-later
// The time from the command of a secondary window to its first frame, over a
// register of 999 holdings with their details:
//   valdorinka_windows_bench [Google Benchmark's options]
// BM_OpenWindow/<window> computes what the window shows as its command does,
// builds the window over the main window, shows it and paints it at once
// (repaint, then the event loop's turn that follows); the window is destroyed
// outside the time. Each iteration is timed on its own: besides the mean, the
// counter slowest_ms is the slowest iteration of a run, and the statistic
// "max" over repetitions the slowest run; lines is the number of lines of the
// window's list. One 60 Hz frame is 16.7 ms.
//
// A window more is a row more in kWindows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/FullRegister.h"
#include "bench/OpenedWindow.h"
#include "dialogs/ArchiveDialog.h"
#include "dialogs/GuaranteeDialog.h"
#include "dialogs/RenewalDialog.h"
#include "dialogs/TaxYearDialog.h"
#include "dialogs/Utf8Text.h"
#include "dialogs/ValueDialog.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/Totals.h"
#include "register/Valuation.h"

namespace valdorinka {
namespace {

constexpr int kCurrentYear = 2026;
constexpr std::uint8_t kInterestTax = 15;
const DayNumber kToday = EncodeDate(2026, 12, 23);

// The register of the core's benchmarks with details: deposits, government
// securities, bonds and others at twelve banks of five owners, a third of
// them with a rate of their own, recalculated.
const RegisterGrid& DetailedRegister() {
    static const RegisterGrid grid = [] {
        RegisterGrid g = FullRegisterGrid();
        const char* kinds[] = {"Betét", "Betét", "Állampapír", "Kötvény", "Egyéb"};
        const char* owners[] = {"Kovács Anna", "Kovács Béla", "Nagy Éva", "Szabó Ödön",
                                "Tóth Ilona"};
        const char* rates[] = {"", "0,00", "", "15,00", "", "28,00"};
        for (int row = 0; row < RowCount; ++row) {
            g.SetCell(ColKind, row, kinds[row % std::size(kinds)]);
            g.SetCell(ColBank, row, "Bank " + std::to_string(1 + row % 12));
            g.SetCell(ColOwner, row, owners[(row / 12) % std::size(owners)]);
            g.SetCell(ColTax, row, rates[row % std::size(rates)]);
        }
        Recalculate(g, kInterestTax, kCurrentYear);
        return g;
    }();
    return grid;
}

// A secondary window as its command makes it over `grid`, content and all.
struct Window {
    const char* name;
    std::function<std::unique_ptr<QDialog>(const Grid& grid, QWidget* parent)> make;
};

const Window kWindows[] = {
    {"Value",
     [](const Grid& grid, QWidget* parent) -> std::unique_ptr<QDialog> {
         return std::make_unique<ValueDialog>(
             [&grid](DayNumber day) { return ValueHoldings(grid, day); },
             [&grid](int row) { return FromUtf8(grid.Cell(ColName, row)); }, kToday, kCurrentYear,
             parent);
     }},
    {"TaxYear",
     [](const Grid& grid, QWidget* parent) -> std::unique_ptr<QDialog> {
         return std::make_unique<TaxYearDialog>(
             [&grid] { return TaxYears(grid, kInterestTax, kCurrentYear); }, true, parent);
     }},
    {"Guarantee",
     [](const Grid& grid, QWidget* parent) -> std::unique_ptr<QDialog> {
         return std::make_unique<GuaranteeDialog>(DepositTotalsByBankAndOwner(grid),
                                                  EuroRate{.forintsPerEuro = 40250, .day = kToday},
                                                  kToday, kCurrentYear, parent);
     }},
    // A full archive: the 999 holdings, each with every column.
    {"Archive",
     [](const Grid& grid, QWidget* parent) -> std::unique_ptr<QDialog> {
         static const Archive archive = [&grid] {
             Archive full;
             for (int row = 0; row < RowCount; ++row) {
                 RowTexts texts;
                 for (int column = FirstDataColumn; column <= LastColumn; ++column) {
                     texts[static_cast<std::size_t>(column - 1)] = grid.Cell(column, row);
                 }
                 full.holdings.push_back(std::move(texts));
             }
             return full;
         }();
         return std::make_unique<ArchiveDialog>(
             archive, [](std::size_t) { return false; }, [] {}, kCurrentYear, parent);
     }},
    // The renewal of the last holding, its proposal made as the dialog makes it.
    {"Renewal",
     [](const Grid& grid, QWidget* parent) -> std::unique_ptr<QDialog> {
         return std::make_unique<RenewalDialog>(
             RenewalOfferFor(grid, LastRow, true),
             [&grid](RenewalBase base, const std::string& interest) {
                 return ProposeRenewal(grid, LastRow, base, interest, kCurrentYear);
             },
             parent);
     }},
};

void BM_OpenWindow(benchmark::State& state, const Window& window, QWidget* parent) {
    const RegisterGrid& grid = DetailedRegister();
    double slowest = 0;
    int lines = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<QDialog> dialog = window.make(grid, parent);
        dialog->show();
        dialog->repaint();
        QApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        slowest = std::max(slowest, seconds * 1e3);
        if (const auto* list = dialog->findChild<QTableWidget*>()) {
            lines = list->rowCount();
        } else if (const auto* view = dialog->findChild<QTableView*>()) {
            lines = view->model()->rowCount();
        }
        dialog.reset();
        QApplication::processEvents();
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["lines"] = lines;
}

}  // namespace
}  // namespace valdorinka

int main(int argc, char** argv) {
    // Google Benchmark takes its options first, the application the rest.
    benchmark::Initialize(&argc, argv);
    QApplication application(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // The main window as it is by the time its menu is used.
    valdorinka::bench::OpenedWindow opened;
    opened.Window().repaint();
    QApplication::processEvents();

    for (const valdorinka::Window& window : valdorinka::kWindows) {
        benchmark::RegisterBenchmark((std::string("BM_OpenWindow/") + window.name).c_str(),
                                     valdorinka::BM_OpenWindow, window, &opened.Window())
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("max", [](const std::vector<double>& values) {
                return *std::max_element(values.begin(), values.end());
            });
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
