// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the register engine. BM_SortBaselinePreparsed/<column> is the
// floor of BM_SortFullRegister/<column>: the same 498 501 exchange tests and
// swaps over 999 doubles that were parsed beforehand, with nothing else.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "register/CellFormat.h"
#include "register/Cp1250.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "register/Sorting.h"

namespace valdorinka {
namespace {

constexpr int kYear = 2026;

// A full register of 999 varied holdings: names with accents and repeats,
// face values from 10 000 to 50 million, rates, terms and start dates spread out.
const RegisterGrid& VariedRegister() {
    static const RegisterGrid grid = [] {
        RegisterGrid g;
        std::mt19937 random(1999);
        const char* stems[] = {"Magyar Állampapír", "Bónusz",      "Prémium kötvény",
                               "Éves betét",        "Őszi akció",  "zöld kötvény",
                               "Treasury",          "Ügyfél betét"};
        for (int row = 0; row < RowCount; ++row) {
            const std::string name = std::string(stems[random() % std::size(stems)]) + " " +
                                     std::to_string(random() % 400);
            g.SetCell(ColName, row, name.substr(0, 30));
            g.SetCell(ColFaceValue, row, FormatMoney(10'000 + random() % 50'000'000));
            g.SetCell(ColInterest, row, FormatInterest(random() % 1500));
            g.SetCell(ColMonths, row, FormatMonths(random() % 121));
            g.SetCell(ColStart, row,
                      FormatDate(EncodeDate(2015 + static_cast<int>(random() % 12),
                                            1 + random() % 12, 1 + random() % 28)));
        }
        Recalculate(g, 15, kYear);
        return g;
    }();
    return grid;
}

void BM_SortFullRegister(benchmark::State& state) {
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RegisterGrid grid = VariedRegister();
        state.ResumeTiming();
        static_cast<void>(Rendez(grid, column, 15, kYear));
        benchmark::DoNotOptimize(grid.Cell(ColName, 0).data());
    }
}
BENCHMARK(BM_SortFullRegister)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

// The keys of one column as doubles, in the direction of the test "exchange when
// value(b) > value(a)": number cells as read, text cells as minus their rank in
// the lower-cased code-page order (equal texts share a rank).
std::array<double, RowCount> PreparsedKeys(int column) {
    const RegisterGrid& grid = VariedRegister();
    std::array<double, RowCount> keys{};
    if (!IsTextColumn(column)) {
        for (int row = 0; row < RowCount; ++row) {
            keys[row] = ReadFloat(RemoveNbsp(grid.Cell(column, row)));
        }
        return keys;
    }
    std::vector<std::string> texts;
    for (int row = 0; row < RowCount; ++row) {
        texts.push_back(Cp1250SortKey(grid.Cell(column, row)));
    }
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row = 0; row < RowCount; ++row) {
        keys[row] = -static_cast<double>(
            std::lower_bound(sorted.begin(), sorted.end(), texts[row]) - sorted.begin());
    }
    return keys;
}

// The floor for BM_SortFullRegister with the same argument: the 498 501 tests
// and swaps of the exchange procedure over that column's keys, parsed beforehand.
void BM_SortBaselinePreparsed(benchmark::State& state) {
    const std::array<double, RowCount> parsed = PreparsedKeys(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::array<double, RowCount> values = parsed;
        state.ResumeTiming();
        for (int i = 0; i < LastRow; ++i) {
            for (int j = i + 1; j < RowCount; ++j) {
                if (values[j] > values[i]) {
                    std::swap(values[i], values[j]);
                }
            }
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SortBaselinePreparsed)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

void BM_Recalculate(benchmark::State& state) {
    RegisterGrid grid = VariedRegister();
    for (auto _ : state) {
        Recalculate(grid, 15, kYear);
        benchmark::DoNotOptimize(grid.Cell(ColPayout, LastRow).data());
    }
}
BENCHMARK(BM_Recalculate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace valdorinka

BENCHMARK_MAIN();
