// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "RegisterFixtures.h"
#include "register/CellCheck.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/History.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"
#include "register/Sorting.h"

namespace valdorinka {
namespace {

using testing::Holding;
using testing::PutHolding;

constexpr int kYear = 2025;
constexpr std::uint8_t kTax = 15;

// Three holdings with their computed columns, a fourth row whose computed
// columns are stale, and a holding in the last row.
RegisterGrid SmallRegister() {
    RegisterGrid grid;
    PutHolding(grid, 0, {"Béta", "250" NB "000", "3,00", "6", "2024.03.01"});
    PutHolding(grid, 1, {"Alfa", "1" NB "000" NB "000", "5,25", "12", "2024.01.15"});
    PutHolding(grid, 2, {"Gamma", "300" NB "000", "4,00", "24", "2023.05.10"});
    Recalculate(grid, kTax, kYear);
    PutHolding(grid, 3, {"Delta", "10" NB "000", "1,00", "3", "2025.02.01"});
    grid.SetCell(ColPayout, 3, "régi");
    PutHolding(grid, LastRow, {"Omega", "5" NB "000", "2,00", "1", "2025.06.30"});
    grid.SetCursor({ColFaceValue, 1});
    return grid;
}

// Every cell of columns 1 to 8 equal, byte for byte.
::testing::AssertionResult SameCells(const RegisterSnapshot& expected, const Grid& grid) {
    const std::vector<CellChange> differ = ChangedCells(expected, grid);
    if (differ.empty()) {
        return ::testing::AssertionSuccess();
    }
    const CellChange& first = differ.front();
    return ::testing::AssertionFailure()
           << differ.size() << " cells differ, first (" << first.column << ", " << first.row
           << "): expected \"" << first.before << "\", is \"" << first.after << "\"";
}

// Each command on a recorded register: the change is what the command did,
// its undo brings back every text and the cursor, its redo the state after,
// and the recorder stays in step (nothing more to record after either).
TEST(History, EachCommandIsUndoneAndRedoneExactly) {
    const struct {
        const char* what;
        int cursorRow;
        std::function<void(RegisterGrid&)> command;
        std::size_t changedCells;
    } cases[] = {
        {"cell edit", 1,
         [](RegisterGrid& grid) {
             // The editor's text as typed, then the check that normalises it.
             grid.SetCell(ColFaceValue, 1, "2000000");
             CellEditorState editor{true, ColFaceValue, 1};
             ValidateEditedCell(grid, editor, kYear);
             ASSERT_EQ(grid.Cell(ColFaceValue, 1), "2" NB "000" NB "000");
         },
         1},
        {"duplicate row", 1, [](RegisterGrid& grid) { Sorduplzsa1Click(grid); }, 0},
        {"insert row", 1, [](RegisterGrid& grid) { Sorbeszrsa1Click(grid); }, 0},
        {"clear row", 1, [](RegisterGrid& grid) { Sortartalmnaktrlse1Click(grid); }, 8},
        {"delete row", 1, [](RegisterGrid& grid) { Sortrlse1Click(grid); }, 0},
        {"sort by name", 2, [](RegisterGrid& grid) { Rendez(grid, ColName, kTax, kYear); }, 0},
        {"recalculation", 0, [](RegisterGrid& grid) { jraszmols1Click(grid, kTax, kYear); }, 6},
        {"replacement of the register", 0,
         [](RegisterGrid& grid) {
             ClearRegister(grid);
             PutHolding(grid, 0, {"Új", "1" NB "000", "1,00", "1", "2025.01.01"});
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterGrid grid = SmallRegister();
        grid.SetCursor({ColMonths, c.cursorRow});
        ChangeRecorder recorder;
        recorder.Reset(grid);
        const RegisterSnapshot before(grid);
        const CellPos cursorBefore = grid.Cursor();

        c.command(grid);
        const RegisterSnapshot after(grid);
        const CellPos cursorAfter = grid.Cursor();
        const RegisterChange change = recorder.Record(grid, cursorBefore);

        ASSERT_FALSE(change.Empty());
        if (c.changedCells != 0) {
            EXPECT_EQ(change.cells.size(), c.changedCells);
        }
        EXPECT_EQ(change.cursorBefore, cursorBefore);
        EXPECT_EQ(change.cursorAfter, cursorAfter);
        for (const CellChange& cell : change.cells) {
            EXPECT_EQ(cell.before, before.Cell(cell.column, cell.row));
            EXPECT_EQ(cell.after, after.Cell(cell.column, cell.row));
        }

        grid.SetCursor({ColStart, 500});
        recorder.Undo(grid, change);
        EXPECT_TRUE(SameCells(before, grid));
        EXPECT_EQ(grid.Cursor(), cursorBefore);
        EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());

        recorder.Redo(grid, change);
        EXPECT_TRUE(SameCells(after, grid));
        EXPECT_EQ(grid.Cursor(), cursorAfter);
        EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
    }
}

// The cells of a change in row order, columns in order, with both texts.
TEST(History, ChangeListsTheCellsInOrderWithBothTexts) {
    RegisterGrid grid = SmallRegister();
    ChangeRecorder recorder;
    recorder.Reset(grid);
    const std::string payout = grid.Cell(ColPayout, 2);
    grid.SetCell(ColPayout, 2, "x");
    grid.SetCell(ColName, 2, "");
    grid.SetCell(ColMonths, 0, "7");
    const RegisterChange change = recorder.Record(grid, {ColName, 0});
    const std::vector<CellChange> expected = {
        {ColMonths, 0, "6", "7"},
        {ColName, 2, "Gamma", ""},
        {ColPayout, 2, payout, "x"},
    };
    EXPECT_EQ(change.cells, expected);
}

// A command that writes nothing new, or writes the texts that stood there,
// makes an empty change; so does a second record after the first.
TEST(History, NoChangeIsAnEmptyChange) {
    RegisterGrid grid = SmallRegister();
    ChangeRecorder recorder;
    recorder.Reset(grid);
    grid.SetCursor({ColName, 500});
    Sortartalmnaktrlse1Click(grid);    // an empty row
    grid.SetCell(ColName, 0, "Béta");  // the same text again
    EXPECT_TRUE(recorder.Record(grid, {ColName, 0}).Empty());

    grid.SetCell(ColName, 0, "Béta2");
    EXPECT_FALSE(recorder.Record(grid, {ColName, 0}).Empty());
    EXPECT_TRUE(recorder.Record(grid, {ColName, 0}).Empty());
}

// A recalculation that stops at an unreadable cell has rewritten the rows
// before it: the change holds exactly those, and its undo brings back the
// stale texts.
TEST(History, CommandThatFailsHalfWayRecordsWhatItChanged) {
    RegisterGrid grid = SmallRegister();
    grid.SetCell(ColYield, 0, "régi");
    grid.SetCell(ColInterest, 2, "nem szám");
    ChangeRecorder recorder;
    recorder.Reset(grid);
    const RegisterSnapshot before(grid);
    EXPECT_NE(testing::ConversionErrorOf([&] { Recalculate(grid, kTax, kYear); }), "(no error)");
    const RegisterChange change = recorder.Record(grid, grid.Cursor());
    ASSERT_EQ(change.cells.size(), 1u);
    EXPECT_EQ(change.cells[0].column, ColYield);
    EXPECT_EQ(change.cells[0].row, 0);
    UndoChange(grid, change);
    EXPECT_TRUE(SameCells(before, grid));
}

// A step-by-step history over 999 varied holdings: a full sort, then a
// delete, undone in reverse order back to the first register byte for byte
// and redone forward to the last.
TEST(History, FullRegisterSortsUndoneByteForByte) {
    RegisterGrid grid;
    std::mt19937 random(999);
    for (int row = 0; row < RowCount; ++row) {
        PutHolding(
            grid, row,
            {"Név " + std::to_string(random() % 300), FormatMoney(1000 + random() % 9'000'000),
             FormatInterest(random() % 1500), FormatMonths(random() % 121),
             FormatDate(EncodeDate(2016 + static_cast<int>(random() % 10), 1 + random() % 12,
                                   1 + random() % 28))});
    }
    grid.SetCursor({ColName, 400});
    ChangeRecorder recorder;
    recorder.Reset(grid);
    const RegisterSnapshot first(grid);

    std::vector<RegisterChange> steps;
    for (const int column : {ColFaceValue, ColName}) {
        const CellPos cursor = grid.Cursor();
        Rendez(grid, column, kTax, kYear);
        steps.push_back(recorder.Record(grid, cursor));
    }
    grid.SetCursor({ColName, 7});
    Sortrlse1Click(grid);
    steps.push_back(recorder.Record(grid, {ColName, 7}));
    const RegisterSnapshot last(grid);

    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        recorder.Undo(grid, *step);
    }
    EXPECT_TRUE(SameCells(first, grid));
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 400}));
    for (const RegisterChange& step : steps) {
        recorder.Redo(grid, step);
    }
    EXPECT_TRUE(SameCells(last, grid));
}

// Holdings of 41 kinds over the first `rows` rows, every row of a kind equal
// to the others in all eight columns, the kinds mixed.
RegisterGrid RepeatedHoldings(int rows) {
    RegisterGrid grid;
    for (int row = 0; row < rows; ++row) {
        const int kind = (row * 37) % 41;
        PutHolding(grid, row,
                   {"Kötvény " + std::to_string(kind), FormatMoney(10'000 + kind * 123'457),
                    FormatInterest(static_cast<std::uint32_t>(kind * 31 % 1500)),
                    FormatMonths(static_cast<std::uint32_t>(1 + kind % 60)),
                    FormatDate(EncodeDate(2020 + kind % 5, 1 + kind % 12, 1 + kind % 28))});
    }
    Recalculate(grid, kTax, kYear);
    return grid;
}

// How a change keeps its rows: each row at most once as a move's row and
// once as its source, both changed, cells in row and column order; and the
// number of rows whose texts it holds.
std::size_t RowsWithTexts(const RegisterChange& change, const RegisterSnapshot& before,
                          const RegisterSnapshot& after) {
    std::vector<int> asRow(RowCount), asFrom(RowCount);
    for (const RowMove& move : change.moves) {
        ++asRow[static_cast<std::size_t>(move.row)];
        ++asFrom[static_cast<std::size_t>(move.from)];
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            EXPECT_EQ(after.Cell(column, move.row), before.Cell(column, move.from))
                << "move " << move.from << " -> " << move.row;
        }
    }
    for (int row = 0; row < RowCount; ++row) {
        EXPECT_LE(asRow[static_cast<std::size_t>(row)], 1) << "row " << row;
        EXPECT_LE(asFrom[static_cast<std::size_t>(row)], 1) << "row " << row;
    }
    std::size_t rows = 0;
    for (std::size_t i = 0; i < change.cells.size(); ++i) {
        const CellChange& cell = change.cells[i];
        if (i == 0 || change.cells[i - 1].row != cell.row) {
            ++rows;
        }
        if (i > 0) {
            const CellChange& previous = change.cells[i - 1];
            EXPECT_TRUE(previous.row < cell.row ||
                        (previous.row == cell.row && previous.column < cell.column));
        }
    }
    return rows;
}

// Steps of row moves on registers with many equal rows, each recorded; the
// whole history is undone back to the start, redone to the end and undone
// again, every stage byte for byte with its cursor. A step whose rows only
// changed places holds no texts; a delete, an insert or a duplicate holds at
// most the texts of the two rows at the ends of the shift, and an edit those
// of the rows it touched.
TEST(History, MovedRowsAreKeptWithoutTheirTextsAndRestoredExactly) {
    struct Step {
        const char* what;
        int cursorRow;
        std::function<void(RegisterGrid&)> command;
        std::size_t rowsWithTexts;  // at most
    };
    const auto sort = [](int column) {
        return [column](RegisterGrid& grid) { Rendez(grid, column, kTax, kYear); };
    };
    const auto edit = [](RegisterGrid& grid) {
        grid.SetCell(ColName, grid.Cursor().row, "Szerkesztett");
    };
    const struct {
        const char* what;
        int filledRows;
        std::vector<Step> steps;
    } cases[] = {
        {"sorts of equal rows",
         RowCount,
         {{"by name", 0, sort(ColName), 0},
          {"by face value", 3, sort(ColFaceValue), 0},
          {"by start", 998, sort(ColStart), 0}}},
        {"row operations on a full register",
         RowCount,
         {{"delete in the middle", 500, Sortrlse1Click, 2},
          {"delete of the first row", 0, Sortrlse1Click, 2},
          {"insert in the middle", 321, Sorbeszrsa1Click, 2},
          {"duplicate", 40, Sorduplzsa1Click, 2},
          {"delete of the last row", LastRow, Sortrlse1Click, 1}}},
        {"row operations on a partly filled register",
         600,
         {{"insert", 10, Sorbeszrsa1Click, 0},
          {"duplicate", 250, Sorduplzsa1Click, 2},
          {"delete", 5, Sortrlse1Click, 2},
          {"sort with the empty rows last", 0, sort(ColMonths), 0}}},
        {"a sort after a cell edit",
         RowCount,
         {{"edit", 77, edit, 1}, {"sort", 77, sort(ColName), 0}}},
        {"a cell edit and a sort in one step",
         RowCount,
         {{"edit, then sort", 77,
           [&](RegisterGrid& grid) {
               edit(grid);
               Rendez(grid, ColName, kTax, kYear);
           },
           2},
          {"sort back by face value", 5, sort(ColFaceValue), 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegisterGrid grid = RepeatedHoldings(c.filledRows);
        ChangeRecorder recorder;
        recorder.Reset(grid);
        std::vector<RegisterSnapshot> stages{RegisterSnapshot(grid)};
        std::vector<CellPos> cursors{grid.Cursor()};
        std::vector<RegisterChange> changes;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            grid.SetCursor({ColMonths, step.cursorRow});
            const CellPos cursorBefore = grid.Cursor();
            step.command(grid);
            changes.push_back(recorder.Record(grid, cursorBefore));
            stages.emplace_back(grid);
            cursors.push_back(grid.Cursor());
            ASSERT_FALSE(changes.back().Empty());
            EXPECT_LE(RowsWithTexts(changes.back(), stages[stages.size() - 2], stages.back()),
                      step.rowsWithTexts);
            EXPECT_EQ(changes.back().cursorBefore, cursorBefore);
        }

        const auto undoAll = [&] {
            for (std::size_t i = changes.size(); i-- > 0;) {
                recorder.Undo(grid, changes[i]);
                EXPECT_TRUE(SameCells(stages[i], grid)) << "after undo of step " << i;
                EXPECT_EQ(grid.Cursor(), (CellPos{ColMonths, c.steps[i].cursorRow}));
            }
        };
        undoAll();
        EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
        for (std::size_t i = 0; i < changes.size(); ++i) {
            recorder.Redo(grid, changes[i]);
            EXPECT_TRUE(SameCells(stages[i + 1], grid)) << "after redo of step " << i;
            EXPECT_EQ(grid.Cursor(), cursors[i + 1]);
        }
        EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
        undoAll();
        EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
    }
}

// The first changed cell of a step: the cell of an edit, the first moved row
// of a sort when no cell comes before it.
TEST(History, FirstChangedCellOfCellsAndMoves) {
    RegisterGrid grid = RepeatedHoldings(RowCount);
    ChangeRecorder recorder;
    recorder.Reset(grid);
    Rendez(grid, ColName, kTax, kYear);
    const RegisterChange sorted = recorder.Record(grid, {});
    ASSERT_TRUE(sorted.cells.empty());
    ASSERT_FALSE(sorted.moves.empty());
    EXPECT_EQ(sorted.FirstChanged(), (CellPos{FirstDataColumn, sorted.moves.front().row}));
    grid.SetCell(ColMonths, sorted.moves.front().row + 1, "77");
    EXPECT_EQ(recorder.Record(grid, {}).FirstChanged(),
              (CellPos{ColMonths, sorted.moves.front().row + 1}));
}

}  // namespace
}  // namespace valdorinka
