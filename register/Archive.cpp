// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Archive.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include "register/CellFormat.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

constexpr std::string_view kPayoutTooLarge = "A kifizetés nagyobb, mint amekkora névérték lehet!";

const std::string& NoText() {
    static const std::string empty;
    return empty;
}

RowTexts TakeRow(const Grid& grid, int row) {
    RowTexts texts;
    for (int column = FirstDataColumn; column <= LastColumn; ++column) {
        texts[static_cast<std::size_t>(column - 1)] = grid.Cell(column, row);
    }
    return texts;
}

void PutRow(Grid& grid, int row, const RowTexts& texts) {
    for (int column = FirstDataColumn; column <= LastColumn; ++column) {
        grid.SetCell(column, row, texts[static_cast<std::size_t>(column - 1)]);
    }
}

void CheckRoom(const Archive& archive, std::size_t more) {
    if (more > kMaxArchivedHoldings - archive.holdings.size()) {
        throw std::length_error(std::string(kArchiveFullMessage));
    }
}

}  // namespace

const std::string& ArchiveGrid::Cell(int column, int row) const {
    if (row < 0 || row >= Rows() || column < FirstDataColumn || column > LastColumn) {
        return NoText();
    }
    return archive_.holdings[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)];
}

void ArchiveGrid::SetCell(int /*column*/, int /*row*/, std::string /*text*/) {
    throw std::logic_error("the archive's grid is read-only");
}

void MoveToArchive(Grid& grid, Archive& archive, int row) {
    CheckRoom(archive, 1);
    RowTexts texts = TakeRow(grid, row);
    RemoveRow(grid, row);
    archive.holdings.push_back(std::move(texts));
}

int ArchiveMatured(Grid& grid, Archive& archive, DayNumber today, int currentYear) {
    std::vector<int> matured;
    for (int row = 0; row < RowCount; ++row) {
        if (IsHolding(grid, row) && ParseDate(grid.Cell(ColMaturity, row), currentYear) < today) {
            matured.push_back(row);
        }
    }
    CheckRoom(archive, matured.size());
    const RowsChange change(grid);
    // From the bottom, so that the rows still to move keep their numbers; the
    // archive takes them in row order.
    std::vector<RowTexts> taken(matured.size());
    for (std::size_t i = matured.size(); i-- > 0;) {
        taken[i] = TakeRow(grid, matured[i]);
        RemoveRow(grid, matured[i]);
    }
    for (RowTexts& texts : taken) {
        archive.holdings.push_back(std::move(texts));
    }
    return static_cast<int>(matured.size());
}

std::optional<int> NextEmptyRow(const Grid& grid, int after) {
    for (int row = after + 1; row < RowCount; ++row) {
        if (!RowHasText(grid, row)) {
            return row;
        }
    }
    for (int row = 0; row <= after && row < RowCount; ++row) {
        if (!RowHasText(grid, row)) {
            return row;
        }
    }
    return std::nullopt;
}

int RestoreArchived(Grid& grid, Archive& archive, std::size_t index) {
    if (index >= archive.holdings.size()) {
        throw std::out_of_range("no such archived holding");
    }
    int last = -1;
    for (int at = 0; at < RowCount; ++at) {
        last = RowHasText(grid, at) ? at : last;
    }
    const std::optional<int> row = NextEmptyRow(grid, last);
    if (!row) {
        throw std::length_error(std::string(kRegisterFullMessage));
    }
    PutRow(grid, *row, archive.holdings[index]);
    archive.holdings.erase(archive.holdings.begin() + static_cast<std::ptrdiff_t>(index));
    return *row;
}

RenewalProposal ProposeRenewal(const Grid& grid, int row, RenewalBase base,
                               std::string_view interest, int currentYear) {
    RenewalProposal proposal;
    proposal.texts = TakeRow(grid, row);
    RowTexts& texts = proposal.texts;
    const auto cell = [&texts](int column) -> std::string& {
        return texts[static_cast<std::size_t>(column - 1)];
    };
    const DayNumber maturity = ParseDate(cell(ColMaturity), currentYear);
    std::int64_t faceValue = ParseMoney(cell(ColFaceValue));
    if (base == RenewalBase::WithInterest) {
        faceValue = ParseMoney64(cell(ColPayout));
        if (faceValue > std::numeric_limits<std::int32_t>::max() ||
            faceValue < std::numeric_limits<std::int32_t>::min()) {
            proposal.refusal = kPayoutTooLarge;
            return proposal;
        }
    }
    // An empty rate is refused as one out of range ("-" reads as no number).
    const CellCheckResult rate = CheckTypedCell(
        ColInterest, interest.empty() ? std::string_view("-") : interest, currentYear);
    if (rate.verdict == CellVerdict::Refused) {
        proposal.refusal = rate.message;
        return proposal;
    }
    cell(ColFaceValue) = FormatMoney(faceValue);
    cell(ColInterest) = rate.text;
    cell(ColStart) = FormatDate(maturity);
    cell(ColMaturity).clear();
    cell(ColYield).clear();
    cell(ColPayout).clear();
    return proposal;
}

int PutRenewal(Grid& grid, Archive* archive, int row, const RowTexts& renewed) {
    std::optional<int> at = NextEmptyRow(grid, row);
    if (!at) {
        throw std::length_error(std::string(kRegisterFullMessage));
    }
    if (archive) {
        CheckRoom(*archive, 1);
    }
    const RowsChange change(grid);
    PutRow(grid, *at, renewed);
    if (archive) {
        MoveToArchive(grid, *archive, row);
        if (*at > row) {
            --*at;
        }
    }
    return *at;
}

}  // namespace valdorinka
