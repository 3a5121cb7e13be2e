// Benchmarks of the register engine. BM_SortBaselinePreparsed is the floor of
// the sort: the same 498 501 exchange tests and swaps over 999 doubles that
// were parsed beforehand, with nothing else.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

#include "register/CellFormat.h"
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
        const char* stems[] = {"Magyar Állampapír", "Bónusz", "Prémium kötvény", "Éves betét",
                               "Őszi akció", "zöld kötvény", "Treasury", "Ügyfél betét"};
        for (int row = 0; row < RowCount; ++row) {
            const std::string name =
                std::string(stems[random() % std::size(stems)]) + " " + std::to_string(random() % 400);
            g.SetCell(ColName, row, name.substr(0, 30));
            g.SetCell(ColFaceValue, row, FormatMoney(10'000 + random() % 50'000'000));
            g.SetCell(ColInterest, row, FormatInterest(random() % 1500));
            g.SetCell(ColMonths, row, FormatMonths(random() % 121));
            g.SetCell(ColStart, row, FormatDate(EncodeDate(2015 + static_cast<int>(random() % 12),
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
        Rendez(grid, column, 15, kYear);
        benchmark::DoNotOptimize(grid.Cell(ColName, 0).data());
    }
}
BENCHMARK(BM_SortFullRegister)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

void BM_SortBaselinePreparsed(benchmark::State& state) {
    std::array<double, RowCount> parsed{};
    for (int row = 0; row < RowCount; ++row) {
        parsed[row] = ReadFloat(RemoveNbsp(VariedRegister().Cell(ColFaceValue, row)));
    }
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
BENCHMARK(BM_SortBaselinePreparsed)->Unit(benchmark::kMicrosecond);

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
