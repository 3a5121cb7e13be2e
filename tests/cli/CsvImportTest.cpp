// SPDX-License-Identifier: GPL-3.0-or-later
// The import's reading in-process: the cell forms that spreadsheets write, the
// values that read two ways, the separators, and the files that are no CSV of
// holdings, each refusal as the user reads it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RegisterFixtures.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/ImportedCell.h"
#include "spreadsheet/RegisterCsv.h"

// Feeds tables of cases to the import at two levels, CheckImportedCell for one cell and
// ReadRegisterCsv for a whole file, and compares the resulting cells and the complete Hungarian
// messages. In the file tests an empty refusal means that the text must be read, and row 0 of the
// grid is then the first holding. The cases of a table share no state, since each one gets its own
// result or its own grid. NNB is the UTF-8 form of U+202F, the narrow no-break space, as a macro
// so that it joins with the string literals beside it.
#define NNB "\xE2\x80\xAF"

namespace valdorinka {
namespace {

// The reference year is fixed here instead of being taken from the clock, so the expected dates
// don't move with the day of the run.
constexpr int kYear = 2024;

// One cell as the file holds it and what must become of it. The table of accepted forms leaves
// `message` empty, and the table of refusals leaves `cell` empty; each test compares just the
// field that it fills.
struct CellCase {
    const char* name;
    // Selects the rules for the text, so the same text can end differently: "1,000" reads as 1,00
    // in ColInterest but is refused as ambiguous in ColFaceValue.
    int column;
    std::string text;
    std::string cell;  // the cell text when read; empty when refused
    std::string message = {};
};

// Every text here must be accepted, either as it stands or rewritten into the register's own form.
// A separator is accepted where only one reading is left: in "1.000.000" the repeated point can
// only group thousands, and in "1000.00" four digits stand before the point, so it can only be a
// decimal point. Decimals are dropped only when they are zeros, as in "12,00" for a term of 12.
TEST(ImportedCell, ReadsTheFormsOfSpreadsheets) {
    const CellCase cases[] = {
        // What the cell editor takes stays as it takes it.
        {"bare amount", ColFaceValue, "1000000", "1" NB "000" NB "000"},
        {"space groups", ColFaceValue, "1 000 000", "1" NB "000" NB "000"},
        {"no-break groups", ColFaceValue, "1" NB "000" NB "000", "1" NB "000" NB "000"},
        {"hexadecimal", ColFaceValue, "$FF", "255"},
        {"interest with a comma", ColInterest, "4,75", "4,75"},
        {"interest with a point", ColInterest, "4.75", "4,75"},
        {"interest with an exponent", ColInterest, "1e1", "10,00"},
        // An interest is at most 100: "1,000" and "12.500" can't be thousands.
        {"three decimals that can't be a thousand", ColInterest, "1,000", "1,00"},
        {"a point and three decimals", ColInterest, "12.500", "12,50"},
        {"term", ColMonths, "012", "12"},
        {"dotted date", ColStart, "2024.01.01", "2024.01.01"},
        {"short dotted date", ColStart, "2024.1.1", "2024.1.1"},
        // The forms of spreadsheets.
        {"narrow no-break groups", ColFaceValue, "1" NNB "000" NNB "000", "1" NB "000" NB "000"},
        {"point groups", ColFaceValue, "1.000.000", "1" NB "000" NB "000"},
        {"comma groups", ColFaceValue, "1,000,000", "1" NB "000" NB "000"},
        {"forints", ColFaceValue, "1 000 000 Ft", "1" NB "000" NB "000"},
        {"forints after a no-break space", ColFaceValue, "1" NB "000" NB "Ft", "1" NB "000"},
        {"forints without a space", ColFaceValue, "1000Ft", "1" NB "000"},
        {"negative forints", ColFaceValue, "-5 000 Ft", "-5" NB "000"},
        {"Hungarian decimals of zero", ColFaceValue, "1.000.000,00", "1" NB "000" NB "000"},
        {"English decimals of zero", ColFaceValue, "1,000,000.00", "1" NB "000" NB "000"},
        {"decimal point after four digits", ColFaceValue, "1000.00", "1" NB "000"},
        {"percent", ColInterest, "4,75%", "4,75"},
        {"English percent", ColInterest, "4.75 %", "4,75"},
        {"percent after a no-break space", ColInterest, "4,75" NB "%", "4,75"},
        {"whole percent", ColInterest, "5%", "5,00"},
        {"term with decimals of zero", ColMonths, "12,00", "12"},
        {"ISO date", ColStart, "2023-03-15", "2023.03.15"},
        {"ISO date without zeros", ColStart, "2023-3-5", "2023.03.05"},
        {"Hungarian date", ColStart, "2023. 03. 15.", "2023.03.15"},
        // Midnight, as pandas and spreadsheets write a date with its time.
        {"ISO date and midnight", ColStart, "2027-01-03 00:00:00", "2027.01.03"},
        {"ISO date, T and midnight", ColStart, "2027-01-03T00:00:00", "2027.01.03"},
        {"midnight with milliseconds", ColStart, " 2027-01-03T00:00:00.000 ", "2027.01.03"},
        {"midnight without seconds", ColStart, "2027-1-3 0:00", "2027.01.03"},
        // Every digit of an interest is read: zeros after the second decimal
        // lose nothing.
        {"zeros after two decimals", ColInterest, "4,7500", "4,75"},
        {"percent with zeros after two decimals", ColInterest, "12.500 %", "12,50"},
        // A year of four digits is the year written, never a two-digit year.
        {"ISO date before the year 100", ColStart, "0050-03-15", "0050.03.15"},
        {"Hungarian date before the year 100", ColStart, "0021. 02. 28.", "0021.02.28"},
        {"dotted date before the year 100", ColStart, "0001.01.01", "0001.01.01"},
    };
    for (const CellCase& c : cases) {
        const CellCheckResult checked = CheckImportedCell(c.column, c.text, kYear);
        // Tested against Refused and not for one exact verdict, because the table mixes texts that
        // are kept with texts that are rewritten. The message is printed to show why a form was
        // turned down.
        EXPECT_NE(checked.verdict, CellVerdict::Refused) << c.name << ": " << checked.message;
        // The checker's own text counts only when the verdict is Rewritten; otherwise the input
        // itself is the cell. So "2024.1.1" may stay as it was typed, while "2023-3-5" has to come
        // back as "2023.03.05".
        EXPECT_EQ(checked.verdict == CellVerdict::Rewritten ? checked.text : c.text, c.cell)
            << c.name;
    }
}

// The common end of three refusals, put after the quoted cell text. The rows wrap the quoted part
// in std::string, since two string literals can't be joined with "+" at run time.
constexpr const char* kAmbiguousAmount =
    " kétértelmű: a benne álló „.” vagy „,” ezres tagolás és tizedesjel is lehet. Írja "
    "tagolás nélkül (1000) vagy szóközzel tagolva (1 000)!";

// Each refusal is compared word for word, including the quoted input with its sign and unit, as in
// „-12.500 Ft”. This pins which rule answers when a text is wrong in some way: "1 000,50" is told
// that it isn't a whole number, while "1 00 000 Ft" is told that it isn't an amount at all.
TEST(ImportedCell, RefusesWhatReadsTwoWaysOrNotAtAll) {
    // Some limits are reached only after the value is worked out. "3 000 000 000 Ft" is well
    // formed but lies above 2 147 483 647, and "1.2345e1" means 12.345, which has three decimals
    // although the exponent hides them. A quoted text is cut too: of 50 letters the message shows
    // 40 and then "…".
    const CellCase cases[] = {
        {"a thousand or one", ColFaceValue, "1.000", "", std::string("„1.000”") + kAmbiguousAmount},
        {"a thousand or one, English", ColFaceValue, "1,000", "",
         std::string("„1,000”") + kAmbiguousAmount},
        {"twelve and a half thousand", ColFaceValue, "-12.500 Ft", "",
         std::string("„-12.500 Ft”") + kAmbiguousAmount},
        {"letters", ColFaceValue, "12a", "",
         "„12a” nem forintösszeg: a névérték egész szám (például 1 000 000 vagy 1 000 000 Ft)!"},
        {"groups of two", ColFaceValue, "1 00 000 Ft", "",
         "„1 00 000 Ft” nem forintösszeg: a névérték egész szám (például 1 000 000 vagy 1 000 000 "
         "Ft)!"},
        {"two decimal separators", ColFaceValue, "1.000,000.5", "",
         "„1.000,000.5” nem forintösszeg: a névérték egész szám (például 1 000 000 vagy 1 000 000 "
         "Ft)!"},
        {"fillér", ColFaceValue, "1 000,50", "",
         "„1 000,50” nem egész szám: a névérték egész forint, fillér nélkül!"},
        {"past 32 bits", ColFaceValue, "3 000 000 000 Ft", "",
         "„3 000 000 000 Ft” nem fér el: a névérték -2 147 483 648 és 2 147 483 647 Ft között "
         "lehet!"},
        {"interest past 100", ColInterest, "101%", "",
         "„101%”: Helyes érték csak a 0..100 tartományban!"},
        {"three decimals after 0", ColInterest, "0,125", "",
         "„0,125”: A kamatláb legfeljebb két tizedesjegyű lehet: a több tizedest az import nem "
         "kerekíti el!"},
        {"interest in another unit", ColInterest, "4,75 EUR", "",
         "„4,75 EUR” nem kamatláb: helyes érték egy 0 és 100 közötti szám (például 4,75 vagy "
         "4,75%)!"},
        {"term past 255", ColMonths, "300", "", "„300”: Helyes érték csak a 0..255 tartományban!"},
        {"half a month", ColMonths, "12,5", "",
         "„12,5” nem egész szám: a futamidő hónapjainak száma 0..255!"},
        {"three decimals written with an exponent", ColInterest, "1.2345e1", "",
         "„1.2345e1”: A kamatláb legfeljebb két tizedesjegyű lehet: a több tizedest az import nem "
         "kerekíti el!"},
        {"three decimals and a percent", ColInterest, "4,755%", "",
         "„4,755%”: A kamatláb legfeljebb két tizedesjegyű lehet: a több tizedest az import nem "
         "kerekíti el!"},
        {"a date with a time of day", ColStart, "2027-01-03T10:30:00", "",
         "„2027-01-03T10:30:00” napot és időpontot (10:30:00) is tartalmaz: az Indul oszlopban "
         "csak nap állhat, például 2023-03-15!"},
        {"a second past midnight", ColStart, "2027-01-03 00:00:00.001", "",
         "„2027-01-03 00:00:00.001” napot és időpontot (00:00:00.001) is tartalmaz: az Indul "
         "oszlopban csak nap állhat, például 2023-03-15!"},
        {"midnight of no such day", ColStart, "2023-02-30 00:00:00", "",
         "„2023-02-30 00:00:00”: Érvénytelen Dátum! Írja például 2023.03.15 vagy 2023-03-15 "
         "alakban."},
        {"no such day", ColStart, "2023-02-30", "",
         "„2023-02-30”: Érvénytelen Dátum! Írja például 2023.03.15 vagy 2023-03-15 alakban."},
        {"the year 0, ISO", ColStart, "0000-01-01", "",
         "„0000-01-01”: Érvénytelen Dátum! Írja például 2023.03.15 vagy 2023-03-15 alakban."},
        {"the year 0, dotted", ColStart, "0000.01.01", "",
         "„0000.01.01”: Érvénytelen Dátum! Írja például 2023.03.15 vagy 2023-03-15 alakban."},
        {"month first", ColStart, "03/15/2023", "",
         "„03/15/2023”: Érvénytelen Dátum! Írja például 2023.03.15 vagy 2023-03-15 alakban."},
        {"a long text is cut", ColStart, std::string(50, 'x'), "",
         "„" + std::string(40, 'x') +
             "…”: Érvénytelen Dátum! Írja például 2023.03.15 vagy 2023-03-15 alakban."},
    };
    for (const CellCase& c : cases) {
        const CellCheckResult checked = CheckImportedCell(c.column, c.text, kYear);
        EXPECT_EQ(checked.verdict, CellVerdict::Refused) << c.name;
        // Compared even when the verdict was wrong, as both checks are EXPECT, so a single run
        // shows every differing case together with its message.
        EXPECT_EQ(checked.message, c.message) << c.name;
    }
}

// A whole file and its expected end. `row` is filled only for files that are read, and its default
// keeps the refused cases short.
struct FileCase {
    const char* name;
    std::string csv;
    std::string refusal;                // CsvNoteText of the refusal; empty when read
    std::vector<std::string> row = {};  // the typed cells of the first row when read
};

// Puts a zero byte after each byte, low byte first: "K;" becomes 4B 00 3B 00. This also gives the
// right code unit for a Latin-1 byte such as \xE9, which becomes U+00E9. No byte order mark is
// added, so a case that wants one puts it in front itself.
std::string Utf16Le(std::string_view ascii) {
    std::string text;
    for (const char c : ascii) {
        text += c;
        text += '\0';
    }
    return text;
}

// The cells that all the accepted files below must give, however they write the values. The comma
// in the name is there on purpose: a comma-separated file has to quote it, while the files with a
// semicolon or a tab can leave it bare.
const std::vector<std::string> kBond = {"Kötvény, 2024", "1" NB "000" NB "000", "4,75", "12",
                                        "2024.01.15"};

// The files that are read differ in separator, titles and number forms but lead to the same
// holding. The refused ones show that a wrong encoding or a damaged file is named as such, with
// its line, before its fields are judged as values. Texts with NUL bytes inside carry the "s"
// suffix, because a string made from a plain literal would end at the first NUL.
TEST(RegisterCsvRead, ReadsTheSeparatorsAndRefusesWhatIsNoCsvOfHoldings) {
    using namespace std::string_literals;
    const std::string titles8 = "Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés\r\n";
    const FileCase cases[] = {
        {"comma and titles",
         "Megnevezés,Névérték,Kamat,Hó,Indul\r\n\"Kötvény, 2024\",1000000,4.75,12,2024-01-15\r\n",
         "", kBond},
        {"tab and titles",
         "Megnevezés\tNévérték\tKamat\tHó\tIndul\nKötvény, 2024\t1 000 000\t4,75\t12\t2024.01.15\n",
         "", kBond},
        {"comma without titles", "\"Kötvény, 2024\",\"1,000,000\",4.75%,12,2024-01-15", "", kBond},
        {"semicolon, Hungarian forms", "Kötvény, 2024;1 000 000 Ft;4,75%;12;2024. 01. 15.\r\n", "",
         kBond},
        {"byte order mark and an empty first line",
         "\xEF\xBB\xBF\r\nKötvény, 2024;1000000;4,75;12;2024.01.15\r\n", "", kBond},
        {"UTF-16 with its mark", "\xFF\xFE" + Utf16Le("Megnevez\xE9s;"),
         "1. sor: A fájl UTF-16 kódolású (a bájtsorrend-jele szerint), nem UTF-8. Mentse UTF-8 "
         "kódolással!"},
        {"UTF-16 without a mark", Utf16Le("Kotveny;1000;4,75;12;2024.01.15\r\n"),
         "1. sor: A sorban NUL bájtok állnak: a fájl UTF-16 kódolásúnak látszik, nem UTF-8. Mentse "
         "UTF-8 kódolással!"},
        {"binary", titles8 + "PK\x03\x04\x14\0\0\0\x08\0"s,
         "2. sor: A sorban NUL bájt áll: a fájl nem szöveg, hanem bináris adat!"},
        {"Windows-1250",
         titles8 +
             "Kincstárjegy;1000;1;1;2024.01.01\r\nB\xE1nkbet\xE9t;800 000;4,60;6;2024.03.01\r\n",
         "3. sor: A fájl nem UTF-8 kódolású: a sorban álló „Bánkbetét” bájtjai Windows-1250 vagy "
         "Latin-2 (ISO-8859-2) kódolásra vallanak. Mentse a fájlt UTF-8 kódolással!"},
        {"cut inside a character", titles8 + "Kincstárjegy;1000;1;1;2024.01.01\r\nB\xC3",
         "3. sor: A fájl egy csonka UTF-8 karakterrel ér véget: a fájl csonka!"},
        {"cut inside a line", titles8 + "Kincstárjegy;1000;1;1;2024.01.01\r\nBankbetét;800",
         "3. sor: „Bankbetét;800”: A sorban 2 mező áll (elválasztó: „;”), de legalább 5 kell: "
         "Megnevezés, "
         "Névérték, Kamat, Hó, Indul!"},
        {"cut inside quotes", titles8 + "\"Kincstárjegy;1000;1;1;2024.01.01\r\n",
         "2. sor, Megnevezés oszlop: „\"Kincstárjegy;1000;1;1;2024.01.01”: Lezáratlan "
         "idézőjeles mező!"},
        {"quote inside a field", titles8 + "Kincstárjegy;1000;\"1\"0;1;2024.01.01\r\n",
         "2. sor, Kamat oszlop: „\"1\"0;1;2024.01.01”: Hibás idézőjelezés!"},
        {"NUL inside a name", titles8 + "Kincs\0tárjegy;1000;1;1;2024.01.01\r\n"s,
         "2. sor: A sorban NUL bájt áll: a fájl nem szöveg, hanem bináris adat!"},
        {"past 4 MiB", std::string(kMaxCsvBytes + 1, ' '),
         "A CSV fájl túl nagy (legfeljebb 4 MiB lehet)!"},
        {"value that reads two ways", titles8 + "Kötvény;1.000;4,75;12;2024.01.15\r\n",
         "2. sor, Névérték oszlop: „1.000” kétértelmű: a benne álló „.” vagy „,” ezres tagolás és "
         "tizedesjel is lehet. Írja tagolás nélkül (1000) vagy szóközzel tagolva (1 000)!"},
        {"row without an interest", titles8 + "Kötvény;1000;;12;2024.01.15\r\n",
         "2. sor, Kamat oszlop: A mező üres, a tétel hiányos: mind az öt adata (Megnevezés, "
         "Névérték, Kamat, Hó, Indul) kell!"},
    };
    for (const FileCase& c : cases) {
        // New for each case, because a reading that is refused may already have put earlier rows
        // into its grid.
        RegisterGrid grid;
        // An empty optional means that the file was read to its end. Notes that don't stop the
        // reading go to the callback, which ignores them here.
        const std::optional<CsvNote> refusal =
            ReadRegisterCsv(c.csv, grid, kYear, [](const CsvNote&) {});
        EXPECT_EQ(refusal ? CsvNoteText(*refusal) : "", c.refusal) << c.name;
        // Doesn't run for the refused cases, whose `row` is empty, so what a refused reading
        // leaves in the grid isn't looked at.
        for (std::size_t i = 0; i < c.row.size(); ++i) {
            // The expected cells start at the first typed column, so index 0 is the name and index
            // 4 the start date.
            EXPECT_EQ(grid.Cell(static_cast<int>(i) + FirstTypedColumn, 0), c.row[i]) << c.name;
        }
    }
}

// Like FileCase, but for the columns after the computed ones. An empty text in `details` is itself
// an expectation: that cell must stay empty.
struct DetailCase {
    const char* name;
    std::string csv;
    std::string refusal;  // CsvNoteText of the refusal; empty when read
    // Fajta, Bank, Tulajdonos, Adó, Megjegyzés of the first row when read.
    std::vector<std::string> details = {};
};

// The details are found by their titles, after the typed columns in any order
// and letter case, checked and normalised as the window's cells are; a refused
// one is named with its line, column and text.
TEST(RegisterCsvRead, ReadsTheDetailsByTheirTitles) {
    // The five typed titles and a holding that is valid under them, so that a refusal in this
    // table can come only from what a case adds to one of the two.
    const std::string typed = "Megnevezés;Névérték;Kamat;Hó;Indul";
    const std::string holding = "Kötvény;1000;1;1;2024.01.01";
    const DetailCase cases[] = {
        {"in the order of the export",
         typed + ";Lejár;Hozam;Kifizetés;Fajta;Bank;Tulajdonos;Adó;Megjegyzés\r\n" + holding +
             ";;;;betét;'=OTP;Ωmega Anna;28;  egy megjegyzés \r\n",
         "",
         {"Betét", "=OTP", "Ωmega Anna", "28,00", "egy megjegyzés"}},
        {"in another order and case, among other columns",
         typed + ";MEGJEGYZÉS;Számla;adó; fajta ;TULAJDONOS;bank\r\n" + holding +
             ";jegyzet;12345;15,5 %;ÁLLAMPAPÍR;Béla;MÁK\r\n",
         "",
         {"Állampapír", "MÁK", "Béla", "15,50", "jegyzet"}},
        {"only some, and a line shorter than the titles",
         typed + ";Bank;Adó\r\n" + holding + ";Erste\r\n",
         "",
         {"", "Erste", "", "", ""}},
        {"without a title line, nothing past the typed columns",
         holding + ";;;;Betét;OTP;Anna;28;x\r\n",
         "",
         {"", "", "", "", ""}},
        {"an unknown kind", typed + ";Fajta\r\n" + holding + ";Részvény\r\n",
         "2. sor, Fajta oszlop: „Részvény”: A fajta csak Betét, Állampapír, Kötvény vagy Egyéb "
         "lehet!"},
        {"a tax past 100", typed + ";Adó\r\n" + holding + ";100,01\r\n",
         "2. sor, Adó oszlop: „100,01”: Helyes érték csak a 0..100 tartományban, legfeljebb két "
         "tizedessel!"},
        {"a control character", typed + ";Tulajdonos\r\n" + holding + ";An\x1bna\r\n",
         "2. sor, Tulajdonos oszlop: „An\x1bna”: A szöveg nem tartalmazhat vezérlőkaraktert!"},
        {"a title twice", typed + ";Bank;Megjegyzés;BANK\r\n" + holding + ";a;b;c\r\n",
         "1. sor, Bank oszlop: Az oszlopcím kétszer áll a sorban!"},
        {"broken quoting in a detail", typed + ";Megjegyzés\r\n" + holding + ";\"nyitva\r\n",
         "2. sor, Megjegyzés oszlop: „\"nyitva”: Lezáratlan idézőjeles mező!"},
    };
    for (const DetailCase& c : cases) {
        RegisterGrid grid;
        const std::optional<CsvNote> refusal =
            ReadRegisterCsv(c.csv, grid, kYear, [](const CsvNote&) {});
        EXPECT_EQ(refusal ? CsvNoteText(*refusal) : "", c.refusal) << c.name;
        // Empty for the refused cases. For the others it covers all five details, also those that
        // the file doesn't have, so a value landing in the wrong column is noticed.
        for (std::size_t i = 0; i < c.details.size(); ++i) {
            EXPECT_EQ(grid.Cell(FirstDetailColumn + static_cast<int>(i), 0), c.details[i])
                << c.name << ", detail " << i;
        }
        // Makes sure that finding the details by title hasn't moved the typed columns.
        if (c.refusal.empty()) {
            EXPECT_EQ(grid.Cell(ColName, 0), "Kötvény") << c.name;
        }
    }
}

// A line whose name holds only blanks or control characters, with no other
// typed field, is an empty line: the holdings after it keep their rows, and
// a note says which line was left out when it held any text.
TEST(RegisterCsvRead, SkipsALineWithABlankNameAsEmpty) {
    const std::string csv =
        "Megnevezés;Névérték;Kamat;Hó;Indul\r\n"
        "Első;1000;1;1;2024.01.01\r\n"
        " \t ;;;;\r\n"
        "\x01\x1F;;;;;2024.02.01;10;1010\r\n"
        ";;;;\r\n"
        "  \r\n"
        "Második;2000;2;2;2024.02.01\r\n";
    RegisterGrid grid;
    std::vector<std::string> notes;
    // ASSERT, because the cells below mean nothing if the reading was refused halfway.
    ASSERT_FALSE(ReadRegisterCsv(csv, grid, kYear,
                                 [&](const CsvNote& note) { notes.push_back(CsvNoteText(note)); }));
    EXPECT_EQ(grid.Cell(ColName, 0), "Első");
    EXPECT_EQ(grid.Cell(ColName, 1), "Második");
    EXPECT_EQ(grid.Cell(ColFaceValue, 1), "2" NB "000");
    // Begins with " sor" because each expected note puts its line number and a point in front, as
    // in "3. sor".
    const std::string skipped =
        " sor, Megnevezés oszlop: A mezőben csak szóközök vagy vezérlőkarakterek állnak, a sor "
        "többi mezője üres: a sor üres sorként kimarad.";
    EXPECT_EQ(notes, (std::vector<std::string>{"3." + skipped, "4." + skipped, "6." + skipped}));
}

// 999 holdings are the most a register takes; the line of the 1000th is named.
TEST(RegisterCsvRead, TakesAtMost999Rows) {
    std::string csv = "Megnevezés,Névérték,Kamat,Hó,Indul\n";
    for (int i = 1; i <= 999; ++i) {
        // Appended piece by piece: GCC 12 at -O3 warns of an overlap in
        // "T" + std::to_string(i), which cannot overlap.
        csv += 'T';
        csv += std::to_string(i);
        csv += ",1000,1,1,2024-01-01\n";
    }
    RegisterGrid full;
    EXPECT_FALSE(ReadRegisterCsv(csv, full, kYear, [](const CsvNote&) {}));
    // T1 goes to row 0, so finding T999 in LastRow shows that the register is exactly full and
    // that no row was skipped or lost.
    EXPECT_EQ(full.Cell(ColName, LastRow), "T999");

    csv += "T1000,1000,1,1,2024-01-01\n";
    // A second grid, so that the full one from the first reading can't influence the refusal.
    RegisterGrid past;
    const std::optional<CsvNote> refusal = ReadRegisterCsv(csv, past, kYear, [](const CsvNote&) {});
    // Must stop the test on failure, as the next line dereferences the optional.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(CsvNoteText(*refusal), "1001. sor: Legfeljebb 999 tétel importálható!");
}

}  // namespace
}  // namespace valdorinka
