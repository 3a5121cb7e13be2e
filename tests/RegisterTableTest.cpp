// SPDX-License-Identifier: GPL-3.0-or-later
// The import's rules over a whole table: the columns found by their titles,
// the decisions that a column makes for its cells (fractions, digit groups),
// the names that the data file's code page changes, and a workbook's cells
// with their kinds and places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisterFixtures.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/RegisterTable.h"

namespace valdorinka {
namespace {

// Feeds small tables to the import and compares three results: the text of the refusal, the notes
// in the order they arrive, and the typed cells of the grid. CSV cases go through ReadCsv, and
// ExpectRead does the comparing for the tests that are plain lists of cases. ColumnCsv and
// ColumnRows make the input and the expected cells of one varied column, so they have to agree
// with each other. The sheet test skips the CSV step and hands ready records to
// ReadRegisterRecords. A grid is filled by one read and then dropped, so no case sees the rows of
// another.
constexpr int kYear = 2024;

using Texts = std::vector<std::string>;

// Cases are written as aggregates, so the order of the fields counts. The defaults of the last two
// let a refused case stop after its refusal, and a case without notes leave them out. Notes may
// stand beside a refusal, since both are compared.
struct TableCase {
    const char* name;
    std::string csv;
    std::string refusal;           // CsvNoteText of the refusal; empty when read
    std::vector<Texts> rows = {};  // the typed cells of rows 0, 1, ... when read
    Texts notes = {};              // CsvNoteText of every note, in order
};

// An empty refusal stands for a table that was read.
struct TableRead {
    std::string refusal;
    Texts notes;
};

// Gathers what a read reports as plain text, so that a failed comparison shows the sentences
// themselves. The grid belongs to the caller, who looks at its cells afterwards. Names go through
// the code page unless a test asks for Unicode.
TableRead ReadCsv(const std::string& csv, RegisterGrid& grid,
                  NameCharacters names = NameCharacters::CodePage) {
    TableRead read;
    // The callback appends while the read runs, so the notes keep the order of their reporting,
    // and those that come before a refusal are kept too.
    const std::optional<CsvNote> refusal = ReadRegisterCsv(
        csv, grid, kYear, [&](const CsvNote& note) { read.notes.push_back(CsvNoteText(note)); },
        names);
    read.refusal = refusal ? CsvNoteText(*refusal) : "";
    return read;
}

// Both ends of the range are included, and the cells come in column order. An expected row
// therefore lists name, face value, interest, months and start, whatever order the table's own
// columns had.
Texts TypedCells(const RegisterGrid& grid, int row) {
    Texts cells;
    for (int column = FirstTypedColumn; column <= LastTypedColumn; ++column) {
        cells.push_back(grid.Cell(column, row));
    }
    return cells;
}

// Uses EXPECT throughout, so one failing case doesn't hide the ones after it; the case's name in
// the message tells them apart.
void ExpectRead(const TableCase& c) {
    RegisterGrid grid;
    const TableRead read = ReadCsv(c.csv, grid);
    EXPECT_EQ(read.refusal, c.refusal) << c.name;
    EXPECT_EQ(read.notes, c.notes) << c.name;
    // A refused case says nothing about the grid's contents, so its rows aren't looked at.
    if (!c.refusal.empty()) {
        return;
    }
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        EXPECT_EQ(TypedCells(grid, static_cast<int>(row)), c.rows[row])
            << c.name << ", row " << row;
    }
    // The row after the last expected one must have no name, else a surplus holding would go
    // unnoticed. With two expected rows this looks at row 2.
    EXPECT_TRUE(grid.Cell(ColName, static_cast<int>(c.rows.size())).empty()) << c.name;
}

// The typed form that differently written inputs must reach: 1000 gains a no-break space, 4.75 a
// decimal comma, 2024-01-15 its points. The literal is split around NB because a hex escape takes
// in all hex digits after it: written together, the zeros would become part of the escape.
const Texts kBond = {"Kötvény", "1" NB "000", "4,75", "12", "2024.01.15"};
// The 6 fits a table whose first column is an untitled index: Indul is then the sixth column, so a
// line of five fields can't reach it. It is a std::string so that a literal can be joined in front
// of it.
const std::string kTooFew = "de legalább 6 kell: Megnevezés, Névérték, Kamat, Hó, Indul!";

TEST(TableColumns, FindsEachColumnByItsTitle) {
    // The cases that are read all end in kBond, so a cell filed under the wrong title shows at
    // once. An untitled column with data is noted by its number, while an untitled one that is
    // empty raises no note. Without a title line the first five fields count by position, and the
    // rest are passed over without a note.
    const TableCase cases[] = {
        {"the index that pandas writes first",
         ",Megnevezés,Névérték,Kamat,Hó,Indul\n0,Kötvény,1000,4.75,12,2024-01-15\n",
         "",
         {kBond},
         {"1. sor: Kihagyott oszlopok: 1. oszlop (cím nélkül)"}},
        {"any order and case, blanks around, unknown titles",
         "Unnamed: 0;Indul;hó;KAMAT; névérték ;Jegyzet;megnevezés\n"
         "0;2024.01.15;12;4,75;1000;régi;Kötvény\n",
         "",
         {kBond},
         {"1. sor: Kihagyott oszlopok: „Unnamed: 0”, „Jegyzet”"}},
        {"computed columns and details are known",
         "Kifizetés;Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Bank\n"
         "1047500;Kötvény;1000;4,75;12;2024.01.15;2025.01.15;47500;OTP\n",
         "",
         {kBond}},
        {"an empty column without a title is no column",
         "Megnevezés;Névérték;Kamat;Hó;Indul;;\nKötvény;1000;4,75;12;2024.01.15;;\n",
         "",
         {kBond}},
        {"a typed title twice", "Megnevezés;Névérték;Kamat;Hó;Indul;kamat\n",
         "1. sor, Kamat oszlop: Az oszlopcím kétszer áll a sorban!"},
        // Four of the five titles make no title line: the line is read as a holding.
        {"not every typed title",
         "Megnevezés;Névérték;Kamat;Hó;Lejár\nKötvény;1000;4,75;12;2024.01.15\n",
         "1. sor, Névérték oszlop: „Névérték” nem forintösszeg: a névérték egész szám (például "
         "1 000 000 vagy 1 000 000 Ft)!"},
        {"a line that does not reach the last typed column",
         ",Megnevezés,Névérték,Kamat,Hó,Indul\n0,Kötvény,1000,4.75,12\n",
         "2. sor: „0,Kötvény,1000,4.75,12”: A sorban 5 mező áll (elválasztó: „,”), " + kTooFew,
         {},
         {"1. sor: Kihagyott oszlopok: 1. oszlop (cím nélkül)"}},
        {"broken quoting is named by the column of its title",
         "Hó;Megnevezés;Névérték;Kamat;Indul\n12;\"Kötvény;1000;4,75;2024.01.15\n",
         "2. sor, Megnevezés oszlop: „\"Kötvény;1000;4,75;2024.01.15”: Lezáratlan idézőjeles "
         "mező!"},
        // A refused line before the broken one is the first refusal.
        {"a refusal before broken quoting",
         "Megnevezés;Névérték;Kamat;Hó;Indul\nKötvény;1000;4,75;300;2024.01.15\n\"nyitva\n",
         "2. sor, Hó oszlop: „300”: Helyes érték csak a 0..255 tartományban!"},
        {"without titles, by position",
         "Kötvény;1000;4,75;12;2024.01.15;x;y;z;Betét\n",
         "",
         {kBond}},
    };
    for (const TableCase& c : cases) {
        ExpectRead(c);
    }
}

// Holdings T1, T2, ... that differ in `column` alone: the CSV that holds
// `texts` there, and the typed cells read from it with `cells` there.
std::string ColumnCsv(int column, const Texts& texts) {
    std::string csv = "Megnevezés;Névérték;Kamat;Hó;Indul\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string name = "T";
        name += std::to_string(i + 1);
        Texts fields = {std::move(name), "1000", "1", "12", "2024.01.15"};
        // The column must be a typed one, since its distance from FirstTypedColumn is the index
        // into the five fields.
        fields[static_cast<std::size_t>(column - FirstTypedColumn)] = texts[i];
        for (std::size_t f = 0; f < fields.size(); ++f) {
            csv += fields[f] + (f + 1 < fields.size() ? ";" : "\n");
        }
    }
    return csv;
}

// The fixed cells are the typed form of ColumnCsv's fixed fields: 1000 becomes 1 000 with a
// no-break space, and interest 1 becomes 1,00. A change to one function's values needs the same
// change in the other.
std::vector<Texts> ColumnRows(int column, const Texts& cells) {
    std::vector<Texts> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // The name built by append: MinGW's GCC 12 warns of an overlap that
        // can't be in "T" + std::to_string(...).
        std::string name = "T";
        name += std::to_string(i + 1);
        rows.push_back({std::move(name), "1" NB "000", "1,00", "12", "2024.01.15"});
        rows.back()[static_cast<std::size_t>(column - FirstTypedColumn)] = cells[i];
    }
    return rows;
}

// Begins with the colon because each case puts the line, the column and the quoted cell in front
// of it.
constexpr const char* kTwoDecimals =
    ": A kamatláb legfeljebb két tizedesjegyű lehet: a több tizedest az import nem kerekíti el!";

// An interest with more than two decimals is a fraction when the whole column
// can be nothing else, else it is refused: never rounded.
TEST(TableInterest, ReadsFractionsOnlyWhenTheColumnCanBeNothingElse) {
    // One cell with more than two decimals, in a column whose values all lie from 0 to 1 without a
    // percent sign, turns the whole column into fractions: beside 0.0525, 1.0 becomes 100,00, but
    // beside 0.05 it stays 1,00. When another cell rules fractions out, the refusal names the cell
    // with too many decimals, not the one that ruled them out: 0.0525 is named, not 4.75. Trailing
    // zeros don't count, so 5.250 is 5,25.
    const TableCase cases[] = {
        {"fractions, as pandas writes a percent column",
         ColumnCsv(ColInterest, {"0.0525", "0.005", "1.0", "0"}),
         "",
         ColumnRows(ColInterest, {"5,25", "0,50", "100,00", "0,00"}),
         {"A Kamat oszlopot törtként olvasta: 0,0525 → 5,25 %"}},
        {"fractions with a decimal comma",
         ColumnCsv(ColInterest, {"0,125", "0,04"}),
         "",
         ColumnRows(ColInterest, {"12,50", "4,00"}),
         {"A Kamat oszlopot törtként olvasta: 0,125 → 12,50 %"}},
        {"no more than two decimals: percents", ColumnCsv(ColInterest, {"0.05", "0.1", "1.0"}), "",
         ColumnRows(ColInterest, {"0,05", "0,10", "1,00"})},
        {"zeros after two decimals are no decimals", ColumnCsv(ColInterest, {"5.250", "0.5000"}),
         "", ColumnRows(ColInterest, {"5,25", "0,50"})},
        {"one past 1", ColumnCsv(ColInterest, {"0.0525", "4.75"}),
         "2. sor, Kamat oszlop: „0.0525”" + std::string(kTwoDecimals)},
        {"one with a percent sign", ColumnCsv(ColInterest, {"0.0525", "5%"}),
         "2. sor, Kamat oszlop: „0.0525”" + std::string(kTwoDecimals)},
        {"a negative one", ColumnCsv(ColInterest, {"0.0525", "-0.01"}),
         "2. sor, Kamat oszlop: „0.0525”" + std::string(kTwoDecimals)},
        {"three decimals", ColumnCsv(ColInterest, {"4.75", "5.255"}),
         "3. sor, Kamat oszlop: „5.255”" + std::string(kTwoDecimals)},
        {"a fraction with more than four decimals",
         ColumnCsv(ColInterest, {"0.0525", "0.05255"}),
         "3. sor, Kamat oszlop: „0.05255” törtként olvasva „5,255 %”, de a kamatláb legfeljebb két "
         "tizedesjegyű lehet: a több tizedest az import nem kerekíti el!",
         {},
         {"A Kamat oszlopot törtként olvasta: 0,0525 → 5,25 %"}},
    };
    for (const TableCase& c : cases) {
        ExpectRead(c);
    }
}

// Follows a quoted cell, hence the leading space. The sheet test expects it too, for a text cell.
constexpr const char* kReadsTwoWays =
    " kétértelmű: a benne álló „.” vagy „,” ezres tagolás és tizedesjel is lehet. Írja "
    "tagolás nélkül (1000) vagy szóközzel tagolva (1 000)!";

// 750,000 alone may be 750 thousand or 750 with three decimals. Another cell settles it for the
// column, even from a later line: 1,000,000 has two commas, so they are groups, and 1000.00 takes
// the point for decimals, which leaves the comma to groups. Groups made with spaces prove nothing,
// and cells that prove both separators cancel out, so the first doubtful cell is refused.
TEST(TableDigitGroups, DecidesTheSeparatorPerColumn) {
    const auto rows = [](const Texts& cells) { return ColumnRows(ColFaceValue, cells); };
    const TableCase cases[] = {
        {"English groups", ColumnCsv(ColFaceValue, {"750,000", "1,000,000"}), "",
         rows({"750" NB "000", "1" NB "000" NB "000"})},
        {"Hungarian groups, after the line that reads two ways",
         ColumnCsv(ColFaceValue, {"1.000.000", "750.000 Ft"}), "",
         rows({"1" NB "000" NB "000", "750" NB "000"})},
        {"a decimal point leaves the comma to the groups",
         ColumnCsv(ColFaceValue, {"750,000", "1000.00"}), "", rows({"750" NB "000", "1" NB "000"})},
        {"a decimal comma leaves the point to the groups",
         ColumnCsv(ColFaceValue, {"1000,00", "1.000"}), "", rows({"1" NB "000", "1" NB "000"})},
        {"nothing decides", ColumnCsv(ColFaceValue, {"750,000", "1 000 000"}),
         "2. sor, Névérték oszlop: „750,000”" + std::string(kReadsTwoWays)},
        {"the column shows both", ColumnCsv(ColFaceValue, {"750,000", "1,000,000", "1.000.000"}),
         "2. sor, Névérték oszlop: „750,000”" + std::string(kReadsTwoWays)},
        // The interest column decides nothing for the face value.
        {"another column's groups",
         "Megnevezés;Névérték;Kamat;Hó;Indul\nT1;750,000;1.5;12;2024.01.15\n",
         "2. sor, Névérték oszlop: „750,000”" + std::string(kReadsTwoWays)},
    };
    for (const TableCase& c : cases) {
        ExpectRead(c);
    }
}

// The list of changed names stands between this text and kRenamedAdvice, each pair as "old → new"
// and parted by semicolons.
constexpr const char* kRenamed =
    "Az adatfájl kódlapja (Windows-1250) nem tárolja ezeknek a neveknek minden karakterét, "
    "helyükön „?” áll: ";
constexpr const char* kRenamedAdvice =
    ". A teljes neveket a „Valdorinka nyilvántartás (*.vny)” forma őrzi meg.";

// Every name that loses a character is listed once, after the notes of the
// lines, with what it became; the register file of our own loses none.
TEST(TableNames, ListsTheNamesThatTheCodePageChanged) {
    // The three names cover a lost character, Hungarian letters that Windows-1250 does hold, and a
    // name that is both changed and too long. In the last, 𝄞 takes four bytes in UTF-8 but leaves
    // a single question mark.
    std::string csv =
        "Megnevezés;Névérték;Kamat;Hó;Indul\n"
        "Peña;1000;1;1;2024.01.01\n"
        "Árvíztűrő;1000;1;1;2024.01.01\n"
        "Ærø 𝄞 és egy hosszú név, amely nem fér el;1000;1;1;2024.01.01\n";
    RegisterGrid grid;
    const TableRead read = ReadCsv(csv, grid);
    EXPECT_EQ(read.refusal, "");
    EXPECT_EQ(grid.Cell(ColName, 0), "Pe?a");
    EXPECT_EQ(grid.Cell(ColName, 1), "Árvíztűrő");
    // The shortening is noted for its line before the list of names. The list shows the whole
    // typed name on the left and the stored one, cut to 30 characters, on the right.
    EXPECT_EQ(read.notes,
              (Texts{"4. sor: A begépelt szöveg túl hosszú,\r30 karakterre lesz rövidítve!",
                     std::string(kRenamed) +
                         "Peña → Pe?a; Ærø 𝄞 és egy hosszú név, amely nem fér el → "
                         "?r? ? és egy hosszú név, amely" +
                         kRenamedAdvice}));

    RegisterGrid ours;
    // With Unicode names nothing is replaced, so the note about the shortened name is the one that
    // remains.
    EXPECT_EQ(ReadCsv(csv, ours, NameCharacters::Unicode).notes.size(), 1u);
    EXPECT_EQ(ours.Cell(ColName, 0), "Peña");

    // Twelve more names that change, added to the two already in the table, make 14. The list
    // shows ten of them, Peña, the long name and Ñ0 to Ñ7, and counts the other four.
    for (int i = 0; i < 12; ++i) {
        csv += "Ñ" + std::to_string(i) + ";1000;1;1;2024.01.01\n";
    }
    RegisterGrid many;
    const Texts notes = ReadCsv(csv, many).notes;
    // An assertion that ends the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(notes.empty());
    EXPECT_TRUE(notes.back().ends_with("?7 (és még 4 név)" + std::string(kRenamedAdvice)))
        << notes.back();
}

// A sheet's cells as a workbook's reader gives them: numbers with a decimal
// point that never reads two ways, a percent cell that is a percent whatever
// the other cells, texts without the CSV's formula guard, and the cell named
// in a refusal.
TEST(TableSheet, ReadsTheKindsOfCellsAndNamesTheirPlaces) {
    using enum CellKind;
    // Places are spelled as a workbook does, so the second field of the second row is Munka1!B2.
    // The letter is counted up from A, which holds for up to 26 columns. The places are built
    // before the row is moved into its record, as their number comes from the row's size. A row
    // beyond the end of kinds gets no kinds.
    const auto sheet = [](std::vector<Texts> rows, std::vector<std::vector<CellKind>> kinds) {
        std::vector<TableRecord> records;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            Texts places;
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                places.push_back("Munka1!" + std::string(1, static_cast<char>('A' + c)) +
                                 std::to_string(r + 1));
            }
            records.push_back({.line = r + 1,
                               .fields = std::move(rows[r]),
                               .places = std::move(places),
                               .kinds = r < kinds.size() ? kinds[r] : std::vector<CellKind>{}});
        }
        return records;
    };
    const Texts titles = {"Megnevezés", "Névérték", "Kamat", "Hó", "Indul"};
    // The interest is a Number even when its text ends in a percent sign, and the date is a Text.
    const std::vector<CellKind> numbers = {Text, Number, Number, Number, Text};
    // The text 1.125 appears twice on purpose: as a Number its point is a decimal one and the
    // amount isn't whole, while as a text cell it reads two ways. Percent cells keep their value,
    // so 0.5% is 0,50, but the plain numbers 0.125 and 0.04 are taken as fractions and become
    // 12,50 and 4,00.
    const struct {
        const char* name;
        std::vector<TableRecord> records;
        std::string refusal;
        std::vector<Texts> rows = {};
    } cases[] = {
        {"numbers and percent cells",
         sheet({titles,
                {"'=nem képlet", "1000000", "5.25%", "12", "2027-01-03"},
                {"Betét", "750000", "0.5%", "6", "2027-01-03"}},
               {{}, numbers, numbers}),
         "",
         {{"'=nem képlet", "1" NB "000" NB "000", "5,25", "12", "2027.01.03"},
          {"Betét", "750" NB "000", "0,50", "6", "2027.01.03"}}},
        {"plain numbers as fractions",
         sheet({titles,
                {"A", "1000", "0.125", "12", "2027-01-03"},
                {"B", "1000", "0.04", "12", "2027-01-03"}},
               {{}, numbers, numbers}),
         "",
         {{"A", "1" NB "000", "12,50", "12", "2027.01.03"},
          {"B", "1" NB "000", "4,00", "12", "2027.01.03"}}},
        {"a number that is no whole amount",
         sheet({titles, {"A", "1.125", "1", "12", "2027-01-03"}}, {{}, numbers}),
         "Munka1!B2, Névérték oszlop: „1.125” nem egész szám: a névérték egész forint, fillér "
         "nélkül!"},
        {"a text cell that reads two ways",
         sheet({titles, {"A", "1.125", "1", "12", "2027-01-03"}}, {}),
         "Munka1!B2, Névérték oszlop: „1.125”" + std::string(kReadsTwoWays)},
        {"a date with a time of day",
         sheet({titles, {"A", "1000", "1", "12", "2027-01-03 08:30:00"}}, {{}, numbers}),
         "Munka1!E2, Indul oszlop: „2027-01-03 08:30:00” napot és időpontot (08:30:00) is "
         "tartalmaz: az Indul oszlopban csak nap állhat, például 2023-03-15!"},
        {"an empty cell", sheet({titles, {"A", "1000", "", "12", "2027-01-03"}}, {{}, numbers}),
         "Munka1!C2, Kamat oszlop: A mező üres, a tétel hiányos: mind az öt adata (Megnevezés, "
         "Névérték, Kamat, Hó, Indul) kell!"},
        {"too few columns", sheet({{"A", "1000", "1"}}, {}),
         "1. sor: A sorban 3 mező áll, de legalább 5 kell: Megnevezés, Névérték, Kamat, Hó, "
         "Indul!"},
    };
    for (const auto& c : cases) {
        RegisterGrid grid;
        // Notes are dropped here: this test compares the refusal and the cells alone.
        const std::optional<CsvNote> refusal = ReadRegisterRecords(
            c.records, grid, kYear, [](const CsvNote&) {}, NameCharacters::Unicode);
        EXPECT_EQ(refusal ? CsvNoteText(*refusal) : "", c.refusal) << c.name;
        // Refused cases list no rows, so the loop does nothing for them.
        for (std::size_t row = 0; row < c.rows.size(); ++row) {
            EXPECT_EQ(TypedCells(grid, static_cast<int>(row)), c.rows[row]) << c.name;
        }
    }
}

}  // namespace
}  // namespace valdorinka
