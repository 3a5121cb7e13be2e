// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include "RegisterFixtures.h"
#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Recalculation.h"

namespace valdorinka {
namespace {

using testing::ConversionErrorOf;
using testing::CountingGrid;
using testing::Holding;
using testing::PutHolding;

// Exercises the register's recalculation from the bottom up: first the date and rounding
// arithmetic on plain numbers, then the check for half-filled rows, then the pass over a whole
// grid, and last the command that joins check and pass. The grid tests put texts into cells, run
// one step and compare the resulting texts, so parsing and formatting are covered along with the
// sums. The failure tests also pin down how far a run gets before a conversion error ends it.
constexpr int kYear = 2025;

// The day is kept where the target month has it and cut to the month's last day otherwise. 255 is
// the largest count an 8-bit month field holds: 21 years and 3 months after 2024.12.31 is
// 2046.03.31.
TEST(AddMonths, ClampsToTheLastDayOfTheMonth) {
    const struct {
        const char* start;
        unsigned months;
        const char* maturity;
    } cases[] = {
        {"2024.01.31", 1, "2024.02.29"},   {"2023.01.31", 1, "2023.02.28"},
        {"2024.08.31", 1, "2024.09.30"},   {"2024.02.29", 12, "2025.02.28"},
        {"2024.11.15", 3, "2025.02.15"},   {"2024.05.17", 0, "2024.05.17"},
        {"2024.12.31", 255, "2046.03.31"}, {"9998.12.31", 12, "9999.12.31"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate(AddMonths(ParseDate(c.start, kYear), c.months)), c.maturity)
            << c.start << " + " << c.months;
    }
    // One month past December 9999 would need the year 10000, which the date encoding rejects. The
    // error has to come out as an exception and not as a wrapped date.
    EXPECT_EQ(ConversionErrorOf([] { AddMonths(ParseDate("9999.12.01", kYear), 1); }),
              "Invalid argument to date encode");
}

// The yield is face * interest * months * (100 - tax) / 12,000,000, with the interest in
// hundredths of a percent. The first case gives 100000 * 525 * 12 * 85 / 12,000,000 = 4462.5,
// which goes to the even 4462, while 127.5 goes up to 128. Rounding halves away from zero would
// fail the first, third and sixth cases; plain truncation would fail the second.
TEST(ComputeYield, RoundsHalvesToEven) {
    const struct {
        std::int32_t face;
        std::uint16_t interest;
        std::uint8_t months;
        std::uint8_t tax;
        std::int64_t yield;
    } cases[] = {
        {100000, 525, 12, 15, 4462},  // 4462.5
        {180000, 100, 1, 15, 128},    // 127.5
        {300000, 100, 1, 15, 212},    // 212.5
        {100000, 525, 12, 0, 5250},
        {100000, 525, 12, 16, 4410},
        {-100000, 525, 12, 15, -4462},  // -4462.5
        {100000, 525, 0, 15, 0},
        {100000, 0, 12, 15, 0},
        // Tax above 100 (a value read from the settings file) gives a negative yield.
        {100000, 1200, 12, 200, -12000},
        // The largest numerator: 65535 * (2^31 - 1) * 255 * 155 / 12e6.
        {INT32_MAX, 65535, 255, 255, -463547028780},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeYield(c.face, c.interest, c.months, c.tax), c.yield)
            << c.face << " " << c.interest << " " << int{c.months} << " " << int{c.tax};
    }
}

// The quotient rounded to a 64-bit significand and then to a double is what an
// x87 extended division followed by a store to double gives: where long double
// is that format, it is the reference for any numerator.
TEST(ComputeYield, MatchesExtendedPrecisionDivisionBitForBit) {
#if LDBL_MANT_DIG != 64
    GTEST_SKIP() << "long double is not the 64-bit-significand format here";
#else
    // A fixed seed makes the engine repeat its sequence, so a failing numerator turns up again on
    // the next run with the same standard library.
    std::mt19937_64 random(20261222);
    std::uniform_int_distribution<std::int64_t> anyNumerator(-(std::int64_t{1} << 62),
                                                             std::int64_t{1} << 62);
    // Divided by 1000 below, this gives offsets of -2000 to 2000. Integer division sends -999 to
    // 999 to zero, so about one odd round in 2000 lands on an exact half.
    std::uniform_int_distribution<std::int64_t> nearHalf(-2'000'000, 2'000'000);
    for (int k = 0; k < 200000; ++k) {
        // Mix uniform numerators with ones a few units from an exact half.
        std::int64_t n = anyNumerator(random);
        if (k % 2 == 1) {
            // Near misses matter because the step to double can turn them into ties. A quotient
            // around 3.8e11 has doubles 2^-14 (about 6e-5) apart, while one unit of the numerator
            // moves it by only about 8e-8. A numerator a few units off a half therefore becomes
            // exactly a half and then rounds to even, which exact integer rounding would not do.
            n = (n / 12'000'000) * 12'000'000 + 6'000'000 + nearHalf(random) / 1000;
        }
        const long double extended = static_cast<long double>(n) / 12'000'000.0L;
        const double q = static_cast<double>(extended);
        // nearbyint follows the current rounding mode, by default to nearest with halves to even,
        // so the test relies on nothing having changed that mode.
        const auto expected = static_cast<std::int64_t>(std::nearbyint(q));
        ASSERT_EQ(RoundYieldQuotient(n), expected) << "numerator " << n;
    }
#endif
}

// Rows 0 and 7 are both incomplete, and only row 0 may be reported. The message counts rows from
// 1, while the cursor and the top row count from 0.
TEST(CheckRowsComplete, ReportsOnlyTheFirstIncompleteRow) {
    RegisterGrid grid;
    grid.SetCursor({3, 40});
    grid.SetCell(ColMonths, 0, "12");
    grid.SetCell(ColName, 7, "Half");
    const Outcome<RowsCheck> check = CheckRowsComplete(grid);
    EXPECT_EQ(check, RowsCheck::Refused);
    EXPECT_EQ(check.refusal, "Hiba a(z) 1. sorban!");
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 0}));
    EXPECT_EQ(grid.TopRow(), 0);

    RegisterGrid last;
    // 998 is the last row index, so the scan must reach the very end, and the refusal must scroll
    // the row into view.
    last.SetCell(ColStart, 998, " ");  // blanks are not empty
    const Outcome<RowsCheck> lastCheck = CheckRowsComplete(last);
    EXPECT_EQ(lastCheck, RowsCheck::Refused);
    EXPECT_EQ(lastCheck.refusal, "Hiba a(z) 999. sorban!");
    EXPECT_EQ(last.Cursor(), (CellPos{ColName, 998}));
    EXPECT_EQ(last.TopRow(), 998);
}

// The cursor and top row start at values that a refusal would overwrite, so an unwanted move shows
// up.
TEST(CheckRowsComplete, PassesCompleteAndEmptyRowsWithoutTouchingAnything) {
    RegisterGrid grid;
    grid.SetCursor({4, 17});
    grid.SetTopRow(9);
    PutHolding(grid, 3, {"A", "1", "1,00", "1", "2024.01.01"});
    grid.SetCell(ColYield, 5, "12");  // computed cells alone leave a row empty
    const Outcome<RowsCheck> check = CheckRowsComplete(grid);
    EXPECT_EQ(check, RowsCheck::Complete);
    EXPECT_EQ(check.refusal, "");
    EXPECT_EQ(grid.Cursor(), (CellPos{4, 17}));
    EXPECT_EQ(grid.TopRow(), 9);
}

// Rows 1, 3 and 5 are empty, so the pass must skip gaps and not stop at the first one. In row 0
// the net yield of 4462.5 rounds to 4462 and the payout adds it to the face value: 100000 + 4462 =
// 104462. A negative face value mirrors this, and a term of 0 months matures on its start date
// with no yield.
TEST(Recalculate, FillsTheComputedColumnsOfDatedRows) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"Kötvény", "100" NB "000", "5,25", "12", "2024.01.31"});
    PutHolding(grid, 2, {"Zero term", "50" NB "000", "3,00", "0", "2024.02.29"});
    PutHolding(grid, 4, {"Negative", "-100" NB "000", "5,25", "12", "2024.03.01"});
    grid.SetCell(ColYield, 6, "stale");  // no start date: left alone
    Recalculate(grid, 15, kYear);

    EXPECT_EQ(grid.Cells().Row(0)[5], "2025.01.31");
    EXPECT_EQ(grid.Cells().Row(0)[6], "4" NB "462");
    EXPECT_EQ(grid.Cells().Row(0)[7], "104" NB "462");
    EXPECT_EQ(grid.Cell(ColMaturity, 2), "2024.02.29");
    EXPECT_EQ(grid.Cell(ColYield, 2), "0");
    EXPECT_EQ(grid.Cell(ColPayout, 2), "50" NB "000");
    EXPECT_EQ(grid.Cell(ColYield, 4), "-4" NB "462");
    EXPECT_EQ(grid.Cell(ColPayout, 4), "-104" NB "462");
    EXPECT_EQ(grid.Cell(ColYield, 6), "stale");
    EXPECT_EQ(grid.Cell(ColMaturity, 1), "");
}

// At 100 % for a year without tax the yield equals the face value, 2147483647. The payout is twice
// that, 4294967294, which a signed 32-bit sum would wrap to -2.
TEST(Recalculate, ShowsAPayoutBeyondThirtyTwoBitsInFull) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"Big", "2" NB "147" NB "483" NB "647", "100,00", "12", "2024.01.01"});
    Recalculate(grid, 0, kYear);
    EXPECT_EQ(grid.Cell(ColYield, 0), "2" NB "147" NB "483" NB "647");
    EXPECT_EQ(grid.Cell(ColPayout, 0), "4" NB "294" NB "967" NB "294");
}

// The cases fix the order of steps within a row: months and start date are converted and the
// maturity is written before face value and interest are read. A bad face value therefore leaves a
// new maturity beside the old yield. Swapping these steps would change what the user sees after an
// error.
TEST(Recalculate, StopsAtTheFailingStepKeepingWhatWasWritten) {
    const struct {
        const char* what;
        Holding bad;
        const char* message;
        bool maturityWritten;
    } cases[] = {
        {"months",
         {"B", "1" NB "000", "1,00", "12a", "2024.01.01"},
         "'12a' is not a valid integer value",
         false},
        {"start",
         {"B", "1" NB "000", "1,00", "1", "2024.02.30"},
         "'2024.02.30' is not a valid date",
         false},
        {"beyond 9999",
         {"B", "1" NB "000", "1,00", "1", "9999.12.01"},
         "Invalid argument to date encode",
         false},
        {"face value",
         {"B", "1 000", "1,00", "1", "2024.01.01"},
         "'1 000' is not a valid integer value",
         true},
        {"interest",
         {"B", "1" NB "000", "x", "1", "2024.01.01"},
         "'x' is not a valid integer value",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterGrid grid;
        PutHolding(grid, 0, {"A", "12" NB "000", "10,00", "12", "2024.01.01"});
        PutHolding(grid, 1, c.bad);
        PutHolding(grid, 2, {"C", "12" NB "000", "10,00", "12", "2024.01.01"});
        // Marking the computed cells beforehand tells a cell that was never written from one that
        // was cleared.
        for (int row = 0; row < 3; ++row) {
            grid.SetCell(ColMaturity, row, "old");
            grid.SetCell(ColYield, row, "old");
            grid.SetCell(ColPayout, row, "old");
        }
        EXPECT_EQ(ConversionErrorOf([&] { Recalculate(grid, 0, kYear); }), c.message);
        // Row 0 was finished before the error and is not rolled back: 12000 at 10 % for 12 months,
        // untaxed, is 1200.
        EXPECT_EQ(grid.Cell(ColYield, 0), "1" NB "200");
        EXPECT_EQ(grid.Cell(ColMaturity, 1), c.maturityWritten ? "2024.02.01" : "old");
        EXPECT_EQ(grid.Cell(ColYield, 1), "old");
        // Row 2 is valid, but the error in row 1 ends the whole pass before reaching it.
        EXPECT_EQ(grid.Cell(ColMaturity, 2), "old");
    }
}

// A view refreshes once per bulk change, so every Begin must meet its End,
// also when a conversion error ends the recalculation half way.
TEST(Recalculate, BracketsItsWritesAsOneChangeEvenWhenItFails) {
    CountingGrid grid;
    PutHolding(grid, 0, {"A", "12" NB "000", "10,00", "12", "2024.01.01"});
    PutHolding(grid, 1, {"B", "12" NB "000", "10,00", "x", "2024.01.01"});
    EXPECT_EQ(ConversionErrorOf([&] { Recalculate(grid, 0, kYear); }),
              "'x' is not a valid integer value");
    EXPECT_EQ(grid.open, 0);
    // Row 0 alone has three computed cells written, yet the grid counts a single change.
    EXPECT_EQ(grid.changes, 1);
}

// The month count is cut to 8 bits and not refused: 300 - 256 = 44, so the maturity is 3 years and
// 8 months after the start. The yield uses the same 44 months: 12000 * 10 % * 44 / 12 = 4400.
TEST(Recalculate, CountsUnvalidatedMonthsAndInterestByTheirLowBits) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"A", "12" NB "000", "10,00", "300", "2024.01.01"});  // 44 months
    Recalculate(grid, 0, kYear);
    EXPECT_EQ(grid.Cell(ColMaturity, 0), "2027.09.01");
    EXPECT_EQ(grid.Cell(ColYield, 0), "4" NB "400");
}

TEST(Recalculation, CommandChecksFirstAndRecalculatesOnlyWhenComplete) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"A", "12" NB "000", "10,00", "12", "2024.01.01"});
    grid.SetCell(ColName, 1, "half");
    const Outcome<RowsCheck> refused = jraszmols1Click(grid, 0, kYear);
    EXPECT_EQ(refused, RowsCheck::Refused);
    EXPECT_EQ(refused.refusal, "Hiba a(z) 2. sorban!");
    // Row 0 is complete and could have been computed; its empty yield shows that the check of all
    // rows comes before any writing.
    EXPECT_EQ(grid.Cell(ColYield, 0), "");

    grid.SetCell(ColName, 1, "");
    // The refusal moved the cursor to the faulty row, so it is set anew here to show that a
    // successful run leaves it in place.
    grid.SetCursor({3, 5});
    const Outcome<RowsCheck> complete = jraszmols1Click(grid, 0, kYear);
    EXPECT_EQ(complete, RowsCheck::Complete);
    EXPECT_EQ(complete.refusal, "");
    EXPECT_EQ(grid.Cell(ColYield, 0), "1" NB "200");
    EXPECT_EQ(grid.Cursor(), (CellPos{3, 5}));
}

}  // namespace
}  // namespace valdorinka
