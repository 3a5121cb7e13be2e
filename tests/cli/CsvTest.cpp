// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV layer in-process: quoting both ways, the line numbers that messages
// carry, the UTF-8 check and the formula guard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DetailedRegister.h"
#include "RegisterFixtures.h"
#include "register/CellFormat.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/Csv.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/RegisterExchange.h"

namespace valdorinka {
namespace {

using Fields = std::vector<std::string>;

// A field is quoted when it holds the separator, a quote, a CR or an LF; blanks at its ends are
// kept without quotes. Quotes inside are doubled, so a field that is a single quote is written as
// four: two around it and two for itself.
TEST(CsvWrite, QuotesOnlyTheFieldsThatNeedIt) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"", ""},
        {"Kincstárjegy 2024", "Kincstárjegy 2024"},
        {" szóköz ", " szóköz "},
        {"a;b", "\"a;b\""},
        {"5\" hüvelyk", "\"5\"\" hüvelyk\""},
        {"\"", "\"\"\"\""},
        {"két\nsor", "\"két\nsor\""},
        {"CR\rbenne", "\"CR\rbenne\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvField(c.text), c.written) << c.text;
    }
    const Fields fields = {"a", "b;c", ""};
    // The empty last field still gets its separator, so the line ends in ";" and a reader finds
    // three fields again, not two.
    EXPECT_EQ(CsvRecordLine(fields), "a;\"b;c\";\r\n");
}

// The plain form writes a date as yyyy-mm-dd from the day its cell means,
// whatever form the cell was typed in, and the import reads it back as that day.
TEST(CsvWrite, PlainFormWritesEveryDateAsIso) {
    // Decides the century of the two-digit years below: seen from 2024, 73 is read as 2073 and 74
    // as 1974. A year written with four digits, such as 0021, is taken as it stands.
    constexpr int kYear = 2024;
    const struct {
        const char* start;
        const char* written;  // the start and maturity fields of the plain line
    } cases[] = {
        {"2023.03.02", "2023-03-02,2023-04-02"}, {"2023. 3. 2", "2023-03-02,2023-04-02"},
        {"2023.3.2.", "2023-03-02,2023-04-02"},  {"  23. 3. 2", "2023-03-02,2023-04-02"},
        {"73.12.31", "2073-12-31,2074-01-31"},   {"74.01.01", "1974-01-01,1974-02-01"},
        {"0021.02.28", "0021-02-28,0021-03-28"},
    };
    for (const auto& c : cases) {
        RegisterGrid grid;
        // 1 000 Ft at 12% for one month earns 10 Ft, so every line ends in 10 and 1010 and the
        // cases differ only in their dates. The term of one month also takes 73.12.31 over the end
        // of the year, to 2074-01-31.
        testing::PutHolding(grid, 0, {"Kötvény", "1" NB "000", "12,00", "1", c.start});
        // The line expected below includes the maturity, yield and payout, which are calculated
        // from the typed cells, so this has to come before the export.
        Recalculate(grid, 0, kYear);
        const std::string csv = RegisterCsv(grid, CsvForm::Plain, kYear);
        // Skips the title line by starting just after the first line end, which leaves only the
        // line of the holding.
        EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
                  std::string("Kötvény,1000,12.00,1,") + c.written + ",10,1010\r\n")
            << c.start;
        RegisterGrid again;
        ASSERT_FALSE(ReadRegisterCsv(csv, again, kYear, [](const CsvNote&) {})) << c.start;
        // Compares the days and not the texts, because the imported cell needn't have the form
        // that was typed: "2023. 3. 2" and "2023.03.02" are the same day.
        EXPECT_EQ(ParseDate(again.Cell(ColStart, 0), kYear), ParseDate(c.start, kYear)) << c.start;
    }
}

// `records` and `lines` run side by side: lines[i] is the line on which records[i] begins, counted
// from 1.
struct ReadCase {
    const char* name;
    std::string text;
    std::vector<Fields> records;
    std::vector<std::size_t> lines;
};

TEST(CsvRead, SplitsRecordsAndCountsLines) {
    const ReadCase cases[] = {
        {"crlf and lf", "a;b\r\nc;d\ne;f", {{"a", "b"}, {"c", "d"}, {"e", "f"}}, {1, 2, 3}},
        {"empty fields", ";;\r\n", {{"", "", ""}}, {1}},
        {"empty line", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
        {"quoted separators and quotes",
         "\"a;b\";\"say \"\"hi\"\"\";\"\"\r\n",
         {{"a;b", "say \"hi\"", ""}},
         {1}},
        {"quoted line breaks move the count",
         "\"x\r\ny\";z\r\nnext\r\n",
         {{"x\r\ny", "z"}, {"next"}},
         {1, 3}},
        {"a lone cr is a character", "a\rb;c\r", {{"a\rb", "c"}}, {1}},
        {"last record without a line end", "a;b", {{"a", "b"}}, {1}},
    };
    for (const ReadCase& c : cases) {
        CsvReader reader(c.text);
        CsvRecord record;
        std::vector<Fields> records;
        std::vector<std::size_t> lines;
        while (reader.Next(record)) {
            // The fields are copied out at once, because the next call of Next is given the same
            // record to fill.
            records.push_back(record.fields);
            lines.push_back(record.line);
        }
        EXPECT_EQ(records, c.records) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(CsvRead, RefusesBrokenQuotingWithItsLine) {
    const struct {
        std::string text;
        std::size_t line;
        std::string message;
    } cases[] = {
        {"ok\r\n\"nyitva;marad\r\nés így\r\n", 2, "Lezáratlan idézőjeles mező!"},
        {"ok\r\n\"zárt\"utána;x\r\n", 2, "Hibás idézőjelezés!"},
        {"ok\r\n\"két\nsor\"x\r\n", 3, "Hibás idézőjelezés!"},
        {"ok\r\nközé\"pe;x\r\n", 2, "Hibás idézőjelezés!"},
    };
    for (const auto& c : cases) {
        CsvReader reader(c.text);
        CsvRecord record;
        try {
            // The valid first record, "ok", has to be read before the fault is reached, hence a
            // loop and not a single call.
            while (reader.Next(record)) {
            }
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CsvSyntaxError& error) {
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_EQ(std::string(error.what()), c.message) << c.text;
        }
    }
}

TEST(CsvUtf8, FindsTheLineOfTheFirstInvalidByte) {
    const struct {
        const char* name;
        std::string text;
        std::optional<std::size_t> line;
    } cases[] = {
        {"ascii", "abc\n", std::nullopt},
        {"two to four bytes", "á\nő€\n\xF0\x9F\x98\x80", std::nullopt},
        {"no-break space",
         "1"
         "\xC2\xA0"
         "000",
         std::nullopt},
        {"windows-1250 byte", "ok\nB\xE1nk", 2},
        {"stray continuation", "\x80", 1},
        {"overlong slash", "a\n\n\xC0\xAF", 3},
        {"overlong three bytes", "\xE0\x80\xAF", 1},
        {"surrogate", "\xED\xA0\x80", 1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 1},
        {"cut at the end", "ok\n\xE2\x82", 2},
        {"cut by a line end", "\xC3\nx", 1},
    };
    for (const auto& c : cases) {
        const std::optional<std::size_t> at = FirstInvalidUtf8Byte(c.text);
        // FirstInvalidUtf8Byte gives an offset, or nothing for valid text; only an offset can be
        // turned into a line.
        EXPECT_EQ(at ? std::optional(LineOfOffset(c.text, *at)) : std::nullopt, c.line) << c.name;
    }
}

// A leading "'" is guarded like the formula characters; otherwise a name that really begins with
// "'=" would lose its first character when read back. Removing the guard takes one "'" and only
// before a character that would have been guarded, so "''idézett" becomes "'idézett", while
// "'57-es sorozat" stays whole.
TEST(CsvFormulaGuard, GuardsWhatASpreadsheetWouldRunAndComesBackWhole) {
    const struct {
        std::string name;
        std::string written;
    } cases[] = {
        {"=HYPERLINK(\"x\")", "'=HYPERLINK(\"x\")"},
        {"+36 1 234 5678", "'+36 1 234 5678"},
        {"-5%", "'-5%"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTab", "'\tTab"},
        {"\rCR", "'\rCR"},
        {"'idézett", "''idézett"},
        {"'", "''"},
        {"Kötvény = 5%", "Kötvény = 5%"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuardFormula(c.name), c.written) << c.name;
        EXPECT_EQ(UnguardFormula(c.written), c.name) << c.written;
    }
    // A "'" typed by hand before an ordinary name is the name's own.
    EXPECT_EQ(UnguardFormula("'57-es sorozat"), "'57-es sorozat");
}

// The reading stops at the first refusal and reports the line it came from,
// also for a record that spans lines.
TEST(RegisterCsvRead, ReportsTheLineWhereTheRecordBegins) {
    const std::string csv =
        "Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés\r\n"
        "\"Két\r\nsoros\";1000;1;1;2024.01.01;;;\r\n"
        "Harmadik;1000;1;300;2024.01.01\r\n";
    RegisterGrid grid;
    std::vector<CsvNote> informed;
    const std::optional<CsvNote> refusal =
        ReadRegisterCsv(csv, grid, 2024, [&](const CsvNote& note) { informed.push_back(note); });
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->line, 4u);
    EXPECT_EQ(CsvNoteText(*refusal),
              "4. sor, Hó oszlop: „300”: Helyes érték csak a 0..255 tartományban!");
    EXPECT_TRUE(informed.empty());
    // The holding before the refused one is already in the grid, so a caller must not take the
    // grid as a whole import when a refusal comes back.
    EXPECT_EQ(grid.Cell(ColName, 0), "Két\r\nsoros");
}

TEST(RegisterCsvRead, SkipsAByteOrderMarkAndTheTitleLine) {
    const std::string csv =
        "\xEF\xBB\xBF"
        "Megnevezés;Névérték;Kamat;Hó;Indul\n"
        "'=1+1;-5000;5,25;12;2024.01.15\n";
    RegisterGrid grid;
    ASSERT_FALSE(ReadRegisterCsv(csv, grid, 2024, [](const CsvNote&) {}));
    EXPECT_EQ(grid.Cell(ColName, 0), "=1+1");
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: written together, the zeros would become part of \xA0.
    EXPECT_EQ(grid.Cell(ColFaceValue, 0),
              "-5\xC2\xA0"
              "000");
    // With one holding in row 0 and nothing in row 1, the title line wasn't taken for a holding.
    EXPECT_TRUE(grid.Cell(ColName, 1).empty());
}

// Both forms carry the details after "Kifizetés", the cell texts with their
// formula guards and the plain form without, and the import, and after it the
// window's adoption of the register, gives every cell back as it was.
TEST(CsvDetails, ExportAndImportKeepEveryDetail) {
    constexpr int kYear = 2024;
    RegisterGrid grid;
    testing::PutDetailedRegister(grid);
    // The holding looked for has a name, bank, owner and remark that begin with formula
    // characters, so the two forms show the difference: "'=Betét" in the cell texts and "=Betét"
    // in the plain form. Its interest is quoted only in neither or both by the separator's rule:
    // "1,25" holds the decimal comma, while 1.25 needs no quotes between commas.
    const struct {
        CsvForm form;
        std::string titles;
        std::string line;  // the line of one holding
    } cases[] = {
        {CsvForm::CellTexts,
         "Megnevezés;Névérték;Kamat;Hó;Indul;Lejár;Hozam;Kifizetés;Fajta;Bank;Tulajdonos;Adó;"
         "Megjegyzés\r\n",
         "'=Betét;40" NB "000" NB "000;\"1,25\";6;2024.01.01;2024.07.01;250" NB "000;40" NB "250" NB
         "000;Betét;'=Erste;'+Béla;;'-\r\n"},
        {CsvForm::Plain,
         "Megnevezés,Névérték,Kamat,Hó,Indul,Lejár,Hozam,Kifizetés,Fajta,Bank,Tulajdonos,Adó,"
         "Megjegyzés\r\n",
         "=Betét,40000000,1.25,6,2024-01-01,2024-07-01,250000,40250000,Betét,=Erste,+Béla,,-\r\n"},
    };
    for (const auto& c : cases) {
        const std::string csv = RegisterCsv(grid, c.form, kYear);
        EXPECT_TRUE(csv.starts_with(c.titles)) << csv;
        // The line end in front ties the match to the start of a line, so the text can't be found
        // in the middle of another holding.
        EXPECT_NE(csv.find("\r\n" + c.line), std::string::npos) << csv;

        RegisterGrid again;
        // Any note counts as a failure here, because the program's own export should be read back
        // without remarks.
        ASSERT_FALSE(ReadRegisterCsv(
            csv, again, kYear, [](const CsvNote& note) { ADD_FAILURE() << CsvNoteText(note); }));
        RegisterGrid adopted;
        AdoptRegister(adopted, again);
        // Goes through the empty rows too, so a holding that appears where there was none is also
        // found.
        for (int row = 0; row < RowCount; ++row) {
            for (int column = FirstDataColumn; column <= LastDetailColumn; ++column) {
                if (column > LastTypedColumn && column < FirstDetailColumn) {
                    continue;  // computed, not read
                }
                ASSERT_EQ(again.Cell(column, row), grid.Cell(column, row))
                    << "row " << row << ", column " << column << "\n"
                    << csv;
                // Compared with the first grid and not with the imported one, so the whole way
                // from export to adoption has to keep the cell.
                ASSERT_EQ(adopted.Cell(column, row), grid.Cell(column, row))
                    << "adopted row " << row << ", column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace valdorinka
