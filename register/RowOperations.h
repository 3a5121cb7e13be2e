// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-row edits of the register. Columns 1 to 8 move; the row numbers stay.

#include "register/Grid.h"

namespace valdorinka {

// Empties columns 1 to 8 of one row.
void ClearRow(Grid& grid, int row);
// Empties every row, puts the cursor on the name cell of row 0 and shows row 0 first.
void ClearRegister(Grid& grid);
// Copies every row from the cursor row downwards one row further down; the
// last row's content is lost. Nothing happens on the last row.
void ShiftRowsDown(Grid& grid);

// "Sor duplázása"
void Sorduplzsa1Click(Grid& grid);
// "Sor beszúrása"
void Sorbeszrsa1Click(Grid& grid);
// "Sor tartalmának törlése"
void Sortartalmnaktrlse1Click(Grid& grid);
// "Sor törlése"
void Sortrlse1Click(Grid& grid);

}  // namespace valdorinka
