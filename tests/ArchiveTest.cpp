// SPDX-License-Identifier: GPL-3.0-or-later
// The archive of matured holdings and the renewal of a holding: what moves
// out of the grid and back, where a renewal lands, and that a refusal leaves
// the grid and the archive as they were.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "RegisterFixtures.h"
#include "register/Archive.h"
#include "register/CellFormat.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"
#include "register/RowOperations.h"
#include "register/Valuation.h"

using namespace valdorinka;
using namespace valdorinka::testing;

namespace {

// Builds small registers in memory, runs the archive and renewal operations on them and compares
// both the grid and the archive afterwards. Most tests put in holdings and call Recalculate first,
// because the operations work from the computed maturity and payout cells. Today's date, where one
// is needed, is passed in as a fixed day. Refusals are checked by their message and by what stayed
// unchanged. The last test sums up the tax by year over the grid and the archive.
constexpr int kYear = 2027;

// Holdings named by one letter, each maturing on the start of `months` later.
void PutDated(Grid& grid, int row, const std::string& name, const std::string& start,
              const std::string& months = "12") {
    // With the default term of 12 months the interest is 5000, and after 15 % tax the payout is
    // 104250; the expected amounts below rest on this.
    PutHolding(grid, row, {name, "100" NB "000", "5,00", months, start});
}

// Joins the names in archive order, so one comparison checks both which holdings are there and
// their order. Columns count from 1 but the texts of a row from 0, hence the - 1.
std::string ArchivedNames(const Archive& archive) {
    std::string names;
    for (const RowTexts& texts : archive.holdings) {
        names += texts[ColName - 1];
    }
    return names;
}

// Catches only std::length_error; another exception leaves the helper and fails the test.
std::string LengthErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::length_error& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(ArchiveMatured, MovesWhatMaturedBeforeTodayAndClosesUpTheRows) {
    RegisterGrid grid;
    // Maturities: A 2026.12.31, B 2027.01.03 (today), C 2027.01.02, D 2028.01.01; row 4 is
    // empty, E below it matured long ago.
    PutDated(grid, 0, "A", "2025.12.31");
    PutDated(grid, 1, "B", "2026.01.03");
    PutDated(grid, 2, "C", "2026.01.02");
    PutDated(grid, 3, "D", "2027.01.01");
    PutDated(grid, 5, "E", "2020.01.01");
    // Fills in the maturities and payouts that the archiving reads and takes along.
    Recalculate(grid, 15, kYear);
    grid.SetCursor({ColName, 3});
    Archive archive;
    // A holding already archived shows that the new ones are added after it.
    archive.holdings.push_back(RowTexts{"old"});

    EXPECT_EQ(ArchiveMatured(grid, archive, EncodeDate(2027, 1, 3), kYear), 3);
    // The maturity day itself is not before today: B stays, as D and the gap.
    EXPECT_EQ(Names(grid, 6), "BD____");
    EXPECT_EQ(ArchivedNames(archive), "oldACE");
    // Every column goes along, the computed ones as the grid held them.
    EXPECT_EQ(archive.holdings[1][ColMaturity - 1], "2026.12.31");
    // Index 1 is A, behind "old": 100000 + 5000 interest - 750 tax.
    EXPECT_EQ(archive.holdings[1][ColPayout - 1], "104" NB "250");
    // The cursor keeps its place on the grid although D moved from row 3 up to row 1.
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 3}));
}

TEST(ArchiveMatured, RefusesWithNothingChanged) {
    RegisterGrid grid;
    PutDated(grid, 0, "A", "2020.01.01");
    PutDated(grid, 1, "B", "2020.01.01");
    Recalculate(grid, 15, kYear);
    const RegisterGrid before = grid;

    Archive full;
    // Leaves room for one holding while two have matured: neither may go in.
    full.holdings.resize(kMaxArchivedHoldings - 1, RowTexts{"x"});
    EXPECT_EQ(LengthErrorOf([&] { ArchiveMatured(grid, full, EncodeDate(2027, 1, 3), kYear); }),
              kArchiveFullMessage);
    EXPECT_EQ(full.holdings.size(), kMaxArchivedHoldings - 1);

    Archive archive;
    // A in row 0 can still be read and has matured, so this would catch an archiving that moves
    // rows before it has read all the dates.
    grid.SetCell(ColMaturity, 1, "2020.13.01");
    const RegisterGrid unreadable = grid;
    EXPECT_NE(
        ConversionErrorOf([&] { ArchiveMatured(grid, archive, EncodeDate(2027, 1, 3), kYear); }),
        "(no error)");
    EXPECT_TRUE(archive.Empty());
    EXPECT_EQ(grid.Cells(), unreadable.Cells());
    // With the cell put back, the comparison with `before` also covers the first refusal, after
    // which the grid was not compared.
    grid.SetCell(ColMaturity, 1, before.Cell(ColMaturity, 1));
    EXPECT_EQ(grid.Cells(), before.Cells());
}

TEST(RestoreArchived, PutsTheHoldingAfterTheLastRowWithText) {
    struct Case {
        std::vector<int> filled;
        int expectedRow;
    };
    // After the last row with text; where that is the last row, into the
    // first gap from the top.
    for (const Case& c : {Case{{}, 0}, Case{{0, 1, 3}, 4}, Case{{0, 1, 3, LastRow}, 2}}) {
        RegisterGrid grid;
        for (const int row : c.filled) {
            // A note alone makes a row count as filled; no name is needed.
            grid.SetCell(ColNote, row, "n");
        }
        grid.SetCursor({ColName, 1});
        Archive archive;
        archive.holdings = {RowTexts{"X", "1"}, RowTexts{"Y", "2"}, RowTexts{"Z", "3"}};
        // Takes the middle one of three, so that a wrong index or a changed order of the rest
        // would show.
        EXPECT_EQ(RestoreArchived(grid, archive, 1), c.expectedRow) << c.filled.size();
        EXPECT_EQ(grid.Cell(ColName, c.expectedRow), "Y");
        EXPECT_EQ(grid.Cell(ColFaceValue, c.expectedRow), "2");
        EXPECT_EQ(ArchivedNames(archive), "XZ");
    }
}

TEST(RestoreArchived, RefusesIntoAFullGrid) {
    RegisterGrid grid;
    for (int row = 0; row < RowCount; ++row) {
        grid.SetCell(ColNote, row, "n");
    }
    Archive archive;
    archive.holdings = {RowTexts{"X"}};
    EXPECT_EQ(LengthErrorOf([&] { RestoreArchived(grid, archive, 0); }), kRegisterFullMessage);
    // The holding must not leave the archive before it has a row to go to.
    EXPECT_EQ(archive.holdings.size(), 1U);
}

TEST(ProposeRenewal, StartsOnTheMaturityWithTheChosenFaceValueAndRate) {
    RegisterGrid grid;
    PutDated(grid, 0, "Betét", "2026.01.31", "1");
    grid.SetCell(ColKind, 0, "Betét");
    grid.SetCell(ColTax, 0, "15,00");
    grid.SetCell(ColNote, 0, "megjegyzés");
    Recalculate(grid, 15, kYear);
    // One month after January 31 is cut to the last day of February.
    ASSERT_EQ(grid.Cell(ColMaturity, 0), "2026.02.28");
    // A month's interest is about 416.67, of which about 354 is left after 15 % tax.
    ASSERT_EQ(grid.Cell(ColPayout, 0), "100" NB "354");

    const RenewalProposal withInterest =
        ProposeRenewal(grid, 0, RenewalBase::WithInterest, "6,5", kYear);
    EXPECT_EQ(withInterest.refusal, "");
    const RowTexts& texts = withInterest.texts;
    EXPECT_EQ(texts[ColName - 1], "Betét");
    EXPECT_EQ(texts[ColFaceValue - 1], "100" NB "354");
    // The rate typed as "6,5" comes back in the form that a cell has.
    EXPECT_EQ(texts[ColInterest - 1], "6,50");
    EXPECT_EQ(texts[ColMonths - 1], "1");
    EXPECT_EQ(texts[ColStart - 1], "2026.02.28");
    // The computed columns come back empty, as the old holding's values don't fit the new start
    // and rate.
    EXPECT_EQ(texts[ColMaturity - 1], "");
    EXPECT_EQ(texts[ColPayout - 1], "");
    EXPECT_EQ(texts[ColKind - 1], "Betét");
    EXPECT_EQ(texts[ColTax - 1], "15,00");
    EXPECT_EQ(texts[ColNote - 1], "megjegyzés");

    EXPECT_EQ(
        ProposeRenewal(grid, 0, RenewalBase::PrincipalOnly, "5,00", kYear).texts[ColFaceValue - 1],
        "100" NB "000");
}

TEST(ProposeRenewal, RefusesARateOrFaceValueThatACellCannotHold) {
    RegisterGrid grid;
    // The face value is the largest 32-bit signed integer, and 255 months at 100 % a year more
    // than double it.
    PutHolding(grid, 0, {"Nagy", "2147483647", "100", "255", "2000.01.01"});
    Recalculate(grid, 0, kYear);
    // An empty rate, one that is no number, and one on either side of the range.
    for (const char* rate : {"", "abc", "101", "-1"}) {
        EXPECT_EQ(ProposeRenewal(grid, 0, RenewalBase::PrincipalOnly, rate, kYear).refusal,
                  "Helyes érték csak a 0..100 tartományban!")
            << rate;
    }
    // Its payout is past what a face value can be.
    EXPECT_NE(ProposeRenewal(grid, 0, RenewalBase::WithInterest, "1", kYear).refusal, "");
    // The same holding is accepted without its interest, so the refusal above came from the payout
    // and not from the face value.
    EXPECT_EQ(ProposeRenewal(grid, 0, RenewalBase::PrincipalOnly, "1", kYear).refusal, "");
}

TEST(PutRenewal, LandsAfterTheOldHoldingWhichGoesIntoTheArchiveWhenThereIsOne) {
    const auto renewed = RowTexts{"R", "1"};
    {
        RegisterGrid grid;
        PutDated(grid, 0, "A", "2026.01.01");
        PutDated(grid, 1, "B", "2026.01.01");
        // Without an archive the old holding stays, and the renewal goes below B, the last row
        // with text.
        EXPECT_EQ(PutRenewal(grid, nullptr, 0, renewed), 2);
        EXPECT_EQ(Names(grid, 4), "ABR_");
    }
    {
        RegisterGrid grid;
        PutDated(grid, 0, "A", "2026.01.01");
        PutDated(grid, 1, "B", "2026.01.01");
        Archive archive;
        // The renewal went to row 2, then A's removal moved it up one.
        EXPECT_EQ(PutRenewal(grid, &archive, 0, renewed), 1);
        EXPECT_EQ(Names(grid, 4), "BR__");
        EXPECT_EQ(ArchivedNames(archive), "A");
    }
    {
        RegisterGrid grid;
        PutDated(grid, 0, "A", "2026.01.01");
        PutDated(grid, 2, "C", "2026.01.01");
        grid.SetCell(ColName, 3, "D");
        for (int row = 4; row < RowCount; ++row) {
            grid.SetCell(ColNote, row, "n");
        }
        Archive archive;
        // Only row 1 is empty: above C, which the search reaches from the top.
        EXPECT_EQ(PutRenewal(grid, &archive, 2, renewed), 1);
        EXPECT_EQ(Names(grid, 4), "ARD_");
        EXPECT_EQ(ArchivedNames(archive), "C");

        // Removing C moved the rows below it up and left the last one empty; this fills the grid
        // again.
        grid.SetCell(ColNote, LastRow, "n");
        grid.SetCell(ColNote, 3, "n");
        // Refused although archiving A would free a row: the renewal needs an empty one while A is
        // still in the grid.
        EXPECT_EQ(LengthErrorOf([&] { PutRenewal(grid, &archive, 0, renewed); }),
                  kRegisterFullMessage);
        EXPECT_EQ(ArchivedNames(archive), "C");
    }
}

TEST(TaxYears, CountsTheArchiveWithTheGrid) {
    RegisterGrid grid;
    PutDated(grid, 0, "A", "2025.01.01");
    Recalculate(grid, 15, kYear);
    Archive archive;
    RegisterGrid old;
    PutDated(old, 0, "B", "2025.06.01");
    PutDated(old, 1, "C", "2026.03.01");
    // C's own rate of 0 stands against the 15 % given to the calls, which puts it on a line of its
    // own.
    old.SetCell(ColTax, 1, "0");
    Recalculate(old, 15, kYear);
    // Copied after Recalculate, so that the archived rows carry their computed cells.
    archive.holdings = {old.Cells().Row(0), old.Cells().Row(1)};

    const std::vector<TaxYearLine> lines = TaxYears(grid, archive, 15, kYear);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].year, 2026);
    // The rate in hundredths of a percent: 15.00 % is 1500.
    EXPECT_EQ(lines[0].taxHundredths, 1500);
    EXPECT_EQ(lines[0].count, 2U);  // A and B
    // A matures on 2026.01.01 in the grid and B on 2026.06.01 in the archive, each with 5000 of
    // interest; 15 % of the 10000 is the tax of 1500.
    EXPECT_EQ(lines[0].gross, 10000);
    EXPECT_EQ(lines[0].tax, 1500);
    EXPECT_EQ(lines[1].year, 2027);
    EXPECT_EQ(lines[1].taxHundredths, 0);
    // C matures on 2027.03.01 and pays no tax, so its whole interest of 5000 is net.
    EXPECT_EQ(lines[1].net, 5000);
}

}  // namespace
