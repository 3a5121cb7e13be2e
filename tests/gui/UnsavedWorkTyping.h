// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The holdings that the kill test's typist types, one a row (every few of
// them moved into the archive right after, where it archives), and the check
// of what a record holds against them: the typed columns of the first `count`
// holdings and nothing after them.

#include <string>

#include "RegisterFixtures.h"
#include "register/Archive.h"
#include "register/Register.h"

namespace valdorinka::test {

inline valdorinka::testing::Holding TypedHolding(int row) {
    const std::string nbsp = "\xC2\xA0";
    return valdorinka::testing::Holding{
        "Tétel " + std::to_string(row + 1) + " ő", std::to_string(1 + row % 97) + nbsp + "000",
        "2,50", std::to_string(1 + row % 60),
        "2025.0" + std::to_string(1 + row % 9) + ".1" + std::to_string(row % 10)};
}

// Whether typed holding `index` goes into the archive once typed: every
// `archiveEvery`-th (none for 0).
inline bool IsArchivedHolding(int index, int archiveEvery) {
    return archiveEvery > 0 && (index + 1) % archiveEvery == 0;
}

inline bool SameTypedColumns(const RowTexts& texts, const valdorinka::testing::Holding& expected) {
    return texts[0] == expected.name && texts[1] == expected.faceValue &&
           texts[2] == expected.interest && texts[3] == expected.months &&
           texts[4] == expected.start;
}

// Whether the grid and the archive hold exactly the first `count` holdings
// typed: those of the archive in it, in order, the others in rows 0, 1, ...,
// and nothing else.
inline bool HoldsTypedHoldings(const Register& cells, const Archive& archive, int count,
                               int archiveEvery = 0) {
    int row = 0;
    std::size_t archived = 0;
    for (int index = 0; index < count; ++index) {
        const valdorinka::testing::Holding expected = TypedHolding(index);
        if (IsArchivedHolding(index, archiveEvery)) {
            if (archived == archive.holdings.size() ||
                !SameTypedColumns(archive.holdings[archived++], expected)) {
                return false;
            }
        } else if (row == RowCount || !SameTypedColumns(cells.Row(row++), expected)) {
            return false;
        }
    }
    for (; row < RowCount; ++row) {
        for (const std::string& text : cells.Row(row)) {
            if (!text.empty()) {
                return false;
            }
        }
    }
    return archived == archive.holdings.size();
}

}  // namespace valdorinka::test
