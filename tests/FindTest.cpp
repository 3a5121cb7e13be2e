// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "register/Find.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"

namespace valdorinka {
namespace {

TEST(FindTest, FoldCaseLowersLettersOnly) {
    struct Case {
        std::string text;
        std::string folded;
    };
    const Case cases[] = {
        {"ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP", "árvíztűrő tükörfúrógép"},
        {"Kincstár 2025/I", "kincstár 2025/i"},
        // Ÿ pairs with ÿ outside its block; Ĺ, Ł and Ž have the capital on
        // the odd code point, Ā and Ő on the even one.
        {"ŸĹŁŽĀŐ", "ÿĺłžāő"},
        // No pair of its own: dotted İ, ß, the multiplication sign, Cyrillic.
        {"İß×Ж", "İß×Ж"},
        // A byte that is no UTF-8 stays where it was.
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(FoldCase(each.text), each.folded) << each.text;
    }
}

TEST(FindTest, CellHoldsIgnoresCaseButNotAccents) {
    EXPECT_TRUE(CellHolds("OTP Lakástakarék", "lakás"));
    EXPECT_TRUE(CellHolds("otp lakástakarék", "LAKÁS"));
    EXPECT_TRUE(CellHolds("Őrség kötvény", "őrs"));
    EXPECT_FALSE(CellHolds("OTP Lakástakarék", "lakas"));
    EXPECT_FALSE(CellHolds("Orseg", "őrs"));
    EXPECT_FALSE(CellHolds("bármi", ""));
    EXPECT_FALSE(CellHolds("", "a"));
}

// "Alfa" in names of rows 0 and 5, in a note of row 2 and in a bank of row 7;
// "5,25" in the interest of row 1.
RegisterGrid SearchedGrid() {
    RegisterGrid grid;
    grid.SetCell(ColName, 0, "Alfa kötvény");
    grid.SetCell(ColInterest, 1, "5,25");
    grid.SetCell(ColName, 1, "Béta");
    grid.SetCell(ColNote, 2, "alfa megújítva");
    grid.SetCell(ColName, 5, "ALFA 2");
    grid.SetCell(ColBank, 7, "Alfa Bank");
    grid.SetCell(ColName, LastRow, "Omega");
    return grid;
}

TEST(FindTest, FindsInReadingOrderFromTheCursorAndWraps) {
    const RegisterGrid grid = SearchedGrid();
    struct Case {
        const char* what;
        std::string text;
        CellPos from;
        FindFrom direction;
        int lastColumn;
        std::optional<CellPos> found;
    };
    const Case cases[] = {
        {"the cell itself",
         "alfa",
         {ColName, 0},
         FindFrom::Here,
         LastDetailColumn,
         CellPos{ColName, 0}},
        {"next skips the cell",
         "alfa",
         {ColName, 0},
         FindFrom::Next,
         LastDetailColumn,
         CellPos{ColNote, 2}},
        {"a later column of the row",
         "alfa",
         {ColFaceValue, 0},
         FindFrom::Here,
         LastDetailColumn,
         CellPos{ColNote, 2}},
        {"after the note, the next name",
         "alfa",
         {ColNote, 2},
         FindFrom::Next,
         LastDetailColumn,
         CellPos{ColName, 5}},
        {"past the last match round to the first",
         "alfa",
         {ColBank, 7},
         FindFrom::Next,
         LastDetailColumn,
         CellPos{ColName, 0}},
        {"from the last cell round to row 0",
         "alfa",
         {LastDetailColumn, LastRow},
         FindFrom::Here,
         LastDetailColumn,
         CellPos{ColName, 0}},
        {"previous",
         "alfa",
         {ColName, 5},
         FindFrom::Previous,
         LastDetailColumn,
         CellPos{ColNote, 2}},
        {"previous from the first cell wraps to the end",
         "alfa",
         {ColName, 0},
         FindFrom::Previous,
         LastDetailColumn,
         CellPos{ColBank, 7}},
        {"without the details, only the names",
         "alfa",
         {ColName, 0},
         FindFrom::Next,
         LastDataColumn,
         CellPos{ColName, 5}},
        {"a number's text",
         "5,2",
         {ColName, 0},
         FindFrom::Here,
         LastDataColumn,
         CellPos{ColInterest, 1}},
        {"a column beyond those searched starts at the row's last",
         "omega",
         {LastDetailColumn, LastRow},
         FindFrom::Here,
         LastDataColumn,
         CellPos{ColName, LastRow}},
        {"the only match, found again by next",
         "omega",
         {ColName, LastRow},
         FindFrom::Next,
         LastDataColumn,
         CellPos{ColName, LastRow}},
        {"none", "gamma", {ColName, 0}, FindFrom::Next, LastDetailColumn, std::nullopt},
        {"accents count", "ALFÁ", {ColName, 0}, FindFrom::Here, LastDetailColumn, std::nullopt},
        {"an empty text", "", {ColName, 0}, FindFrom::Here, LastDetailColumn, std::nullopt},
    };
    for (const Case& each : cases) {
        const std::optional<CellPos> found =
            FindCell(grid, each.text, each.from, each.direction, each.lastColumn);
        ASSERT_EQ(found.has_value(), each.found.has_value()) << each.what;
        if (found) {
            EXPECT_EQ(found->column, each.found->column) << each.what;
            EXPECT_EQ(found->row, each.found->row) << each.what;
        }
    }
}

}  // namespace
}  // namespace valdorinka
