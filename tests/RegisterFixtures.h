// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers for tests that fill a register.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "register/ConversionError.h"
#include "register/Outcome.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"

namespace valdorinka {

// An outcome as a failed assertion shows it: its kind's number and its text.
template <typename Kind>
void PrintTo(const Outcome<Kind>& outcome, std::ostream* out) {
    *out << "{kind " << static_cast<int>(outcome.kind) << ", \"" << outcome.refusal << "\"}";
}

}  // namespace valdorinka

namespace valdorinka::testing {

// U+00A0 in UTF-8, to keep the expected texts readable.
#define NB "\xC2\xA0"

// Holds the five typed cells of a row as raw text, so that tests can also enter values that don't
// convert. Tests fill it with braces, so the order of the members matters.
struct Holding {
    std::string name;
    std::string faceValue;
    std::string interest;
    std::string months;
    std::string start;
};

// Leaves the computed cells as they are, so a test can set them before or after.
inline void PutHolding(Grid& grid, int row, const Holding& h) {
    grid.SetCell(ColName, row, h.name);
    grid.SetCell(ColFaceValue, row, h.faceValue);
    grid.SetCell(ColInterest, row, h.interest);
    grid.SetCell(ColMonths, row, h.months);
    grid.SetCell(ColStart, row, h.start);
}

// The holdings in rows 0, 1, ...
inline void PutHoldings(Grid& grid, const std::vector<Holding>& holdings) {
    for (std::size_t i = 0; i < holdings.size(); ++i) {
        PutHolding(grid, static_cast<int>(i), holdings[i]);
    }
}

// Gives one name per row, with "_" for an empty one: X, nothing, Z reads "X_Z".
inline std::string Names(const Grid& grid, int rows) {
    std::string names;
    for (int row = 0; row < rows; ++row) {
        names += grid.Cell(ColName, row).empty() ? "_" : grid.Cell(ColName, row);
    }
    return names;
}

// Counts the bulk changes that a view refreshes once for: `open` is 0 again
// when every Begin has met its End.
struct CountingGrid : RegisterGrid {
    int open = 0;
    int changes = 0;
    void BeginRowsChange() override { ++open; }
    void EndRowsChange() override {
        --open;
        ++changes;
    }
};

// The password prompt of a caller that has no way to ask: it answers as a
// cancel does.
inline std::optional<std::string> NoPassword() {
    return std::nullopt;
}

// Catches ConversionError alone; another exception passes on to the test. If nothing is thrown,
// the returned text differs from the expected message and the comparison fails.
template <typename F>
std::string ConversionErrorOf(F&& f) {
    try {
        f();
    } catch (const ConversionError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace valdorinka::testing
