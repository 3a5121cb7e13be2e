// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "RegisterFixtures.h"
#include "register/CellFormat.h"
#include "register/Int128.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/Valuation.h"

namespace valdorinka {
namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;
using testing::ConversionErrorOf;
using testing::PutHolding;

std::string DateText(year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02u.%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

DayNumber DayOf(year_month_day date) {
    return ParseDate(DateText(date), 2025);
}

// A row with its computed cells written as given, so that a term and a yield
// need no recalculation to be what a case wants.
void PutValued(Grid& grid, int row, std::string face, year_month_day start, year_month_day maturity,
               std::string yield) {
    grid.SetCell(ColName, row, "Tétel");
    grid.SetCell(ColFaceValue, row, std::move(face));
    grid.SetCell(ColInterest, row, "1,00");
    grid.SetCell(ColMonths, row, "1");
    grid.SetCell(ColStart, row, DateText(start));
    grid.SetCell(ColMaturity, row, DateText(maturity));
    grid.SetCell(ColYield, row, std::move(yield));
}

// The whole number nearest to y * k / n (n > 0), halves to even: of the two
// neighbours of the quotient, the one nearer, the even one when both are
// equally near.
std::int64_t ModelShare(std::int64_t y, std::int64_t k, std::int64_t n) {
    const Int128 product = Int128{y} * k;
    Int128 low = product / n;
    if (product % n != 0 && product < 0) {
        --low;  // the floor
    }
    const Int128 toLow = product - low * n;         // 0 <= toLow < n
    const Int128 toHigh = (low + 1) * n - product;  // 0 < toHigh <= n
    if (toLow < toHigh || (toLow == toHigh && low % 2 == 0)) {
        return static_cast<std::int64_t>(low);
    }
    return static_cast<std::int64_t>(low + 1);
}

std::int64_t ModelAccrued(std::int64_t yield, year_month_day start, year_month_day maturity,
                          year_month_day day) {
    const std::int64_t term = (sys_days(maturity) - sys_days(start)).count();
    if (term == 0) {
        return 0;
    }
    std::int64_t elapsed = (sys_days(day) - sys_days(start)).count();
    elapsed = elapsed < 0 ? 0 : (elapsed > term ? term : elapsed);
    return ModelShare(yield, elapsed, term);
}

// The edges of a term, where an off-by-one shows: before the start, the start,
// the day after, the day before maturity, maturity, after. Terms over a leap
// day, of 0 days, a negative yield and yields that land on halves.
TEST(AccruedYield, IsTheYieldSpreadOverTheDaysOfTheTerm) {
    using namespace std::chrono;
    struct Case {
        const char* yield;
        year_month_day start;
        year_month_day maturity;
        year_month_day day;
        std::int64_t expected;
    };
    const year_month_day s = 2024y / February / 1d;
    const year_month_day m = 2024y / March / 1d;  // 29 days, over the leap day
    const Case cases[] = {
        {"2" NB "900", s, m, 2024y / January / 31d, 0},
        {"2" NB "900", s, m, s, 0},
        {"2" NB "900", s, m, 2024y / February / 2d, 100},
        {"2" NB "900", s, m, 2024y / February / 29d, 2800},
        {"2" NB "900", s, m, m, 2900},
        {"2" NB "900", s, m, 2031y / March / 1d, 2900},
        {"-2" NB "900", s, m, 2024y / February / 29d, -2800},
        // 1 * 1/2 and 3 * 1/2 over a term of 2 days: to the even neighbour.
        {"1", 2023y / June / 1d, 2023y / June / 3d, 2023y / June / 2d, 0},
        {"3", 2023y / June / 1d, 2023y / June / 3d, 2023y / June / 2d, 2},
        {"-3", 2023y / June / 1d, 2023y / June / 3d, 2023y / June / 2d, -2},
        {"-1", 2023y / June / 1d, 2023y / June / 3d, 2023y / June / 2d, 0},
        // A term of 0 days earns nothing, on its day or after.
        {"500", s, s, s, 0},
        {"500", s, s, m, 0},
    };
    for (const Case& c : cases) {
        RegisterGrid grid;
        PutValued(grid, 4, "100" NB "000", c.start, c.maturity, c.yield);
        EXPECT_EQ(AccruedYield(grid, 4, DayOf(c.day)), c.expected)
            << c.yield << " on " << DateText(c.day);
    }
}

// Random registers against the model, on every edge of each holding's term and
// on random days, with face values and yields of both signs.
TEST(ValueHoldings, MatchesTheModelOnRandomRegisters) {
    std::mt19937_64 random(20270103);
    const auto between = [&random](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    for (int round = 0; round < 40; ++round) {
        RegisterGrid grid;
        struct Row {
            int row;
            std::int64_t face;
            std::int64_t yield;
            year_month_day start;
            year_month_day maturity;
        };
        std::vector<Row> rows;
        for (int row = 0; row < 30; ++row) {
            if (between(0, 3) == 0) {
                continue;  // a gap
            }
            const sys_days start{std::chrono::days{between(-3000, 20000)}};
            const sys_days maturity =
                start + std::chrono::days{between(0, 9) == 0 ? 0 : between(1, 3700)};
            const Row r{row, between(-2'000'000'000, 2'000'000'000),
                        between(-50'000'000'000, 50'000'000'000), year_month_day(start),
                        year_month_day(maturity)};
            PutValued(grid, row, FormatMoney(r.face), r.start, r.maturity, FormatMoney(r.yield));
            rows.push_back(r);
        }
        std::vector<sys_days> days;
        for (const Row& r : rows) {
            for (const int offset : {-1, 0, 1}) {
                days.push_back(sys_days(r.start) + std::chrono::days{offset});
                days.push_back(sys_days(r.maturity) + std::chrono::days{offset});
            }
        }
        days.push_back(sys_days{std::chrono::days{between(-3000, 24000)}});
        for (const sys_days day : days) {
            const Valuation valuation = ValueHoldings(grid, DayOf(year_month_day(day)));
            ASSERT_EQ(valuation.holdings.size(), rows.size());
            HoldingValue total;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const Row& r = rows[i];
                const std::int64_t accrued =
                    ModelAccrued(r.yield, r.start, r.maturity, year_month_day(day));
                const HoldingValue expected{r.row, r.face, accrued, r.face + accrued};
                ASSERT_EQ(valuation.holdings[i], expected) << "row " << r.row;
                total.faceValue += r.face;
                total.accrued += accrued;
                total.value += r.face + accrued;
            }
            EXPECT_EQ(valuation.total, total);
        }
    }
}

TEST(ValueHoldings, CountsOnlyNamedRowsAndStopsAtACellItCannotRead) {
    RegisterGrid grid;
    PutHolding(grid, 2, {"A", "100" NB "000", "3,65", "12", "2025.01.01"});
    Recalculate(grid, 0, 2025);          // 3 650 Ft over 365 days
    grid.SetCell(ColFaceValue, 5, "7");  // no name: not a holding
    const Valuation valuation = ValueHoldings(grid, ParseDate("2025.01.11", 2025));
    ASSERT_EQ(valuation.holdings.size(), 1u);
    EXPECT_EQ(valuation.holdings[0], (HoldingValue{2, 100000, 100, 100100}));
    EXPECT_EQ(valuation.total, (HoldingValue{0, 100000, 100, 100100}));

    grid.SetCell(ColYield, 2, "sok");
    EXPECT_NE(ConversionErrorOf([&] { (void)ValueHoldings(grid, 0); }), "(no error)");
}

// Register rate 15 %; two holdings of their own rate, one of them at the
// register's rate written out: a line per year and rate, by year then rate.
TEST(TaxYears, GroupsByTheYearOfMaturityAndTheRate) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"A", "1" NB "000" NB "000", "6,00", "12", "2024.03.01"});  // 2025
    PutHolding(grid, 1, {"B", "200" NB "000", "6,00", "6", "2025.01.15"});          // 2025
    PutHolding(grid, 2, {"C", "1" NB "000" NB "000", "3,00", "12", "2025.06.01"});  // 2026
    PutHolding(grid, 3, {"D", "500" NB "000", "4,00", "6", "2025.02.01"});          // 2025
    grid.SetCell(ColTax, 3, "0,00");
    PutHolding(grid, 4, {"E", "-100" NB "000", "12,00", "12", "2023.11.30"});  // 2024
    grid.SetCell(ColTax, 4, "15,00");
    Recalculate(grid, 15, 2025);

    const std::vector<TaxYearLine> expected = {
        {.year = 2024,
         .taxHundredths = 1500,
         .count = 1,
         .gross = -12000,
         .tax = -1800,
         .net = -10200},
        {.year = 2025, .taxHundredths = 0, .count = 1, .gross = 10000, .tax = 0, .net = 10000},
        // 60 000 + 6 000 gross, 51 000 + 5 100 net.
        {.year = 2025,
         .taxHundredths = 1500,
         .count = 2,
         .gross = 66000,
         .tax = 9900,
         .net = 56100},
        {.year = 2026,
         .taxHundredths = 1500,
         .count = 1,
         .gross = 30000,
         .tax = 4500,
         .net = 25500},
    };
    EXPECT_EQ(TaxYears(grid, 15, 2025), expected);
    // At a register rate of 0 % the holdings without a rate of their own join
    // D; their net yields are still the cells' (written at 15 %).
    const std::vector<TaxYearLine> atZero = TaxYears(grid, 0, 2025);
    ASSERT_EQ(atZero.size(), 3u);
    EXPECT_EQ(atZero[1], (TaxYearLine{.year = 2025,
                                      .taxHundredths = 0,
                                      .count = 3,
                                      .gross = 76000,
                                      .tax = 9900,
                                      .net = 66100}));
    EXPECT_EQ(atZero[2].taxHundredths, 0);
}

TEST(TaxYears, RefusesACellItCannotRead) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"A", "1" NB "000", "6,00", "12", "2024.03.01"});
    Recalculate(grid, 15, 2025);
    grid.SetCell(ColTax, 0, "sok");
    EXPECT_NE(ConversionErrorOf([&] { (void)TaxYears(grid, 15, 2025); }), "(no error)");
    EXPECT_TRUE(TaxYears(RegisterGrid(), 15, 2025).empty());
}

// Random registers with and without their own rates against a model that
// groups them in a map of its own.
TEST(TaxYears, MatchesTheModelOnRandomRegisters) {
    std::mt19937_64 random(7);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const char* const rates[] = {"", "", "0,00", "15,00", "28,50"};
    for (int round = 0; round < 20; ++round) {
        RegisterGrid grid;
        std::map<std::pair<int, int>, TaxYearLine> model;
        const int registerRate = between(0, 50);
        for (int row = 0; row < 60; row += between(1, 3)) {
            char start[16];
            std::snprintf(start, sizeof start, "%04d.%02d.%02d", between(2020, 2030),
                          between(1, 12), between(1, 28));
            const int months = between(0, 36);
            const int face = between(-1'000'000, 50'000'000);
            const int interest = between(0, 1500);
            PutHolding(
                grid, row,
                {"T", FormatMoney(face), FormatInterest(static_cast<std::uint32_t>(interest)),
                 std::to_string(months), start});
            const char* rate = rates[between(0, 4)];
            grid.SetCell(ColTax, row, rate);
            Recalculate(grid, static_cast<std::uint8_t>(registerRate), 2025);
            const auto maturity = ToYmd(ParseDate(grid.Cell(ColMaturity, row), 2025));
            const int hundredths =
                *rate == '\0' ? registerRate * 100 : std::stoi(rate) * 100 + (rate[3] - '0') * 10;
            const std::int64_t gross = ComputeYield(face, static_cast<std::uint16_t>(interest),
                                                    static_cast<std::uint8_t>(months), 0);
            const std::int64_t net = ParseMoney64(grid.Cell(ColYield, row));
            TaxYearLine& line = model[{static_cast<int>(maturity.year()), hundredths}];
            line.year = static_cast<int>(maturity.year());
            line.taxHundredths = static_cast<std::uint16_t>(hundredths);
            ++line.count;
            line.gross += gross;
            line.net += net;
            line.tax = line.gross - line.net;
        }
        std::vector<TaxYearLine> expected;
        for (const auto& entry : model) {
            expected.push_back(entry.second);
        }
        EXPECT_EQ(TaxYears(grid, static_cast<std::uint8_t>(registerRate), 2025), expected);
    }
}

// Lines of two sources (the grid's and some from elsewhere), out of order,
// one year and rate in both: added together, each year's line the sums over
// its rates, its rates under it in rate order; --year's filter.
TEST(TaxYearReport, SumsEachYearAndListsItsRatesUnderIt) {
    const std::vector<TaxYearLine> lines = {
        {.year = 2026, .taxHundredths = 2800, .count = 1, .gross = 1000, .tax = 280, .net = 720},
        {.year = 2025, .taxHundredths = 1500, .count = 2, .gross = 2000, .tax = 300, .net = 1700},
        {.year = 2026, .taxHundredths = 0, .count = 1, .gross = -50, .tax = 0, .net = -50},
        {.year = 2026, .taxHundredths = 2800, .count = 3, .gross = 500, .tax = 140, .net = 360},
    };
    const auto line = [](int year, std::uint16_t rate, std::uint32_t count, std::int64_t gross,
                         std::int64_t tax, std::int64_t net, bool byRate) {
        return TaxYearReportLine{.sums = {.year = year,
                                          .taxHundredths = rate,
                                          .count = count,
                                          .gross = gross,
                                          .tax = tax,
                                          .net = net},
                                 .rate = byRate};
    };
    const TaxYearReportLine year2025 = line(2025, 0, 2, 2000, 300, 1700, false);
    const TaxYearReportLine rate2025 = line(2025, 1500, 2, 2000, 300, 1700, true);
    const TaxYearReportLine year2026 = line(2026, 0, 5, 1450, 420, 1030, false);
    const TaxYearReportLine rate2026Free = line(2026, 0, 1, -50, 0, -50, true);
    const TaxYearReportLine rate2026 = line(2026, 2800, 4, 1500, 420, 1080, true);

    struct Case {
        bool withRates;
        std::optional<int> year;
        std::vector<TaxYearReportLine> expected;
    };
    const Case cases[] = {
        {false, std::nullopt, {year2025, year2026}},
        {true, std::nullopt, {year2025, rate2025, year2026, rate2026Free, rate2026}},
        {true, 2026, {year2026, rate2026Free, rate2026}},
        {false, 2025, {year2025}},
        {true, 2024, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaxYearReport(lines, c.withRates, c.year), c.expected)
            << c.withRates << " " << c.year.value_or(0);
    }
    EXPECT_TRUE(TaxYearReport({}, true).empty());
}

TEST(TaxYearReport, LabelsAYearAndARateAsTheCellsShowTheRate) {
    const std::pair<TaxYearReportLine, const char*> cases[] = {
        {{.sums = {.year = 2026, .taxHundredths = 1500}}, "2026"},
        {{.sums = {.year = 2026, .taxHundredths = 1500}, .rate = true}, "2026 (15,00 %)"},
        {{.sums = {.year = 987, .taxHundredths = 0}, .rate = true}, "987 (0,00 %)"},
        {{.sums = {.year = 2024, .taxHundredths = 2850}, .rate = true}, "2024 (28,50 %)"},
    };
    for (const auto& [line, label] : cases) {
        EXPECT_EQ(TaxYearLabel(line), label);
    }
}

}  // namespace
}  // namespace valdorinka
