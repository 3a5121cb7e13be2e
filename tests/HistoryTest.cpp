// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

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
::testing::AssertionResult SameCells(const Register& expected, const Grid& grid) {
    const std::vector<CellChange> differ = ChangedCells(expected, grid);
    if (differ.empty()) {
        return ::testing::AssertionSuccess();
    }
    const CellChange& first = differ.front();
    return ::testing::AssertionFailure()
           << differ.size() << " cells differ, first (" << first.column << ", " << first.row
           << "): expected \"" << first.before << "\", is \"" << first.after << "\"";
}

// A command on a recorded register, with the row of the cursor before it and
// the number of changed cells its change keeps, when that is known.
struct CommandCase {
    const char* name;
    int cursorRow;
    std::function<void(RegisterGrid&)> command;
    std::optional<std::size_t> changedCells;
};

class EachCommand : public ::testing::TestWithParam<CommandCase> {};

// The change is what the command did, its undo brings back every text and
// the cursor, its redo the state after, and the recorder stays in step
// (nothing more to record after either).
TEST_P(EachCommand, IsUndoneAndRedoneExactly) {
    const CommandCase& c = GetParam();
    RegisterGrid grid = SmallRegister();
    grid.SetCursor({ColMonths, c.cursorRow});
    ChangeRecorder recorder;
    recorder.Reset(grid);
    const Register before = CopyOfRegister(grid);
    const CellPos cursorBefore = grid.Cursor();

    c.command(grid);
    const Register after = CopyOfRegister(grid);
    const CellPos cursorAfter = grid.Cursor();
    EXPECT_FALSE(recorder.Matches(grid));
    const RegisterChange change = recorder.Record(grid, cursorBefore);
    EXPECT_TRUE(recorder.Matches(grid));

    ASSERT_FALSE(change.Empty());
    if (c.changedCells) {
        EXPECT_EQ(change.cells.size(), *c.changedCells);
    }
    EXPECT_EQ(change.cursorBefore, cursorBefore);
    EXPECT_EQ(change.cursorAfter, cursorAfter);
    for (const CellChange& cell : change.cells) {
        EXPECT_EQ(cell.before, before.Cell(cell.column, cell.row));
        EXPECT_EQ(cell.after, after.Cell(cell.column, cell.row));
    }

    grid.SetCursor({ColStart, 500});
    recorder.Apply(grid, change, Direction::Undo);
    EXPECT_TRUE(SameCells(before, grid));
    EXPECT_EQ(grid.Cursor(), cursorBefore);
    EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());

    recorder.Apply(grid, change, Direction::Redo);
    EXPECT_TRUE(SameCells(after, grid));
    EXPECT_EQ(grid.Cursor(), cursorAfter);
    EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
}

INSTANTIATE_TEST_SUITE_P(
    History, EachCommand,
    ::testing::Values(
        CommandCase{"CellEdit", 1,
                    [](RegisterGrid& grid) {
                        // The editor's text as typed, then the check that
                        // normalises it.
                        grid.SetCell(ColFaceValue, 1, "2000000");
                        CellEditorState editor{true, ColFaceValue, 1};
                        FinishEditedCell(grid, editor, CheckEditedCell(grid, editor, kYear));
                        ASSERT_EQ(grid.Cell(ColFaceValue, 1), "2" NB "000" NB "000");
                    },
                    1},
        CommandCase{"DuplicateRow", 1, [](RegisterGrid& grid) { Sorduplzsa1Click(grid); }, {}},
        CommandCase{"InsertRow", 1, [](RegisterGrid& grid) { Sorbeszrsa1Click(grid); }, {}},
        CommandCase{"ClearRow", 1, [](RegisterGrid& grid) { Sortartalmnaktrlse1Click(grid); }, 8},
        CommandCase{"DeleteRow", 1, [](RegisterGrid& grid) { Sortrlse1Click(grid); }, {}},
        CommandCase{
            "SortByName",
            2,
            [](RegisterGrid& grid) { static_cast<void>(Rendez(grid, ColName, kTax, kYear)); },
            {}},
        CommandCase{
            "Recalculation", 0,
            [](RegisterGrid& grid) { static_cast<void>(jraszmols1Click(grid, kTax, kYear)); }, 6},
        CommandCase{"ReplacementOfTheRegister",
                    0,
                    [](RegisterGrid& grid) {
                        ClearRegister(grid);
                        PutHolding(grid, 0, {"Új", "1" NB "000", "1,00", "1", "2025.01.01"});
                    },
                    {}}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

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
    const Register before = CopyOfRegister(grid);
    EXPECT_NE(testing::ConversionErrorOf([&] { Recalculate(grid, kTax, kYear); }), "(no error)");
    const RegisterChange change = recorder.Record(grid, grid.Cursor());
    ASSERT_EQ(change.cells.size(), 1u);
    EXPECT_EQ(change.cells[0].column, ColYield);
    EXPECT_EQ(change.cells[0].row, 0);
    ApplyChange(grid, change, Direction::Undo);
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
    const Register first = CopyOfRegister(grid);

    std::vector<RegisterChange> steps;
    for (const int column : {ColFaceValue, ColName}) {
        const CellPos cursor = grid.Cursor();
        static_cast<void>(Rendez(grid, column, kTax, kYear));
        steps.push_back(recorder.Record(grid, cursor));
    }
    grid.SetCursor({ColName, 7});
    Sortrlse1Click(grid);
    steps.push_back(recorder.Record(grid, {ColName, 7}));
    const Register last = CopyOfRegister(grid);

    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        recorder.Apply(grid, *step, Direction::Undo);
    }
    EXPECT_TRUE(SameCells(first, grid));
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 400}));
    for (const RegisterChange& step : steps) {
        recorder.Apply(grid, step, Direction::Redo);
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
std::size_t RowsWithTexts(const RegisterChange& change, const Register& before,
                          const Register& after) {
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

// A step of row moves: the row of the cursor before it, the command, and at
// most how many rows' texts its change may hold.
struct MoveStep {
    const char* what;
    int cursorRow;
    std::function<void(RegisterGrid&)> command;
    std::size_t rowsWithTexts;
};

struct MovesCase {
    const char* name;
    int filledRows;
    std::vector<MoveStep> steps;
};

std::function<void(RegisterGrid&)> SortBy(int column) {
    return [column](RegisterGrid& grid) { static_cast<void>(Rendez(grid, column, kTax, kYear)); };
}

void EditName(RegisterGrid& grid) {
    grid.SetCell(ColName, grid.Cursor().row, "Szerkesztett");
}

class RowMoves : public ::testing::TestWithParam<MovesCase> {};

// Steps of row moves on registers with many equal rows, each recorded; the
// whole history is undone back to the start, redone to the end and undone
// again, every stage byte for byte with its cursor. A step whose rows only
// changed places holds no texts; a delete, an insert or a duplicate holds at
// most the texts of the two rows at the ends of the shift, and an edit those
// of the rows it touched.
TEST_P(RowMoves, AreKeptWithoutTheirTextsAndRestoredExactly) {
    const MovesCase& c = GetParam();
    RegisterGrid grid = RepeatedHoldings(c.filledRows);
    ChangeRecorder recorder;
    recorder.Reset(grid);
    std::vector<Register> stages{CopyOfRegister(grid)};
    std::vector<CellPos> cursors{grid.Cursor()};
    std::vector<RegisterChange> changes;
    for (const MoveStep& step : c.steps) {
        SCOPED_TRACE(step.what);
        grid.SetCursor({ColMonths, step.cursorRow});
        const CellPos cursorBefore = grid.Cursor();
        step.command(grid);
        changes.push_back(recorder.Record(grid, cursorBefore));
        stages.push_back(CopyOfRegister(grid));
        cursors.push_back(grid.Cursor());
        ASSERT_FALSE(changes.back().Empty());
        EXPECT_LE(RowsWithTexts(changes.back(), stages[stages.size() - 2], stages.back()),
                  step.rowsWithTexts);
        EXPECT_EQ(changes.back().cursorBefore, cursorBefore);
    }

    const auto undoAll = [&] {
        for (std::size_t i = changes.size(); i-- > 0;) {
            recorder.Apply(grid, changes[i], Direction::Undo);
            EXPECT_TRUE(SameCells(stages[i], grid)) << "after undo of " << c.steps[i].what;
            EXPECT_EQ(grid.Cursor(), (CellPos{ColMonths, c.steps[i].cursorRow}));
        }
    };
    undoAll();
    EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        recorder.Apply(grid, changes[i], Direction::Redo);
        EXPECT_TRUE(SameCells(stages[i + 1], grid)) << "after redo of " << c.steps[i].what;
        EXPECT_EQ(grid.Cursor(), cursors[i + 1]);
    }
    EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
    undoAll();
    EXPECT_TRUE(recorder.Record(grid, grid.Cursor()).Empty());
}

INSTANTIATE_TEST_SUITE_P(
    History, RowMoves,
    ::testing::Values(MovesCase{"SortsOfEqualRows",
                                RowCount,
                                {{"by name", 0, SortBy(ColName), 0},
                                 {"by face value", 3, SortBy(ColFaceValue), 0},
                                 {"by start", 998, SortBy(ColStart), 0}}},
                      MovesCase{"RowOperationsOnAFullRegister",
                                RowCount,
                                {{"delete in the middle", 500, Sortrlse1Click, 2},
                                 {"delete of the first row", 0, Sortrlse1Click, 2},
                                 {"insert in the middle", 321, Sorbeszrsa1Click, 2},
                                 {"duplicate", 40, Sorduplzsa1Click, 2},
                                 {"delete of the last row", LastRow, Sortrlse1Click, 1}}},
                      MovesCase{"RowOperationsOnAPartlyFilledRegister",
                                600,
                                {{"insert", 10, Sorbeszrsa1Click, 0},
                                 {"duplicate", 250, Sorduplzsa1Click, 2},
                                 {"delete", 5, Sortrlse1Click, 2},
                                 {"sort with the empty rows last", 0, SortBy(ColMonths), 0}}},
                      MovesCase{"ASortAfterACellEdit",
                                RowCount,
                                {{"edit", 77, EditName, 1}, {"sort", 77, SortBy(ColName), 0}}},
                      MovesCase{"ACellEditAndASortInOneStep",
                                RowCount,
                                {{"edit, then sort", 77,
                                  [](RegisterGrid& grid) {
                                      EditName(grid);
                                      static_cast<void>(Rendez(grid, ColName, kTax, kYear));
                                  },
                                  2},
                                 {"sort back by face value", 5, SortBy(ColFaceValue), 0}}}),
    [](const ::testing::TestParamInfo<MovesCase>& info) { return std::string(info.param.name); });

// The first changed cell of a step: the cell of an edit, the first moved row
// of a sort when no cell comes before it.
TEST(History, FirstChangedCellOfCellsAndMoves) {
    RegisterGrid grid = RepeatedHoldings(RowCount);
    ChangeRecorder recorder;
    recorder.Reset(grid);
    static_cast<void>(Rendez(grid, ColName, kTax, kYear));
    const RegisterChange sorted = recorder.Record(grid, {});
    ASSERT_TRUE(sorted.cells.empty());
    ASSERT_FALSE(sorted.moves.empty());
    EXPECT_EQ(sorted.FirstChanged(), (CellPos{FirstDataColumn, sorted.moves.front().row}));
    grid.SetCell(ColMonths, sorted.moves.front().row + 1, "77");
    EXPECT_EQ(recorder.Record(grid, {}).FirstChanged(),
              (CellPos{ColMonths, sorted.moves.front().row + 1}));
}

// What the history offers to undo and redo, as the menu names it: "-" for none.
std::string Offered(const History& history) {
    const auto name = [&](Direction direction) {
        const std::optional<std::string_view> label = history.Next(direction);
        return label ? std::string(*label) : std::string("-");
    };
    return name(Direction::Undo) + " | " + name(Direction::Redo);
}

// Runs `command` between Begin and End as the step `label`.
void RunStep(
    History& history, RegisterGrid& grid, const std::string& label,
    const std::function<void()>& command, SideState before = {},
    const std::function<SideState()>& after = [] { return SideState{}; }) {
    CommandStep step = history.Begin(grid, label, std::move(before));
    command();
    history.End(grid, std::move(step), after());
}

// Steps are named, undone and redone in order, each taking the register back
// to where it stood; a new step drops those that could be redone.
TEST(History, StepsAreNamedAndTakenInOrder) {
    RegisterGrid grid = SmallRegister();
    History history;
    history.Reset(grid);
    const Register start = CopyOfRegister(grid);
    EXPECT_EQ(Offered(history), "- | -");

    RunStep(history, grid, "Sor törlése", [&] { Sortrlse1Click(grid); });
    const Register deleted = CopyOfRegister(grid);
    // A command that changes nothing makes no step.
    RunStep(history, grid, "Sor tartalmának törlése", [] {});
    RunStep(history, grid, "Rendezés",
            [&] { static_cast<void>(Rendez(grid, ColName, kTax, kYear)); });
    EXPECT_EQ(Offered(history), "Rendezés | -");
    EXPECT_EQ(history.StepCount(), 2u);

    ASSERT_TRUE(history.Take(grid, Direction::Undo));
    EXPECT_TRUE(SameCells(deleted, grid));
    EXPECT_EQ(Offered(history), "Sor törlése | Rendezés");
    ASSERT_TRUE(history.Take(grid, Direction::Undo));
    EXPECT_TRUE(SameCells(start, grid));
    EXPECT_EQ(Offered(history), "- | Sor törlése");
    EXPECT_FALSE(history.Take(grid, Direction::Undo));
    EXPECT_TRUE(history.InStep(grid));

    ASSERT_TRUE(history.Take(grid, Direction::Redo));
    EXPECT_TRUE(SameCells(deleted, grid));
    EXPECT_EQ(history.DoneCount(), 1u);
    grid.SetCursor({ColName, 0});
    RunStep(history, grid, "Sor duplázása", [&] { Sorduplzsa1Click(grid); });
    EXPECT_EQ(Offered(history), "Sor duplázása | -");
    EXPECT_EQ(history.StepCount(), 2u);
}

// A typed text that no step holds leaves the register out of step; the next
// command records it first as a step of its own, undone with the cursor on
// the typed cell.
TEST(History, TypedTextIsAStepOfItsOwnBeforeTheCommand) {
    RegisterGrid grid = SmallRegister();
    History history;
    history.Reset(grid);
    const Register start = CopyOfRegister(grid);
    grid.SetCell(ColName, 2, "Delta");
    EXPECT_FALSE(history.InStep(grid));
    grid.SetCursor({ColName, 0});
    RunStep(history, grid, "Sor törlése", [&] { Sortrlse1Click(grid); });
    EXPECT_TRUE(history.InStep(grid));
    EXPECT_EQ(history.StepCount(), 2u);

    ASSERT_TRUE(history.Take(grid, Direction::Undo));
    EXPECT_EQ(Offered(history), "Cella módosítása | Sor törlése");
    grid.SetCursor({ColStart, 600});
    ASSERT_TRUE(history.Take(grid, Direction::Undo));
    EXPECT_TRUE(SameCells(start, grid));
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 2}));
    ASSERT_TRUE(history.Take(grid, Direction::Redo));
    EXPECT_EQ(grid.Cell(ColName, 2), "Delta");
    EXPECT_EQ(grid.Cursor(), (CellPos{ColName, 2}));

    // Recorded by itself, as the check of a typed cell does.
    grid.SetCell(ColMonths, 0, "9");
    history.RecordTyping(grid);
    EXPECT_EQ(Offered(history), "Cella módosítása | -");
    EXPECT_TRUE(history.InStep(grid));
}

struct SideCase {
    const char* name;
    SideState before;
    SideState after;
    bool changesCells;
    bool isAStep;
};

class SideStateOfAStep : public ::testing::TestWithParam<SideCase> {};

// A step holds its side state on both sides and gives back the one it leads
// to; a change of the side state alone is a step, and no change at all none.
TEST_P(SideStateOfAStep, ComesBackWithItsStep) {
    const SideCase& c = GetParam();
    RegisterGrid grid = SmallRegister();
    grid.SetCursor({ColName, 0});
    History history;
    history.Reset(grid);
    RunStep(
        history, grid, "Lépés",
        [&] {
            if (c.changesCells) {
                Sortrlse1Click(grid);
            }
        },
        c.before, [&] { return c.after; });
    ASSERT_EQ(history.StepCount(), c.isAStep ? 1u : 0u);
    if (!c.isAStep) {
        return;
    }
    EXPECT_EQ(history.Take(grid, Direction::Undo), c.before);
    EXPECT_EQ(history.Take(grid, Direction::Redo), c.after);
}

const FileSide kOpenedFile{"/tmp/reg.dat", true, true};

INSTANTIATE_TEST_SUITE_P(
    History, SideStateOfAStep,
    ::testing::Values(
        SideCase{
            "NewTaxAlone", {.interestTaxPercent = 15}, {.interestTaxPercent = 25}, false, true},
        SideCase{
            "SameTaxAlone", {.interestTaxPercent = 15}, {.interestTaxPercent = 15}, false, false},
        SideCase{
            "SameTaxWithCells", {.interestTaxPercent = 15}, {.interestTaxPercent = 15}, true, true},
        SideCase{"FileLeft", {.file = kOpenedFile}, {.file = FileSide{}}, true, true},
        SideCase{"NoSideState", {}, {}, true, true}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// Past the limit the oldest steps go: undone to the end, the register stands
// after the first step, not before it.
TEST(History, OldestStepsGoBeyondTheLimit) {
    RegisterGrid grid;
    History history;
    history.Reset(grid);
    for (std::size_t step = 0; step <= History::kStepLimit; ++step) {
        RunStep(history, grid, "Lépés " + std::to_string(step),
                [&] { grid.SetCell(ColName, 0, std::to_string(step)); });
    }
    EXPECT_EQ(history.StepCount(), History::kStepLimit);
    while (history.Take(grid, Direction::Undo)) {
    }
    EXPECT_EQ(grid.Cell(ColName, 0), "0");
    EXPECT_EQ(Offered(history), "- | Lépés 1");
}

// A command that begins afresh stands alone in the history, made even when
// nothing changed; a reset leaves no step at all.
TEST(History, AFreshHistoryHoldsTheCommandAlone) {
    RegisterGrid grid = SmallRegister();
    History history;
    history.Reset(grid);
    RunStep(history, grid, "Sor törlése", [&] { Sortrlse1Click(grid); });
    grid.SetCell(ColName, 5, "gépelt");
    RunStep(history, grid, "Importálás", [&] { history.BeginAfresh(); });
    EXPECT_EQ(history.StepCount(), 1u);
    EXPECT_EQ(Offered(history), "Importálás | -");
    ASSERT_TRUE(history.Take(grid, Direction::Undo));
    EXPECT_EQ(grid.Cell(ColName, 5), "gépelt");

    history.Reset(grid);
    EXPECT_EQ(Offered(history), "- | -");
    RunStep(history, grid, "Újraszámolás", [] {});
    EXPECT_EQ(history.StepCount(), 0u);
}

}  // namespace
}  // namespace valdorinka
