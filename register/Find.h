// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search over the register's cells that the window's find bar runs: a
// text looked for in the cells in reading order (row by row, each row's name
// first, then its other columns), from a cell onwards or backwards, past the
// last cell round to the first. Letters match whatever their case; an
// accented letter matches only itself ("a" is not "á"). Nothing is written.

#include <optional>
#include <string>
#include <string_view>

#include "register/Grid.h"

namespace valdorinka {

// The text in lower case, letter by letter: the ASCII letters, those of
// Latin-1 and of Latin Extended-A (the Hungarian "Ő" and "Ű" among them).
// Other characters, and bytes that are no valid UTF-8, stay as they are.
std::string FoldCase(std::string_view text);

// Whether `cell` holds `text`, whatever the case of either; an empty `text`
// is in no cell.
bool CellHolds(std::string_view cell, std::string_view text);

// Where the search starts: at the cell itself (the text typed so far, where
// the cell found stays found while it still holds the text), or at the cell
// after it or before it (the next match, the previous one).
enum class FindFrom { Here, Next, Previous };

// The first cell in reading order from `from` that holds `text`, among
// columns 1 to `lastColumn` of every row; the search wraps round and comes
// back to `from` last. nullopt when no cell holds it or `text` is empty. A
// `from` outside those columns starts at the nearest one of its row.
std::optional<CellPos> FindCell(const Grid& grid, std::string_view text, CellPos from,
                                FindFrom direction, int lastColumn);

}  // namespace valdorinka
