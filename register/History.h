// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The undo history: a copy of the register's texts as last recorded, what
// differs from it after a command, the change written back either way, and
// the named steps with what else they change. A change is found by comparing
// the whole register, so it holds whatever a command wrote, by whatever path,
// and also what a command wrote before it failed.
//
// Rows that only changed places (a sort, a row deleted, inserted or
// duplicated) are kept as moves: a row number and the row its texts came
// from, without the texts, which are in the grid on either side of the step.
// Only the texts that no other row holds are kept as cells.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/Archive.h"
#include "register/Grid.h"
#include "register/Register.h"

namespace valdorinka {

struct CellChange {
    int column = 0;
    int row = 0;
    std::string before;
    std::string after;
    friend bool operator==(const CellChange&, const CellChange&) = default;
};

// After the step, `row` holds the texts (columns 1 to 14) that `from` held
// before it. Both rows changed in the step.
struct RowMove {
    int row = 0;
    int from = 0;
    friend bool operator==(const RowMove&, const RowMove&) = default;
};

// One step of the history and the cursor before and after it.
//
// Every row that changed is either moved both ways (it is the `row` of one
// move and the `from` of another, so that both its texts stand in the grid on
// the other side of the step) or has its changed cells in `cells`, with both
// texts. A row appears at most once as a move's `row` and once as its `from`;
// a move is kept while one of its rows is not in `cells`. `cells` is in row
// order, columns in order within a row; `moves` in the order of `row`.
struct RegisterChange {
    std::vector<CellChange> cells;
    std::vector<RowMove> moves;
    CellPos cursorBefore;
    CellPos cursorAfter;

    bool Empty() const noexcept { return cells.empty() && moves.empty(); }
    // The first changed cell: the first of `cells` or, when a moved row comes
    // before it, column 1 of that row. The default cell when Empty().
    CellPos FirstChanged() const noexcept;
};

enum class Direction { Undo, Redo };

// The texts of columns 1 to 14 of `grid`, as a register of their own.
Register CopyOfRegister(const Grid& grid);

// The cells whose text in `grid` differs from `before`.
std::vector<CellChange> ChangedCells(const Register& before, const Grid& grid);

// Writes the texts before the change (Undo) or after it (Redo) and puts the
// cursor where it was before or after, in one bracket of RowsChange. The grid
// must hold the texts of the other side of the step, since moved rows take
// their texts from it; every text is read before the first is written.
void ApplyChange(Grid& grid, const RegisterChange& change, Direction direction);

// The register as last recorded, and what changed since.
class ChangeRecorder {
  public:
    // Takes the register as it stands as the recorded state (at start, and
    // after an open or a new register, which begin a fresh history).
    void Reset(const Grid& grid);

    // What changed since the last record, with `cursorBefore` and the cursor
    // as it stands; the register as it stands becomes the recorded state.
    RegisterChange Record(const Grid& grid, CellPos cursorBefore);

    // ApplyChange that keeps the recorded state in step, so that the next
    // Record finds only what changed after it.
    void Apply(Grid& grid, const RegisterChange& change, Direction direction);

    // Whether `grid` holds the register as last recorded, cell for cell.
    bool Matches(const Grid& grid) const;

  private:
    Register recorded_;
};

// The file that the register belongs to, as the window shows it: its name,
// whether it is protected, and whether Save is enabled (the caption names the
// file while it is).
struct FileSide {
    std::filesystem::path currentFileName;
    bool passwordSet = false;
    bool saveEnabled = false;
    // The file is of our own form (with the details), not a data file.
    bool registerFileForm = false;
    friend bool operator==(const FileSide&, const FileSide&) = default;
};

// What a step changes besides the cells, on one side of it. A step holds
// only the parts that its command may change: the rate of "Kamatadó", whose
// recalculation goes with it, the file of an import, which leaves the
// register without one, and the archive of matured holdings, into which a
// renewal or an archiving moves holdings and out of which they are put back. Undone or redone, the
// step brings back the parts it holds and leaves the others as they stand.
struct SideState {
    std::optional<std::uint8_t> interestTaxPercent = std::nullopt;
    std::optional<FileSide> file = std::nullopt;
    std::optional<Archive> archive = std::nullopt;
    friend bool operator==(const SideState&, const SideState&) = default;
};

// One step of the history: its name in the menu, the change of the cells and
// cursor, and the side state before and after.
struct HistoryStep {
    std::string label;
    RegisterChange change;
    SideState before;
    SideState after;
};

// A command that may change the register, between History::Begin and End.
struct CommandStep {
    std::string label;
    CellPos cursorBefore;
    SideState before;
};

// The undo history: the register as last recorded and the steps, each undone
// and redone exactly. Every change of the register is recorded: by a command,
// between Begin and End, or as typed text by RecordTyping; a change that
// neither recorded leaves the register out of step (InStep), and the next
// record would take it into a step of another name.
class History {
  public:
    // The oldest steps go beyond this many; a step of a sort holds up to two
    // texts of every cell.
    static constexpr std::size_t kStepLimit = 100;
    // The name of a step of typed text.
    static constexpr std::string_view kTypingLabel = "Cella módosítása";

    // Forgets every step and takes the register as it stands as the recorded
    // state: at start, and after an open or a new register.
    void Reset(const Grid& grid);

    // A typed text that no step holds yet becomes a step of its own, undone
    // and redone with the cursor on its first cell, where the cursor may no
    // longer be.
    void RecordTyping(const Grid& grid);

    // Before a command that may change the register: a typed text that no
    // step holds yet becomes a step first; then the cursor and `before` are
    // noted for the step `label`.
    [[nodiscard]] CommandStep Begin(const Grid& grid, std::string label, SideState before = {});
    // After it, also when it ended with an exception: whatever it changed
    // becomes its step, unless neither the cells nor the side state changed.
    // The steps that could be redone go, and past the limit the oldest.
    // `after` holds the same parts as the `before` of Begin.
    void End(const Grid& grid, CommandStep step, SideState after = {});

    // Forgets the steps so far, keeping the recorded register: the step of
    // the command in progress stands alone in the history, made at its End
    // even when nothing changed, so that the menu names what took the earlier
    // steps away.
    void BeginAfresh();

    // Undoes or redoes one step: writes its cells and cursor into `grid` and
    // gives the side state to bring back (that of the side it leads to);
    // nullopt when there is no step to take.
    std::optional<SideState> Take(Grid& grid, Direction direction);

    // The name of the step that Take(direction) would take; nullopt when none.
    std::optional<std::string_view> Next(Direction direction) const;

    std::size_t StepCount() const noexcept { return steps_.size(); }
    // How many of the steps are done (the others can be redone).
    std::size_t DoneCount() const noexcept { return done_; }

    // Whether `grid` holds the register as last recorded: false after a
    // change that no step holds yet.
    bool InStep(const Grid& grid) const { return recorder_.Matches(grid); }

  private:
    void Push(HistoryStep step);
    // The step that Take(direction) would take; null when none.
    const HistoryStep* StepToTake(Direction direction) const;

    ChangeRecorder recorder_;
    std::vector<HistoryStep> steps_;
    std::size_t done_ = 0;
    bool afresh_ = false;
};

}  // namespace valdorinka
