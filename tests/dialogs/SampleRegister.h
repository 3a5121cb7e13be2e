// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small register whose computed cells are written by hand, so that the
// expected totals can be read off the rows.

#include <array>
#include <string>

#include "register/Calendar.h"
#include "register/RegisterGrid.h"

namespace valdorinka::test {

// Columns 1 to 8 of one row.
inline void SetRow(RegisterGrid& grid, int row, const std::array<std::string, 8>& cells) {
    for (int column = 1; column <= 8; ++column) {
        grid.SetCell(column, row, cells[static_cast<std::size_t>(column - 1)]);
    }
}

// Rows 0 and 1 mature on 2025.01.01 and earn 100 Ft a day each (36 600 Ft
// over 366 days, 18 400 Ft over 184 days); row 2 runs from 2025.03.01.
// All: 3 holdings, 3 500 000 / 75 000 / 3 575 000 Ft.
// Maturing on 2025.01.01: 2 holdings, 1 500 000 / 55 000 / 1 555 000 Ft.
inline void FillSample(RegisterGrid& grid) {
    SetRow(grid, 0,
           {"Kincstárjegy", "1\u00A0000\u00A0000", "3,66", "12", "2024.01.01", "2025.01.01",
            "36\u00A0600", "1\u00A0036\u00A0600"});
    SetRow(grid, 1,
           {"Betét", "500\u00A0000", "7,36", "6", "2024.07.01", "2025.01.01", "18\u00A0400",
            "518\u00A0400"});
    SetRow(grid, 2,
           {"Államkötvény", "2\u00A0000\u00A0000", "4,00", "3", "2025.03.01", "2025.06.01",
            "20\u00A0000", "2\u00A0020\u00A0000"});
}

inline DayNumber Day(int year, unsigned month, unsigned day) {
    return EncodeDate(year, month, day);
}

}  // namespace valdorinka::test
