// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The register both printing benchmarks print: 999 holdings with accented
// names of full length and wide amounts, recalculated.

#include <string>

#include "register/CellFormat.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"

namespace valdorinka::bench {

inline RegisterGrid FullRegister() {
    RegisterGrid grid;
    for (int row = 0; row < RowCount; ++row) {
        grid.SetCell(ColName, row, "Állampapír Prémium Plusz ő " + std::to_string(row + 1));
        grid.SetCell(ColFaceValue, row, FormatMoney(2'000'000'000 - row * 1'999'999));
        grid.SetCell(ColInterest, row, FormatInterest(static_cast<std::uint32_t>(50 + row % 1450)));
        grid.SetCell(ColMonths, row, FormatMonths(static_cast<std::uint32_t>(1 + row % 255)));
        grid.SetCell(ColStart, row,
                     FormatDate(EncodeDate(2000 + row % 26, 1 + row % 12, 1 + row % 28)));
    }
    Recalculate(grid, 15, 2026);
    return grid;
}

}  // namespace valdorinka::bench
