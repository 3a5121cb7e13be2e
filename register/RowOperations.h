// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole rows of the register: what a row holds, and the edits that move,
// clear or replace rows. Columns 1 to 14 move; the row numbers stay.

#include <vector>

#include "register/Grid.h"
#include "register/Register.h"

namespace valdorinka {

// A row with a text in any of columns 1 to 14: the rows that an export and the
// printout show, in row order.
[[nodiscard]] bool RowHasText(const Grid& grid, int row);
[[nodiscard]] std::vector<int> RowsWithText(const Grid& grid);

// A holding: a row with a name. After the completeness check every row is
// complete or empty, so these are the complete rows: the ones a data file
// holds, and the ones that an import counts.
[[nodiscard]] bool IsHolding(const Grid& grid, int row);
// A row with a face value: what the totals, the payouts and the maturing list
// count. On a register that passes the completeness check it is IsHolding; the
// two part only on a row that the check would refuse, such as a nameless
// record of a data file, which the totals count and a save refuses.
[[nodiscard]] bool HasFaceValue(const Grid& grid, int row);

// Empties columns 1 to 14 of one row.
void ClearRow(Grid& grid, int row);
// Empties every row, puts the cursor on the name cell of row 0 and shows row 0 first.
void ClearRegister(Grid& grid);
// The same with `rows` put into rows 0, 1, ... (at most RowCount of them), in
// one bulk change: how an open and an import replace the register.
void ReplaceRegister(Grid& grid, std::vector<RowTexts> rows);
// Copies every row from the cursor row downwards one row further down; the
// last row's content is lost. Nothing happens on the last row.
void ShiftRowsDown(Grid& grid);

// Removes `row`: every row below it moves up one, and the last row is
// emptied.
void RemoveRow(Grid& grid, int row);

// "Sor duplázása"
void Sorduplzsa1Click(Grid& grid);
// "Sor beszúrása"
void Sorbeszrsa1Click(Grid& grid);
// "Sor tartalmának törlése"
void Sortartalmnaktrlse1Click(Grid& grid);
// "Sor törlése"
void Sortrlse1Click(Grid& grid);

}  // namespace valdorinka
