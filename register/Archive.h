// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The archive of matured holdings: rows taken out of the grid, with every
// column as the grid held it, kept with a register file of our own (and
// saved, protected and backed up with it) so that what has paid out stays on
// record without cluttering the register. A holding can be put back.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/Calendar.h"
#include "register/CellCheck.h"
#include "register/Grid.h"
#include "register/Register.h"

namespace valdorinka {

// The most holdings an archive holds: as many as the grid, so that the
// archive is listed, sorted and exported as a register is.
inline constexpr std::size_t kMaxArchivedHoldings = RowCount;

inline constexpr std::string_view kArchiveFullMessage = "Az archívum megtelt!";
inline constexpr std::string_view kRegisterFullMessage = "Nincs üres sor a nyilvántartásban!";

struct Archive {
    // Columns 1 to 14 of each holding, in the order they were archived.
    std::vector<RowTexts> holdings;

    bool Empty() const noexcept { return holdings.empty(); }
    friend bool operator==(const Archive&, const Archive&) = default;
};

// The archive's holdings as a grid, row i holding holdings[i] (rows past the
// end are empty), for the functions that read holdings by row. Read-only.
class ArchiveGrid : public RowsWithoutCursor {
  public:
    explicit ArchiveGrid(const Archive& archive) : archive_(archive) {}
    int Rows() const noexcept { return static_cast<int>(archive_.holdings.size()); }

    const std::string& Cell(int column, int row) const override;
    void SetCell(int column, int row, std::string text) override;

  private:
    const Archive& archive_;
};

// Removes `row` (the rows below move up one, as "Sor törlése" does) and puts
// its texts at the end of the archive. Throws std::length_error with
// kArchiveFullMessage where the archive is full, before anything changes.
void MoveToArchive(Grid& grid, Archive& archive, int row);

// Every holding whose maturity is before `today`, in row order, moved into
// the archive by MoveToArchive; the cursor stays on its row. Returns how many
// moved. Every maturity is read, and the archive's room checked, before
// anything changes: a maturity that can't be read throws ConversionError, too
// many holdings std::length_error.
int ArchiveMatured(Grid& grid, Archive& archive, DayNumber today, int currentYear);

// The first row without text after `after`, else the first from the top;
// nullopt where every row holds text.
[[nodiscard]] std::optional<int> NextEmptyRow(const Grid& grid, int after);

// Archived holding `index` back into the grid, after its last row with text
// (or in its first empty row, where that is the last row), and out of the
// archive; returns the row. Throws
// std::length_error with kRegisterFullMessage where no row is empty, with
// nothing changed.
int RestoreArchived(Grid& grid, Archive& archive, std::size_t index);

// How a renewal sets the new face value: the old holding's payout (the
// interest reinvested, "kamatostul") or its face value ("csak a tőke").
enum class RenewalBase { WithInterest, PrincipalOnly };

struct RenewalProposal {
    RowTexts texts;       // columns 1 to 14; the computed columns empty
    std::string refusal;  // why the renewal can't be: empty when it can
};

// The holding that renews holding `row` on its maturity day: the name, the
// months and the details kept (a later version's fields too), the face value
// of `base`, and the interest rate as typed in `interest`. The face value and
// the interest are checked as typed cells are; a refusal carries the check's
// message. The old holding's cells must be recalculated: its maturity or
// payout that can't be read throws ConversionError.
[[nodiscard]] RenewalProposal ProposeRenewal(const Grid& grid, int row, RenewalBase base,
                                             std::string_view interest, int currentYear);

// Puts the renewal `renewed` of holding `row` into the next empty row after
// it and, given an archive, moves holding `row` into the archive; returns the
// row of the renewal. Throws std::length_error (kRegisterFullMessage or
// kArchiveFullMessage) before anything changes.
int PutRenewal(Grid& grid, Archive* archive, int row, const RowTexts& renewed);

}  // namespace valdorinka
