// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a save of either form (the data file, the register file of our own)
// does once the bytes of the new file are made: the copy of another writer's
// version, the atomic replace with its backup copy, the version remembered,
// the note after the save. And the scratch grid in which an open of either
// form recalculates what it decoded before the register is touched.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "datafile/DataFile.h"

namespace valdorinka {

// The form's backup copy of a file that is replaced (given the file replaced,
// the target of a symbolic link included); empty: none.
using BackupNameRule = std::function<std::filesystem::path(const std::filesystem::path& replaced)>;

// Whether `bytes` are a protected file of either form: a copy of them is
// made for the owner alone.
bool IsProtectedImage(std::span<const unsigned char> bytes);

// Replaces state.CurrentFileName with `image` as SaveDataFile describes:
// another writer's version kept first, then ReplaceFileAtomically in pieces
// of `piece` bytes, with the backup copy that `backupName` names where
// backupEnabled, state.Known and state.Replaced, and the notes of the outcome.
// Throws DataFileError for a failed step.
Outcome<SaveOutcome> ReplaceWithImage(FileState& state, std::span<const unsigned char> image,
                                      std::size_t piece, bool backupEnabled,
                                      const BackupNameRule& backupName, FileSystem& files);

// The decoded rows of a file, as a grid of just those rows, so that an open
// recalculates them without a full register of its own; every row past them
// is empty.
class DecodedRows : public RowsWithoutCursor {
  public:
    explicit DecodedRows(std::size_t count) : rows_(count) {}

    RowTexts& Row(std::size_t row) { return rows_[row]; }
    std::size_t Count() const noexcept { return rows_.size(); }
    std::vector<RowTexts> TakeRows() && { return std::move(rows_); }

    const std::string& Cell(int column, int row) const override;
    void SetCell(int column, int row, std::string text) override;

  private:
    std::vector<RowTexts> rows_;
};

}  // namespace valdorinka
