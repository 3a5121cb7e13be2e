// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Find.h"

#include <algorithm>

#include "register/Register.h"
#include "register/Utf8.h"

namespace valdorinka {
namespace {

// The lower-case letter of `code`, or `code` itself.
char32_t LowerLetter(char32_t code) {
    if (code >= U'A' && code <= U'Z') {
        return code + (U'a' - U'A');
    }
    // Latin-1: À to Þ, without the multiplication sign.
    if (code >= 0xC0 && code <= 0xDE && code != 0xD7) {
        return code + 0x20;
    }
    if (code == 0x178) {  // Ÿ
        return 0xFF;
    }
    // Latin Extended-A: capital and small letter side by side, the capital
    // on the even code point, except between Ĺ and Ň and between Ź and Ž,
    // where it is on the odd one; ı, ĸ and ŉ have no pair of their own.
    const bool oddCapitals = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
    const bool evenCapitals =
        (code >= 0x100 && code <= 0x137 && code != 0x130) || (code >= 0x14A && code <= 0x177);
    if ((oddCapitals && code % 2 == 1) || (evenCapitals && code % 2 == 0)) {
        return code + 1;
    }
    return code;
}

bool HoldsFolded(std::string_view cell, std::string_view folded) {
    return !folded.empty() && FoldCase(cell).find(folded) != std::string::npos;
}

}  // namespace

std::string FoldCase(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Sequence sequence = DecodeUtf8(text, at);
        if (sequence.length == 0) {
            folded += text[at];
            ++at;
            continue;
        }
        const char32_t lower = LowerLetter(sequence.code);
        if (lower == sequence.code) {
            folded.append(text.substr(at, sequence.length));
        } else {
            AppendUtf8(folded, lower);
        }
        at += sequence.length;
    }
    return folded;
}

bool CellHolds(std::string_view cell, std::string_view text) {
    return HoldsFolded(cell, FoldCase(text));
}

std::optional<CellPos> FindCell(const Grid& grid, std::string_view text, CellPos from,
                                FindFrom direction, int lastColumn) {
    const std::string folded = FoldCase(text);
    const int columns = std::clamp(lastColumn, int{FirstDataColumn}, int{LastColumn});
    if (folded.empty()) {
        return std::nullopt;
    }
    // The cells numbered in reading order.
    const int count = RowCount * columns;
    const int row = std::clamp(from.row, 0, int{LastRow});
    const int column = std::clamp(from.column, int{FirstDataColumn}, columns);
    const int start = row * columns + (column - FirstDataColumn);
    const int step = direction == FindFrom::Previous ? count - 1 : 1;
    int index = direction == FindFrom::Here ? start : (start + step) % count;
    for (int seen = 0; seen < count; ++seen) {
        const int cellRow = index / columns;
        const int cellColumn = index % columns + FirstDataColumn;
        if (HoldsFolded(grid.Cell(cellColumn, cellRow), folded)) {
            return CellPos{cellColumn, cellRow};
        }
        index = (index + step) % count;
    }
    return std::nullopt;
}

}  // namespace valdorinka
