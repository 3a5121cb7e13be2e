// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisterFixtures.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

using testing::CountingGrid;
using testing::Names;

// Rows 0..2 hold X, Y, Z (with a computed cell each) and row 998 holds L.
RegisterGrid MakeGrid(int cursorRow) {
    RegisterGrid grid;
    const char* names[] = {"X", "Y", "Z"};
    for (int row = 0; row < 3; ++row) {
        grid.SetCell(ColName, row, names[row]);
        // The payout repeats the name, as in "X$", to show whether computed cells travel with
        // their row.
        grid.SetCell(ColPayout, row, std::string(names[row]) + "$");
    }
    grid.SetCell(ColName, 998, "L");
    grid.SetCell(ColPayout, 998, "L$");
    grid.SetCursor({3, cursorRow});
    return grid;
}

// Shows what happens at the bottom edge: "|L" when L stays, "L|" when it moves up a row, "|" when
// it is gone.
std::string LastRows(const Grid& grid) {
    return grid.Cell(ColName, 997) + "|" + grid.Cell(ColName, 998);
}

// Row numbers belong to the position, not the holding, so moving rows must leave them counting
// from 1.
void ExpectRowNumbersInPlace(const RegisterGrid& grid) {
    for (int row = 0; row < RowCount; ++row) {
        ASSERT_EQ(grid.Cell(ColRowNumber, row), std::to_string(row + 1));
    }
}

// Duplicating and inserting push the rows below down and lose the last one; deleting pulls them up
// and leaves the last row empty. On row 998 there is nothing below to move: duplicating changes
// nothing, while inserting or deleting empties it.
TEST(RowOperations, MoveWholeRowsAroundTheCursor) {
    using Command = void (*)(Grid&);
    const struct {
        const char* what;
        Command command;
        int cursorRow;
        const char* firstRows;
        const char* lastRows;
    } cases[] = {
        {"duplicate row 0", Sorduplzsa1Click, 0, "XXYZ_", "|"},
        {"duplicate row 1", Sorduplzsa1Click, 1, "XYYZ_", "|"},
        {"duplicate the last row", Sorduplzsa1Click, 998, "XYZ__", "|L"},
        {"insert at row 0", Sorbeszrsa1Click, 0, "_XYZ_", "|"},
        {"insert at the last row", Sorbeszrsa1Click, 998, "XYZ__", "|"},
        {"clear row 1", Sortartalmnaktrlse1Click, 1, "X_Z__", "|L"},
        {"delete row 0", Sortrlse1Click, 0, "YZ___", "L|"},
        {"delete an empty row between holdings", Sortrlse1Click, 3, "XYZ__", "L|"},
        {"delete the last row", Sortrlse1Click, 998, "XYZ__", "|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterGrid grid = MakeGrid(c.cursorRow);
        c.command(grid);
        EXPECT_EQ(Names(grid, 5), c.firstRows);
        EXPECT_EQ(LastRows(grid), c.lastRows);
        // The cursor stays at its position even when another holding moves under it.
        EXPECT_EQ(grid.Cursor(), (CellPos{3, c.cursorRow}));
        ExpectRowNumbersInPlace(grid);
    }
}

// The copy of P takes row 998, so L is lost.
TEST(RowOperations, DuplicatingRow997PushesTheLastRowOut) {
    RegisterGrid grid = MakeGrid(997);
    grid.SetCell(ColName, 997, "P");
    Sorduplzsa1Click(grid);
    EXPECT_EQ(LastRows(grid), "P|P");
}

// Inserting and then deleting at row 0 brings X back with its payout. L does not return, because
// the insertion already dropped it.
TEST(RowOperations, MovedRowsKeepTheirComputedCells) {
    RegisterGrid grid = MakeGrid(0);
    Sorbeszrsa1Click(grid);
    EXPECT_EQ(grid.Cell(ColPayout, 0), "");
    EXPECT_EQ(grid.Cell(ColPayout, 1), "X$");
    Sortrlse1Click(grid);
    EXPECT_EQ(grid.Cell(ColPayout, 0), "X$");
    EXPECT_EQ(grid.Cell(ColPayout, 998), "");
}

TEST(RowOperations, ClearRegisterEmptiesEveryRowAndHomesTheCursor) {
    RegisterGrid grid = MakeGrid(500);
    grid.SetTopRow(480);
    ClearRegister(grid);
    for (int row = 0; row < RowCount; ++row) {
        // The loop covers the data columns; the row numbers must survive and are checked at the
        // end.
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            ASSERT_EQ(grid.Cell(column, row), "");
        }
    }
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 0}));
    EXPECT_EQ(grid.TopRow(), 0);
    ExpectRowNumbersInPlace(grid);
}

// An open and an import: the new rows from the top, every earlier text gone,
// the cursor home, and one bulk change for the view.
TEST(RowOperations, ReplaceRegisterPutsTheRowsFromTheTopInOneChange) {
    CountingGrid grid;
    grid.SetCell(ColName, 0, "X");
    grid.SetCell(ColPayout, 0, "X$");
    grid.SetCell(ColName, 998, "L");
    grid.SetCursor({3, 500});
    grid.SetTopRow(480);
    // Row 0 holds a name alone. Written so, not assigned, as MinGW's GCC 12
    // at -O3 reports that assignment as an overlapping copy (-Wrestrict).
    std::vector<RowTexts> rows = {RowTexts{"A"}, RowTexts{}};
    rows[1][ColPayout - 1] = "B$";
    ReplaceRegister(grid, std::move(rows));
    EXPECT_EQ(Names(grid, 3), "A__");
    EXPECT_EQ(grid.Cell(ColPayout, 0), "");
    EXPECT_EQ(grid.Cell(ColPayout, 1), "B$");
    EXPECT_EQ(grid.Cell(ColName, 998), "");
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 0}));
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_EQ(grid.open, 0);
    EXPECT_EQ(grid.changes, 1);
    ExpectRowNumbersInPlace(grid);
}

// Which rows the exports and the printout show, which hold a holding, and
// which the totals count: the last two part on a row without a name.
TEST(RowOperations, RowsByWhatTheyHold) {
    const struct {
        const char* what;
        int column;  // the one filled cell; 0 for none
        bool hasText;
        bool holding;
        bool faceValue;
    } cases[] = {
        {"empty", 0, false, false, false},
        {"a name", ColName, true, true, false},
        {"a face value", ColFaceValue, true, false, true},
        {"a payout", ColPayout, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterGrid grid;
        if (c.column != 0) {
            grid.SetCell(c.column, 7, "1");
        }
        EXPECT_EQ(RowHasText(grid, 7), c.hasText);
        EXPECT_EQ(IsHolding(grid, 7), c.holding);
        EXPECT_EQ(HasFaceValue(grid, 7), c.faceValue);
        EXPECT_EQ(RowsWithText(grid), c.hasText ? std::vector<int>{7} : std::vector<int>{});
    }
}

}  // namespace
}  // namespace valdorinka
