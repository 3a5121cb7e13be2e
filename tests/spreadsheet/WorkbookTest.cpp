// SPDX-License-Identifier: GPL-3.0-or-later
// Workbooks read whole: .xlsx and .ods files built part by part in memory
// (each cell type, sparse and repeated cells, the sheet chosen), the files
// that are refused and how, and the register's own exported workbook read
// back.

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "DetailedRegister.h"
#include "PackedZip.h"
#include "TempFolder.h"
#include "files/FileAccessError.h"
#include "files/OutputFile.h"
#include "register/Register.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/ImportedCell.h"
#include "spreadsheet/RegisterExchange.h"
#include "spreadsheet/Workbook.h"
#include "spreadsheet/WorkbookZip.h"

namespace valdorinka {
namespace {

using testing::Bytes;
using testing::PackZip;
using testing::ZipPart;

// Checks the workbook reader from archive to table. Helpers write the XML parts of an .xlsx or
// .ods, PackZip turns them into bytes, and ReadWorkbook passes those to the reader and returns
// either the refusal or the records, which ExpectCell compares for sheets of a single cell at C5.
// Later tests damage such archives, inflate them past the size limit, or go through real files,
// among them a register that is exported, read and imported again. The tests share no state but
// the process's locale, which the last one changes and puts back.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A sheet of an .xlsx: its name and the rows of its sheetData.
struct XlsxSheet {
    // Name and rows are pasted into the XML as they stand, so a test must escape markup characters
    // itself and can also write rows that are damaged on purpose.
    std::string name;
    std::string rows;
    bool chart = false;  // a chart sheet, with no cells
};

// The parts of a workbook whose sheets are `sheets`, with the shared strings
// and the styles given (none where empty) and `workbookProperties` in the
// workbook part.
std::vector<ZipPart> XlsxParts(const std::vector<XlsxSheet>& sheets,
                               const std::string& sharedStrings = {},
                               const std::string& styles = {},
                               const std::string& workbookProperties = {}) {
    const std::string relationships =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string package = "http://schemas.openxmlformats.org/package/2006/relationships";
    // The order is relied on by tests that change single parts: [0] is the content types, [1] the
    // package's relationships, and the sheets follow from [2].
    std::vector<ZipPart> parts;
    parts.push_back({"[Content_Types].xml", "<Types/>"});
    parts.push_back({"_rels/.rels", "<Relationships xmlns=\"" + package +
                                        "\"><Relationship Id=\"rId1\" Type=\"" + relationships +
                                        "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                        "</Relationships>"});
    std::string workbook = "<workbook xmlns=\"" + std::string(kMain) + "\" xmlns:r=\"" +
                           relationships + "\">" + workbookProperties + "<sheets>";
    std::string links = "<Relationships xmlns=\"" + package + "\">";
    // Each sheet is entered three times: in the workbook by name and id, in the links from that id
    // to a part, and as the part itself. The first sheet gets rId1 and xl/worksheets/sheet1.xml.
    // If the three disagree, the reader can't get from the name to the cells.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string id = "rId" + std::to_string(i + 1);
        const std::string kind = sheets[i].chart ? "chartsheet" : "worksheet";
        // Relative to xl/, where the workbook part lies; the prefix is added only for the name in
        // the archive.
        const std::string part = kind + "s/sheet" + std::to_string(i + 1) + ".xml";
        workbook += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + std::to_string(i + 1) +
                    "\" r:id=\"" + id + "\"/>";
        links += "<Relationship Id=\"" + id + "\" Type=\"" + relationships + "/" + kind +
                 "\" Target=\"" + part + "\"/>";
        parts.push_back({"xl/" + part, sheets[i].chart
                                           ? "<chartsheet xmlns=\"" + std::string(kMain) + "\"/>"
                                           : "<worksheet xmlns=\"" + std::string(kMain) +
                                                 "\"><sheetData>" + sheets[i].rows +
                                                 "</sheetData></worksheet>"});
    }
    // An empty argument leaves out both the part and its link, so the plain cases also show that a
    // workbook without shared strings or styles is read.
    if (!sharedStrings.empty()) {
        links += "<Relationship Id=\"rIdS\" Type=\"" + relationships +
                 "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.push_back({"xl/sharedStrings.xml",
                         "<sst xmlns=\"" + std::string(kMain) + "\">" + sharedStrings + "</sst>"});
    }
    if (!styles.empty()) {
        // This target starts with a slash and so counts from the root of the package, while the
        // sheets' targets are relative. The percentage and date cases fail if either form isn't
        // resolved.
        links += "<Relationship Id=\"rIdT\" Type=\"" + relationships +
                 "/styles\" Target=\"/xl/styles.xml\"/>";
        parts.push_back({"xl/styles.xml", "<styleSheet xmlns=\"" + std::string(kMain) + "\">" +
                                              styles + "</styleSheet>"});
    }
    // Added last because the loop and the optional parts above had to finish collecting their
    // entries. The reader therefore meets the sheets before the workbook that names them.
    parts.push_back({"xl/workbook.xml", workbook + "</sheets></workbook>"});
    parts.push_back({"xl/_rels/workbook.xml.rels", links + "</Relationships>"});
    return parts;
}

Bytes Xlsx(const std::vector<XlsxSheet>& sheets, const std::string& sharedStrings = {},
           const std::string& styles = {}, const std::string& workbookProperties = {}) {
    // Deflated, whereas Ods below stores its parts as they are, so between them the tests cover
    // both ways of packing.
    return PackZip(XlsxParts(sheets, sharedStrings, styles, workbookProperties), true);
}

// The parts of an .ods whose content.xml holds the tables `tables`.
std::vector<ZipPart> OdsParts(const std::string& tables) {
    // The test of the size limit and the one of refusals change content.xml as parts[1], so the
    // order of these two must stay.
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<office:document-content"
         " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
         " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
         " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
         " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
         "<office:body><office:spreadsheet>" +
             tables + "</office:spreadsheet></office:body></office:document-content>"},
    };
}

Bytes Ods(const std::string& tables) {
    return PackZip(OdsParts(tables));
}

std::string OdsTable(const std::string& name, const std::string& rows) {
    // Both arguments go in as raw XML. Tables joined with + become the sheets of one workbook, in
    // that order.
    return "<table:table table:name=\"" + name + "\">" + rows + "</table:table>";
}

std::string Text(const Bytes& bytes) {
    // One character for each byte, so an offset found in the text is the same offset in the
    // archive. ClaimSize and the damaged sheet depend on that.
    return std::string(bytes.begin(), bytes.end());
}
Bytes ToBytes(std::string_view text) {
    // A literal passed here ends at its first null byte, so the samples must not contain one.
    return Bytes(text.begin(), text.end());
}

// Exactly one outcome counts: without a refusal the file was read, and the records may still be
// empty, as for an empty sheet.
struct Read {
    std::optional<std::string> refusal;
    std::vector<TableRecord> records;
};

Read ReadWorkbook(const Bytes& bytes) {
    Read read;
    // A record from an earlier read. The reader must clear it even when it refuses the file, or a
    // caller would go on with rows that belong to something else.
    read.records.push_back({.line = 99, .fields = {"left over"}});
    read.refusal = ReadWorkbookBytes(bytes, read.records);
    if (read.refusal) {
        // A refusal that comes after some rows were read must not leave those rows behind either.
        EXPECT_TRUE(read.records.empty()) << *read.refusal;
    }
    return read;
}

// What a sheet of one cell, at C5, reads as: its field and kind, or the
// refusal.
struct CellCase {
    const char* name;
    std::string cell;  // the XML of the cell (.xlsx) or of its row's cells (.ods)
    // Compared only when `refusal` is empty; the refused cases leave it as "".
    std::string field;
    CellKind kind = CellKind::Text;
    std::string refusal = {};  // all of it
};

void ExpectCell(const CellCase& c, const Read& read) {
    // A refusal is compared in full and nothing else is looked at. A cell that was wrongly
    // accepted shows up as "read" in the failure message.
    if (!c.refusal.empty()) {
        EXPECT_EQ(read.refusal.value_or("read"), c.refusal) << c.name;
        return;
    }
    // ASSERT, because the lines below index into records that a refused file doesn't have.
    ASSERT_FALSE(read.refusal) << c.name << ": " << *read.refusal;
    ASSERT_EQ(read.records.size(), 1u) << c.name;
    const TableRecord& record = read.records[0];
    EXPECT_EQ(record.line, 5u) << c.name;
    // Three fields, A to C: the cell at C5 is the rightmost one with a value, so empty cells
    // around it must not have widened the record.
    ASSERT_EQ(record.fields.size(), 3u) << c.name;
    EXPECT_EQ(record.fields[2], c.field) << c.name;
    EXPECT_EQ(record.kinds[2], c.kind) << c.name;
    // The place is what a later message shows the user, so it must name the sheet and the cell
    // even though rows 1 to 4 gave no record.
    EXPECT_EQ(record.places[2], "Munka1!C5") << c.name;
}

// A cell's s attribute is an index into cellXfs, counted from 0: s="1" is format 10, s="3" is the
// date code 164, s="5" the forint code 166. The dxfs entry gives 166 again as "0%"; if the reader
// took that one, the 1000 of the forint case would become 100000%.
constexpr const char* kXlsxStyles =
    "<numFmts><numFmt numFmtId=\"164\" formatCode=\"yyyy\\.mm\\.dd\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"0.000%\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"#,##0&quot; Ft&quot;\"/></numFmts>"
    // Not cell styles: their formats must not count.
    "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
    "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"10\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/>"
    "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"20\"/><xf numFmtId=\"46\"/>"
    "<xf numFmtId=\"22\"/><xf numFmtId=\"9\"/></cellXfs>"
    "<dxfs><dxf><numFmt numFmtId=\"166\" formatCode=\"0%\"/></dxf></dxfs>";

// Cells name these by position, from 0 to 2, so index 3 is the first that doesn't exist. The
// second joins two runs and must keep the blank at its end, while the phonetic text inside it must
// not appear.
constexpr const char* kSharedStrings =
    "<si><t>Állampapír ő ű</t></si>"
    "<si><r><rPr><b/></rPr><t>Köt</t></r><r><t xml:space=\"preserve\">vény </t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>"
    "<si><t>a_x000D_b</t></si>";

TEST(XlsxWorkbook, ReadsEachTypeOfCell) {
    // Each refusal starts by naming the sheet, the row and the column, so that the user can find
    // the cell.
    const std::string kRefused = "Munka1 munkalap, 5. sor, C oszlop: ";
    // The field depends on the type first and on the format second. With s="1" the stored
    // 5.2499999999999998E-2 becomes "5.25%"; with s="7" the same kind of number is a span, and
    // 1.25 days give "30:00:00". A style index past the ten defined ones isn't an error: the value
    // is read as a plain number. Dates and times come back as texts, percentages as numbers.
    const CellCase cases[] = {
        {"shared string", R"(<c r="C5" t="s"><v>0</v></c>)", "Állampapír ő ű"},
        {"rich text runs, phonetic runs left out", R"(<c r="C5" t="s"><v>1</v></c>)", "Kötvény "},
        {"escaped control character", R"(<c r="C5" t="s"><v>2</v></c>)", "a\rb"},
        {"inline string of runs",
         R"(<c r="C5" t="inlineStr"><is><r><t>Be</t></r><r><t>tét</t></r></is></c>)", "Betét"},
        {"formula's text", R"(<c r="C5" t="str"><f>A1&amp;"x"</f><v>nevex</v></c>)", "nevex"},
        {"number", R"(<c r="C5"><v>5000000</v></c>)", "5000000", CellKind::Number},
        {"number's 17 digits", R"(<c r="C5" t="n"><v>4.0999999999999996</v></c>)", "4.1",
         CellKind::Number},
        {"formula's number", R"(<c r="C5"><f>B5*2</f><v>12</v></c>)", "12", CellKind::Number},
        {"number with a format of forints", R"(<c r="C5" s="5"><v>1000</v></c>)", "1000",
         CellKind::Number},
        {"percentage", R"(<c r="C5" s="1"><v>5.2499999999999998E-2</v></c>)", "5.25%",
         CellKind::Number},
        {"percentage of a format of its own", R"(<c r="C5" s="4"><v>0.07</v></c>)", "7%",
         CellKind::Number},
        {"whole percentage", R"(<c r="C5" s="9"><v>1</v></c>)", "100%", CellKind::Number},
        {"date", R"(<c r="C5" s="2"><v>45306</v></c>)", "2024-01-15"},
        {"date of a format of its own", R"(<c r="C5" s="3"><v>44635</v></c>)", "2022-03-15"},
        {"date and time", R"(<c r="C5" s="8"><v>45306.75</v></c>)", "2024-01-15 18:00:00"},
        {"time", R"(<c r="C5" s="6"><v>0.5</v></c>)", "12:00:00"},
        {"span of time", R"(<c r="C5" s="7"><v>1.25</v></c>)", "30:00:00"},
        {"ISO date", R"(<c r="C5" t="d"><v>2024-01-15T00:00:00Z</v></c>)", "2024-01-15"},
        {"style past the styles", R"(<c r="C5" s="99"><v>2</v></c>)", "2", CellKind::Number},
        {"boolean", R"(<c r="C5" t="b"><v>1</v></c>)", "", CellKind::Text,
         kRefused + "„IGAZ” logikai érték, nem szám vagy szöveg."},
        {"boolean of a formula", R"(<c r="C5" t="b"><f>1=2</f><v>0</v></c>)", "", CellKind::Text,
         kRefused + "„HAMIS” logikai érték, nem szám vagy szöveg."},
        {"error", R"(<c r="C5" t="e"><f>1/0</f><v>#DIV/0!</v></c>)", "", CellKind::Text,
         kRefused + "„#DIV/0!” hibaérték: a cella képlete hibát ad, nem számot vagy szöveget."},
        {"formula without a result", R"(<c r="C5"><f>A1+A2</f></c>)", "", CellKind::Text,
         kRefused +
             "„=A1+A2” képlet, amelynek eredményét a munkafüzet nem tárolja (számítás nélkül "
             "mentették): nyissa meg és mentse újra egy táblázatkezelőben!"},
        {"formula with an empty result", R"(<c r="C5"><f>A1+A2</f><v></v></c>)", "", CellKind::Text,
         kRefused + "„=A1+A2” képlet, amelynek eredményét"},
        {"shared formula without a result", R"(<c r="C5"><f t="shared" si="0"/></c>)", "",
         CellKind::Text, kRefused + "képlet, amelynek eredményét"},
        {"date on the day that never was", R"(<c r="C5" s="2"><v>60</v></c>)", "", CellKind::Text,
         kRefused + "„60” dátumként 1900. február 29. volna, ilyen nap nem létezik: írja be a "
                    "dátumot újra!"},
        {"no number", R"(<c r="C5"><v>abc</v></c>)", "", CellKind::Text,
         kRefused + "„abc” nem olvasható érték: a munkafüzet sérült."},
        {"no shared string", R"(<c r="C5" t="s"><v>3</v></c>)", "", CellKind::Text,
         kRefused + "„3” sorszámú szöveg nincs a munkafüzetben: a munkafüzet sérült."},
        {"unknown type", R"(<c r="C5" t="x"><v>1</v></c>)", "", CellKind::Text,
         kRefused + "„x” típusú cella ismeretlen: a munkafüzet sérült."},
    };
    for (const CellCase& c : cases) {
        // Refusals are compared from their start: some are given in part.
        CellCase expected = c;
        // Each case gets the same strings and styles, so the s and t attributes in the table mean
        // the same throughout.
        const Read read = ReadWorkbook(
            Xlsx({{"Munka1", "<row r=\"5\">" + c.cell + "</row>"}}, kSharedStrings, kXlsxStyles));
        // When the refusal begins as expected, the whole of it becomes the expected text and
        // ExpectCell passes. Otherwise the short form stays, and the failure prints both.
        if (!c.refusal.empty() && read.refusal && read.refusal->starts_with(c.refusal)) {
            expected.refusal = *read.refusal;
        }
        ExpectCell(expected, read);
    }
}

// One serial, two dates: 43844 is 2024-01-15 counted from 1904 but 2020-01-14 counted from 1900,
// 1462 days earlier. A flag that was overlooked would shift each date by that much without any
// error.
TEST(XlsxWorkbook, ReadsTheDaysOfThe1904System) {
    const std::string styles = "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
    const std::string rows = R"(<row r="5"><c r="C5" s="1"><v>43844</v></c></row>)";
    // Both spellings of a true value in XML have to switch the system.
    for (const char* flag : {"1", "true"}) {
        const Read read =
            ReadWorkbook(Xlsx({{"Munka1", rows}}, {}, styles,
                              "<workbookPr date1904=\"" + std::string(flag) + "\"/>"));
        // ExpectCell doesn't look at the cell's XML, so the rows stand there merely to fill the
        // field.
        ExpectCell({"1904", rows, "2024-01-15"}, read);
    }
    // The attribute being present isn't enough: "0" must leave the 1900 system in force.
    ExpectCell({"1900", rows, "2020-01-14"},
               ReadWorkbook(Xlsx({{"Munka1", rows}}, {}, styles, "<workbookPr date1904=\"0\"/>")));
}

TEST(XlsxWorkbook, PlacesSparseCellsByTheirReferences) {
    // A row without a number follows the one before; a cell without a
    // reference follows the one before in its row. A cell with a style alone,
    // an empty value or a formula's empty text holds nothing.
    const Read read = ReadWorkbook(
        Xlsx({{"Munka1", R"(<row r="2"><c r="B2"><v>1</v></c></row>)"
                         R"(<row r="4" spans="1:5"><c r="A4" s="1"/><c r="B4"><v/></c>)"
                         R"(<c r="C4" t="str"><f>""</f><v></v></c>)"
                         R"(<c r="D4"><v>2</v></c><c><v>3</v></c></row>)"
                         R"(<row><c><v>4</v></c></row>)"
                         R"(<row r="7"/>)"}}));
    ASSERT_FALSE(read.refusal) << *read.refusal;
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0].line, 2u);
    EXPECT_EQ(read.records[0].fields, (std::vector<std::string>{"", "1", "", "", ""}));
    EXPECT_EQ(read.records[1].line, 4u);
    EXPECT_EQ(read.records[1].fields, (std::vector<std::string>{"", "", "", "2", "3"}));
    EXPECT_EQ(read.records[2].line, 5u);
    EXPECT_EQ(read.records[2].fields, (std::vector<std::string>{"4", "", "", "", ""}));
    // The place comes from the position that was counted, as neither the row nor the cell gave
    // one.
    EXPECT_EQ(read.records[2].places[0], "Munka1!A5");

    // Positions outside the sheet: a column past XFD, a row 0, a row past the last by its number
    // or by counting on, and a cell outside any row. The message quotes the offending reference or
    // number where there is one.
    const struct {
        const char* rows;
        const char* refusal;
    } damaged[] = {
        {R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)",
         "Munka1 munkalap: a(z) „XFE1” cellahivatkozás érvénytelen, a munkafüzet sérült!"},
        {R"(<row r="0"><c><v>1</v></c></row>)",
         "Munka1 munkalap: a(z) „0” sorszám érvénytelen, a munkafüzet sérült!"},
        {R"(<row r="1048577"><c><v>1</v></c></row>)",
         "Munka1 munkalap: a(z) „1048577” sorszám érvénytelen, a munkafüzet sérült!"},
        {R"(<row r="1048576"/><row><c><v>1</v></c></row>)",
         "Munka1 munkalap: a sorai a munkalap utolsó sora után is folytatódnak, a munkafüzet "
         "sérült!"},
        {R"(<c><v>1</v></c>)",
         "Munka1 munkalap: egy cellája a munkalap sorain vagy oszlopain kívül áll, a munkafüzet "
         "sérült!"},
    };
    for (const auto& d : damaged) {
        // value_or turns a file that was wrongly accepted into the word "read", so the failure
        // shows what happened.
        EXPECT_EQ(ReadWorkbook(Xlsx({{"Munka1", d.rows}})).refusal.value_or("read"), d.refusal)
            << d.rows;
    }
    // Each reference is valid by itself; only building the table finds the clash. Taking either
    // value would hide that the file is damaged.
    const Read twice = ReadWorkbook(
        Xlsx({{"Munka1", R"(<row r="1"><c r="A1"><v>1</v></c><c r="A1"><v>2</v></c></row>)"}}));
    EXPECT_EQ(twice.refusal.value_or("read"),
              "Munka1 munkalap, 1. sor, A oszlop: a cella kétszer áll a munkalapon: a munkafüzet "
              "sérült!");
}

// A sheet named Nyilvántartás is chosen wherever it stands, here second. Without one the first
// sheet with cells is read, so a leading chart sheet is passed over.
TEST(XlsxWorkbook, ReadsTheRegistersSheetElseTheFirst) {
    const std::string one = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    const std::string two = R"(<row r="1"><c r="A1"><v>2</v></c></row>)";
    const struct {
        std::vector<XlsxSheet> sheets;
        std::string field;
        std::string place;
    } cases[] = {
        {{{"Munka1", one}, {"Nyilvántartás", two}}, "2", "Nyilvántartás!A1"},
        {{{"Munka1", one}, {"Munka2", two}}, "1", "Munka1!A1"},
        {{{"Diagram", "", true}, {"Munka2", two}}, "2", "Munka2!A1"},
    };
    for (const auto& c : cases) {
        const Read read = ReadWorkbook(Xlsx(c.sheets));
        ASSERT_FALSE(read.refusal) << *read.refusal;
        ASSERT_EQ(read.records.size(), 1u);
        EXPECT_EQ(read.records[0].fields[0], c.field);
        EXPECT_EQ(read.records[0].places[0], c.place);
    }
    // With nothing but a chart there is no sheet to fall back on, and that is a refusal.
    EXPECT_EQ(ReadWorkbook(Xlsx({{"Diagram", "", true}})).refusal,
              "A munkafüzetben nincs munkalap.");
    // A sheet without cells is a valid file with no records, unlike a workbook without a sheet.
    const Read empty = ReadWorkbook(Xlsx({{"Üres", ""}}));
    EXPECT_FALSE(empty.refusal);
    EXPECT_TRUE(empty.records.empty());
}

TEST(XlsxWorkbook, ReadsTheStrictForm) {
    // The same workbook as in the other tests with its namespaces exchanged, so a failure here can
    // only come from the names and not from the structure.
    std::vector<ZipPart> parts =
        XlsxParts({{"Munka1", R"(<row r="5"><c r="C5"><v>7</v></c></row>)"}});
    for (ZipPart& part : parts) {
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{kMain,
                                                  "http://purl.oclc.org/ooxml/spreadsheetml/main"},
              {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
               "http://purl.oclc.org/ooxml/officeDocument/relationships"}}) {
            // Searching on from the replaced spot ends, because the new text doesn't contain the
            // old one. The relationships' name is also the start of each link's type, so this pass
            // changes the types along with the namespace.
            for (std::size_t at = part.bytes.find(from); at != std::string::npos;
                 at = part.bytes.find(from, at)) {
                part.bytes.replace(at, from.size(), to);
            }
        }
    }
    ExpectCell({"strict", "", "7", CellKind::Number}, ReadWorkbook(PackZip(parts)));
}

std::string OdsRow(const std::string& cells, const std::string& attributes = {}) {
    // `attributes` is joined directly to the element's name, so it must begin with a blank.
    return "<table:table-row" + attributes + ">" + cells + "</table:table-row>";
}

// Four empty rows, then row 5 with two empty cells before `cells`.
std::string OdsFifthRow(const std::string& cells) {
    // One repeated empty row stands for rows 1 to 4 and one repeated empty cell for A and B, which
    // puts `cells` at C5. So even the simplest .ods case depends on repeats being counted.
    return R"(<table:table-row table:number-rows-repeated="4"><table:table-cell/></table:table-row>)" +
           OdsRow(R"(<table:table-cell table:number-columns-repeated="2"/>)" + cells);
}

TEST(OdsWorkbook, ReadsEachTypeOfCell) {
    const std::string kRefused = "Munka1 munkalap, 5. sor, C oszlop: ";
    // The typed value is read in preference to the text that is displayed: 0.0525 with the text
    // 5,25% gives "5.25%", and a string value wins over its paragraph. In the error case the float
    // type and its 0 look valid, and the calcext type must prevail. A note's text is left out, and
    // paragraphs and line breaks become line feeds.
    const CellCase cases[] = {
        {"text",
         R"(<table:table-cell office:value-type="string"><text:p>Állampapír ő ű</text:p></table:table-cell>)",
         "Állampapír ő ű"},
        {"text of spans, spaces, a tab and paragraphs",
         R"(<table:table-cell office:value-type="string"><office:annotation><text:p>megjegyzés</text:p></office:annotation>)"
         R"(<text:p><text:span>Köt</text:span>vény<text:s text:c="2"/>a<text:tab/>b<text:line-break/>c</text:p><text:p>d<text:s/></text:p></table:table-cell>)",
         "Kötvény  a\tb\nc\nd "},
        {"text of its value",
         R"(<table:table-cell office:value-type="string" office:string-value="érték"><text:p>látszik</text:p></table:table-cell>)",
         "érték"},
        {"text without a type", R"(<table:table-cell><text:p>régi</text:p></table:table-cell>)",
         "régi"},
        {"number",
         R"(<table:table-cell office:value-type="float" office:value="1000000"><text:p>1 000 000</text:p></table:table-cell>)",
         "1000000", CellKind::Number},
        {"currency", R"(<table:table-cell office:value-type="currency" office:value="250000.5"/>)",
         "250000.5", CellKind::Number},
        {"percentage",
         R"(<table:table-cell office:value-type="percentage" office:value="0.0525"><text:p>5,25%</text:p></table:table-cell>)",
         "5.25%", CellKind::Number},
        {"formula's number",
         R"(<table:table-cell table:formula="of:=[.A1]*2" office:value-type="float" office:value="12"/>)",
         "12", CellKind::Number},
        {"date", R"(<table:table-cell office:value-type="date" office:date-value="2024-01-15"/>)",
         "2024-01-15"},
        {"date and time",
         R"(<table:table-cell office:value-type="date" office:date-value="2024-01-15T08:30:00"/>)",
         "2024-01-15 08:30:00"},
        {"time", R"(<table:table-cell office:value-type="time" office:time-value="PT12H30M00S"/>)",
         "12:30:00"},
        {"boolean",
         R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>IGAZ</text:p></table:table-cell>)",
         "", CellKind::Text, kRefused + "„IGAZ” logikai érték, nem szám vagy szöveg."},
        {"boolean without text",
         R"(<table:table-cell office:value-type="boolean" office:boolean-value="false"/>)", "",
         CellKind::Text, kRefused + "„HAMIS” logikai érték, nem szám vagy szöveg."},
        {"error",
         R"(<table:table-cell table:formula="of:=1/0" office:value-type="float" office:value="0" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell>)",
         "", CellKind::Text,
         kRefused + "„#DIV/0!” hibaérték: a cella képlete hibát ad, nem számot vagy szöveget."},
        {"formula without a result", R"(<table:table-cell table:formula="of:=[.A1]+[.A2]"/>)", "",
         CellKind::Text,
         kRefused + "„=[.A1]+[.A2]” képlet, amelynek eredményét a munkafüzet nem tárolja (számítás "
                    "nélkül mentették): nyissa meg és mentse újra egy táblázatkezelőben!"},
        {"no number", R"(<table:table-cell office:value-type="float" office:value="x"/>)", "",
         CellKind::Text, kRefused + "„x” nem olvasható érték: a munkafüzet sérült."},
        {"no date",
         R"(<table:table-cell office:value-type="date" office:date-value="2023-02-29"/>)", "",
         CellKind::Text,
         kRefused +
             "„2023-02-29” nem olvasható dátum (az 1–9999. évek egy napja kell): a munkafüzet "
             "sérült!"},
    };
    for (const CellCase& c : cases) {
        // A column of one cell past the cell, empty, as wide as the sheet.
        ExpectCell(c, ReadWorkbook(Ods(OdsTable("Munka1", OdsFifthRow(c.cell)))));
    }
}

TEST(OdsWorkbook, RepeatsCellsAndRowsButNotEmptyOnes) {
    // The empty header row is row 1, so the ones stand in row 2. The empty rows 3 and 4 move the
    // count on, the x stands in rows 5 and 6, and the last repeat ends at 6 + 1048570 = 1048576,
    // the last row of a sheet.
    const std::string rows =
        OdsRow(
            R"(<table:table-cell office:value-type="float" office:value="1" table:number-columns-repeated="3"/>)"
            R"(<table:table-cell table:number-columns-repeated="16380"/>)") +
        OdsRow(R"(<table:table-cell table:number-columns-repeated="1024"/>)",
               R"( table:number-rows-repeated="2")") +
        OdsRow(
            R"(<table:covered-table-cell office:value-type="void"/><table:table-cell office:value-type="string"><text:p>x</text:p></table:table-cell>)",
            R"( table:number-rows-repeated="2")") +
        OdsRow(R"(<table:table-cell table:number-columns-repeated="16384"/>)",
               R"( table:number-rows-repeated="1048570")");
    const Read read = ReadWorkbook(Ods(OdsTable(
        "Munka1", "<table:table-header-rows>" + OdsRow("") + "</table:table-header-rows>" + rows)));
    ASSERT_FALSE(read.refusal) << *read.refusal;
    // Three records from more than a million rows: empty repeats must be counted but not written
    // out, or a file of a few lines would fill the memory.
    ASSERT_EQ(read.records.size(), 3u);
    EXPECT_EQ(read.records[0].line, 2u);
    // Three fields, although the row goes on for 16380 more empty cells: only cells that hold
    // something set the width.
    EXPECT_EQ(read.records[0].fields, (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(read.records[1].line, 5u);
    EXPECT_EQ(read.records[1].fields, (std::vector<std::string>{"", "x", ""}));
    // The repeated row gives a record of its own for each repeat, with its own line and places.
    EXPECT_EQ(read.records[2].line, 6u);
    EXPECT_EQ(read.records[2].places[1], "Munka1!B6");

    // A value repeated past the last column, and past the cells a sheet may hold.
    const std::string wide = OdsRow(
        R"(<table:table-cell table:number-columns-repeated="16384"/><table:table-cell office:value-type="float" office:value="1"/>)");
    EXPECT_EQ(ReadWorkbook(Ods(OdsTable("Munka1", wide))).refusal,
              "Munka1 munkalap, 1. sor: a kitöltött cellák a munkalap utolsó oszlopa (XFD) után "
              "is folytatódnak, a munkafüzet sérült!");
    // Each number is within a sheet's own limits, but 1000 * 1049 = 1049000 cells are past
    // 1048576. The product has to be checked, not just the rows and the columns.
    const std::string many = OdsRow(
        R"(<table:table-cell office:value-type="float" office:value="1" table:number-columns-repeated="1000"/>)",
        R"( table:number-rows-repeated="1049")");
    EXPECT_EQ(ReadWorkbook(Ods(OdsTable("Munka1", many))).refusal,
              "Munka1 munkalap: a munkalap túl nagy, legfeljebb 1048576 cellája olvasható (a "
              "kitöltött sorok száma szorozva a használt oszlopokéval)!");
    // The empty rows use up the whole sheet, so the value falls in row 1048577.
    const std::string longer =
        OdsRow(R"(<table:table-cell/>)", R"( table:number-rows-repeated="1048576")") +
        OdsRow(R"(<table:table-cell office:value-type="float" office:value="1"/>)");
    // Only the start is compared: the sheet, the row and the reason.
    EXPECT_TRUE(ReadWorkbook(Ods(OdsTable("Munka1", longer)))
                    .refusal.value_or("read")
                    .starts_with("Munka1 munkalap, 1048577. sor: a kitöltött cellák a munkalap "
                                 "utolsó sora után"));
}

// The same choice as for .xlsx, checked again here because the sheets of an .ods stand together in
// one part.
TEST(OdsWorkbook, ReadsTheRegistersSheetElseTheFirst) {
    const std::string one =
        OdsRow(R"(<table:table-cell office:value-type="float" office:value="1"/>)");
    const std::string two =
        OdsRow(R"(<table:table-cell office:value-type="float" office:value="2"/>)");
    const Read named = ReadWorkbook(Ods(OdsTable("Munka1", one) + OdsTable("Nyilvántartás", two)));
    ASSERT_FALSE(named.refusal) << *named.refusal;
    EXPECT_EQ(named.records.at(0).places.at(0), "Nyilvántartás!A1");
    EXPECT_EQ(named.records.at(0).fields.at(0), "2");
    const Read first = ReadWorkbook(Ods(OdsTable("Munka1", one) + OdsTable("Munka2", two)));
    ASSERT_FALSE(first.refusal) << *first.refusal;
    EXPECT_EQ(first.records.at(0).fields.at(0), "1");
    // A refused cell of another sheet does not count.
    const std::string boolean =
        OdsRow(R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"/>)");
    // The boolean would be refused if its sheet were read, so this passes only when the other
    // sheet's cells are left unjudged.
    EXPECT_FALSE(
        ReadWorkbook(Ods(OdsTable("Munka1", boolean) + OdsTable("Nyilvántartás", two))).refusal);
    EXPECT_EQ(ReadWorkbook(Ods("")).refusal, "A munkafüzetben nincs munkalap.");
}

TEST(Workbook, RefusesWhatIsNoWorkbookItReadsSayingWhatItIs) {
    // A valid workbook, of which the table below uses only the first 200 bytes.
    const Bytes workbook = Xlsx({{"Munka1", R"(<row r="1"><c r="A1"><v>1</v></c></row>)"}});
    // A stored sheet whose bytes no longer match their checksum.
    Bytes damaged =
        PackZip(XlsxParts({{"Munka1", R"(<row r="1"><c r="A1"><v>12345</v></c></row>)"}}));
    const std::string stored = Text(damaged);
    // Works because the part is stored: deflated, the digits wouldn't stand in the archive as
    // text. Only the data changes and not the recorded checksum, so the XML stays well formed and
    // only the checksum can tell.
    damaged[stored.find("12345")] = '9';
    std::vector<ZipPart> xlsb = XlsxParts({});
    // Part [1] is the package's relationships. Both names have twelve characters, and the workbook
    // part itself keeps its old name: the link alone marks the file as .xlsb.
    xlsb[1].bytes.replace(xlsb[1].bytes.find("workbook.xml"), 12, "workbook.bin");
    std::vector<ZipPart> encrypted = OdsParts("");
    // The manifest's encryption element is the only sign of a password here; content.xml itself
    // remains readable.
    encrypted.push_back({"META-INF/manifest.xml",
                         "<manifest:manifest><manifest:file-entry><manifest:encryption-data/>"
                         "</manifest:file-entry></manifest:manifest>"});
    std::vector<ZipPart> noSheet = XlsxParts({{"Munka1", ""}});
    // Takes out the sheet's own part, [2], while the workbook and its links still name it.
    noSheet.erase(noSheet.begin() + 2);
    // An entity that doubles ten times over: refused for its declaration.
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"ha\">";
    // From b to k, each entity holds the one before it twice. Ten doublings make 1024 copies of
    // "ha", only 2048 characters, so no limit on size can be what refuses this file.
    for (char c = 'b'; c <= 'k'; ++c) {
        laughs += std::string("<!ENTITY ") + c + " \"&" + static_cast<char>(c - 1) + ";&" +
                  static_cast<char>(c - 1) + ";\">";
    }
    laughs += "]><w>&k;</w>";
    std::vector<ZipPart> laughing = OdsParts("");
    // Replaces content.xml; the mimetype before it still says spreadsheet, so the reader gets as
    // far as the XML.
    laughing[1].bytes = laughs;

    const std::string kSave = "Mentse .xlsx vagy .ods formában, és úgy importálja!";
    // Files a user might well pick by mistake. Each message must say what the file is and, where
    // it can be converted, how to save it. The first rows aren't archives at all and are told
    // apart by their opening bytes or XML; the .fods sample has a byte order mark and an empty
    // line before its declaration. The remaining ones are archives, told apart by their parts.
    const struct {
        const char* name;
        Bytes bytes;
        std::string refusal;
    } cases[] = {
        {"empty", {}, "A fájl nem munkafüzet: sem .xlsx, sem .ods fájl."},
        {"CSV", ToBytes("Megnevezés;Névérték\r\n"),
         "A fájl nem munkafüzet: sem .xlsx, sem .ods fájl."},
        {"xls", ToBytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and the rest"),
         "A fájl régi, bináris Excel-munkafüzet (.xls) vagy jelszóval védett munkafüzet, amelyet "
         "a program nem olvas. " +
             kSave},
        {"fods",
         ToBytes("\xEF\xBB\xBF\n<?xml version=\"1.0\"?><office:document "
                 "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                 "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"/>"),
         "A fájl egyetlen XML-fájlba mentett OpenDocument-munkafüzet (.fods), amelyet a program "
         "nem olvas. " +
             kSave},
        {"fodt",
         ToBytes(
             "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "office:mimetype=\"application/vnd.oasis.opendocument.text\"/>"),
         "A fájl egyetlen XML-fájlba mentett OpenDocument-dokumentum, nem munkafüzet."},
        {"Excel 2003 XML",
         ToBytes("<?xml version=\"1.0\"?><Workbook "
                 "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"/>"),
         "A fájl Excel 2003 XML-munkafüzet, amelyet a program nem olvas. " + kSave},
        {"cut short", Bytes(workbook.begin(), workbook.begin() + 200),
         "A munkafüzet sérült: a ZIP-tárolója nem olvasható (a fájl csonka vagy sérült)!"},
        {"damaged", damaged,
         "A munkafüzet sérült: a(z) „xl/worksheets/sheet1.xml” része nem bontható ki!"},
        {"other archive", PackZip(std::vector<ZipPart>{{"a.txt", "a"}}),
         "A fájl ZIP-archívum, de nem munkafüzet: sem .xlsx, sem .ods fájl."},
        {"text document",
         PackZip(std::vector<ZipPart>{{"mimetype", "application/vnd.oasis.opendocument.text"},
                                      {"content.xml", "<x/>"}}),
         "A fájl OpenDocument-dokumentum, de nem munkafüzet "
         "(application/vnd.oasis.opendocument.text)."},
        {"word document",
         PackZip(std::vector<ZipPart>{{"[Content_Types].xml", "<Types/>"},
                                      {"word/document.xml", "<w/>"}}),
         "A fájl Office-dokumentum, de nem munkafüzet (nem .xlsx fájl)."},
        {"Numbers", PackZip(std::vector<ZipPart>{{"Index/Document.iwa", "x"}}),
         "A fájl Apple Numbers-dokumentum, amelyet a program nem olvas. Exportálja a Numbersből "
         ".xlsx formában!"},
        {"xlsb", PackZip(xlsb),
         "A fájl bináris Excel-munkafüzet (.xlsb), amelyet a program nem olvas. Mentse .xlsx vagy "
         ".ods formában!"},
        {"encrypted ods", PackZip(encrypted),
         "A munkafüzet jelszóval védett: mentse jelszó nélkül, és úgy importálja!"},
        {"missing sheet", PackZip(noSheet),
         "A munkafüzet sérült: hiányzik belőle a(z) „xl/worksheets/sheet1.xml” része!"},
        {"no XML",
         PackZip(
             std::vector<ZipPart>{{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                  {"content.xml", "<a><b></a>"}}),
         "A munkafüzet sérült: a(z) „content.xml” része nem érvényes XML (a rész 1. sorában)!"},
        {"entities", PackZip(laughing),
         "A munkafüzet sérült: a(z) „content.xml” része dokumentumtípus-deklarációt tartalmaz, "
         "amilyen munkafüzetben nem áll!"},
    };
    for (const auto& c : cases) {
        const Read read = ReadWorkbook(c.bytes);
        // ASSERT, because the next line dereferences the refusal.
        ASSERT_TRUE(read.refusal) << c.name;
        // The start is enough, as some of the messages go on with advice that isn't repeated in
        // the table.
        EXPECT_TRUE(read.refusal->starts_with(c.refusal)) << c.name << ": " << *read.refusal;
    }
}

// Writes `size` as the unpacked size of the part `name` in both of its
// headers, the local one and the central directory's.
void ClaimSize(Bytes& archive, std::string_view name, std::uint32_t size) {
    const std::string text = Text(archive);
    // Where the two kinds of header keep the name and the unpacked size, counted from their
    // signature. For a local header the name starts at byte 30 and the size at 22; for the central
    // directory it is 46 and 24.
    const struct {
        std::string_view signature;
        std::size_t nameAt;
        std::size_t sizeAt;
    } headers[] = {{"PK\x03\x04", 30, 22}, {"PK\x01\x02", 46, 24}};
    for (const auto& header : headers) {
        std::size_t at = text.find(header.signature);
        // Goes from signature to signature until the name after it matches, so other parts'
        // headers are passed over and left unchanged.
        while (at != std::string::npos &&
               text.compare(at + header.nameAt, name.size(), name) != 0) {
            at = text.find(header.signature, at + 1);
        }
        // Ends this helper only, not the test that called it, and keeps the loop below from
        // writing at a position that wasn't found.
        ASSERT_NE(at, std::string::npos) << name;
        for (std::size_t i = 0; i < 4; ++i) {
            // ZIP keeps its numbers with the lowest byte first: 1000 is 0x3E8 and is written as E8
            // 03 00 00.
            archive[at + header.sizeAt + i] = static_cast<unsigned char>(size >> (8 * i));
        }
    }
}

TEST(Workbook, RefusesWhatUnpacksPastItsLimit) {
    // A sheet of one cell, and after it 64 MiB of blanks: they deflate to some 64 KiB.
    std::vector<ZipPart> parts = OdsParts(OdsTable(
        "Munka1", OdsRow(R"(<table:table-cell office:value-type="float" office:value="1"/>)")));
    // The limit holds for the parts taken together, so the mimetype's few bytes are subtracted and
    // the sum is exactly kMaxUnpackedBytes.
    parts[1].bytes.resize(kMaxUnpackedBytes - parts[0].bytes.size(), ' ');
    // Just within the limit, it is read.
    const Read within = ReadWorkbook(PackZip(parts, true));
    EXPECT_EQ(within.refusal, std::nullopt);
    EXPECT_EQ(within.records.size(), 1u);

    // One byte more than the limit, which pins down the boundary from the other side.
    parts[1].bytes += ' ';
    Bytes bomb = PackZip(parts, true);
    // Makes sure that the packed file is far below its own limit, so the refusal that follows can
    // only come from what it unpacks to.
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);
    const std::string kTooLarge =
        "A munkafüzet túl nagy: a részei kibontva több mint 64 MiB-ot tennének ki!";
    EXPECT_EQ(ReadWorkbook(bomb).refusal, kTooLarge);
    // The same where the archive claims a small part: the unpacking stops
    // at the limit all the same.
    ClaimSize(bomb, "content.xml", 1000);
    EXPECT_EQ(ReadWorkbook(bomb).refusal, kTooLarge);

    // One byte past the limit for the file itself, with a message of its own. The bytes aren't an
    // archive either, so the size has to be checked before the content.
    EXPECT_EQ(ReadWorkbook(Bytes(kMaxWorkbookBytes + 1, 'P')).refusal,
              "A munkafüzet túl nagy (legfeljebb 64 MiB lehet)!");
}

TEST(Workbook, FilesAreReadOrThrownAsTheCsvImportDoes) {
    const testing::TempFolder folder;
    std::vector<TableRecord> records;
    // A file that can't be opened throws, while one that can be opened but isn't a workbook
    // returns its refusal. Callers have to deal with both.
    EXPECT_THROW(static_cast<void>(ReadWorkbookFile(folder / "missing.xlsx", records)),
                 FileAccessError);
    // A folder with this ending gets the message for a Numbers document, not the error of a file
    // that can't be read.
    std::filesystem::create_directory(folder / "register.numbers");
    EXPECT_EQ(ReadWorkbookFile(folder / "register.numbers", records),
              "A fájl Apple Numbers-dokumentum, amelyet a program nem olvas. Exportálja a "
              "Numbersből .xlsx formában!");
    testing::WriteBytes(
        folder / "a.ods",
        Ods(OdsTable("Munka1",
                     OdsRow(R"(<table:table-cell office:value-type="float" office:value="3"/>)"))));
    EXPECT_EQ(ReadWorkbookFile(folder / "a.ods", records), std::nullopt);
    // The same vector served the calls that failed before, so a single record also shows that
    // nothing was left over from them.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, std::vector<std::string>{"3"});

    // Names of formats that the reader refuses count as well. They have to reach it so that the
    // user is told what the file is and how to convert it. Case doesn't matter.
    for (const char* name :
         {"a.xlsx", "B.XLSX", "c.ods", "d.xlsm", "e.xls", "f.fods", "g.numbers", "h.xlsb"}) {
        EXPECT_TRUE(IsWorkbookName(name)) << name;
    }
    // Only the last ending decides, so a.xlsx.csv is a CSV file, and a bare "xlsx" has no ending
    // at all.
    for (const char* name : {"a.csv", "xlsx", "a.xlsx.csv", "a.odt"}) {
        EXPECT_FALSE(IsWorkbookName(name)) << name;
    }
}

TEST(Workbook, ReadsTheRegistersOwnWorkbookBackToItsTexts) {
    const testing::TempFolder folder;
    RegisterGrid grid;
    testing::PutDetailedRegister(grid);
    // A name and a start that the export writes as texts: a day before the
    // spreadsheets' common days.
    testing::PutHolding(
        grid, 7, {"'idézőjel ő ű", "2" NB "147" NB "483" NB "647", "100,00", "255", "1899.12.30"});
    // Two more borderline values: an interest whose trailing zero is lost in a number, and 1 March
    // 1900, serial 61, the first day after the one that never was.
    testing::PutHolding(grid, 8, {"Kamat 4,10", "1", "4,10", "0", "1900.03.01"});
    const std::filesystem::path file = folder / "export.xlsx";
    WriteExportFile(file, grid, ExportForm::Workbook, 2024, OutputRules{});

    std::vector<TableRecord> records;
    ASSERT_EQ(ReadWorkbookFile(file, records), std::nullopt);
    // The title line and each holding: the totals are on a sheet of their own.
    ASSERT_EQ(records.size(), 10u);
    std::vector<std::string> titles;
    // The titles are taken from the grid itself and compared as a whole list, so a column that is
    // added, dropped or moved in the export is noticed here.
    for (int column = FirstDataColumn; column <= LastDetailColumn; ++column) {
        titles.emplace_back(ColumnTitle(column));
    }
    EXPECT_EQ(records[0].fields, titles);
    // The fields as the table gives them: the interest and the tax are
    // percentages, a day before the spreadsheets' first is a text.
    EXPECT_EQ(records[8].fields[0], "'idézőjel ő ű");
    // The largest 32-bit signed number was typed with no-break spaces between its groups; the
    // workbook holds the bare digits.
    EXPECT_EQ(records[8].fields[1], "2147483647");
    EXPECT_EQ(records[8].fields[4], "1899.12.30");
    EXPECT_EQ(records[8].kinds[4], CellKind::Text);
    EXPECT_EQ(records[9].fields[2], "4.1%");
    EXPECT_EQ(records[9].kinds[2], CellKind::Number);
    // This start was stored as a date and is written with hyphens, while the one above was stored
    // as text and kept its points.
    EXPECT_EQ(records[9].fields[4], "1900-03-01");
    // Fields count from 0 and the grid's data columns from 1, hence the subtraction.
    EXPECT_EQ(records[6].fields[static_cast<std::size_t>(ColTax - 1)], "28%");

    // Read by the import's rules, every typed cell and detail comes back.
    RegisterGrid read;
    std::vector<std::string> notes;
    const std::optional<CsvNote> refusal = ReadRegisterRecords(
        records, read, 2024, [&](const CsvNote& note) { notes.push_back(note.message); },
        NameCharacters::Unicode);
    ASSERT_FALSE(refusal.has_value()) << refusal->message;
    // Importing without a refusal isn't enough: a note would mean that some value was questioned
    // on the way, so there must be none.
    EXPECT_EQ(notes, std::vector<std::string>{});
    for (int row = 0; row < 9; ++row) {
        for (int column = FirstTypedColumn; column <= LastDetailColumn; ++column) {
            if (column > LastTypedColumn && column < FirstDetailColumn) {
                continue;  // computed again by the import
            }
            // Compares the texts in the cells, not numbers, so the separators and decimals must
            // also return as they were typed: "4,10" has to survive the way through 4.1%.
            EXPECT_EQ(read.Cell(column, row), grid.Cell(column, row)) << row << "/" << column;
        }
    }
}

// The window runs under the user's locale (Qt sets it from the environment),
// where a Hungarian one writes numbers with a decimal comma; the workbook's
// numbers are the file format's, with a point, whatever the locale.
TEST(Workbook, WritesItsNumbersWithAPointUnderACommaLocale) {
    // Copied into a string at once, because the text that setlocale returns may be overwritten by
    // the next call.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // A null result means the locale isn't there and the old one is still in force, so nothing has
    // to be put back before skipping.
    if (std::setlocale(LC_NUMERIC, "hu_HU.UTF-8") == nullptr) {
        GTEST_SKIP() << "the locale hu_HU.UTF-8 is not installed (scripts/setup makes it)";
    }
    const testing::TempFolder folder;
    RegisterGrid grid;
    testing::PutHolding(grid, 0, {"Kamat 4,10", "1" NB "000", "4,10", "6", "2024.03.01"});
    const std::filesystem::path file = folder / "export.xlsx";
    WriteExportFile(file, grid, ExportForm::Workbook, 2024, OutputRules{});
    // Put back before the first ASSERT, so that a failed check can't leave the comma locale to
    // later tests. Only the writing runs under it, as that is what is tested.
    std::setlocale(LC_NUMERIC, before.c_str());

    std::vector<TableRecord> records;
    ASSERT_EQ(ReadWorkbookFile(file, records), std::nullopt);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].fields[1], "1000");
    // With a comma in the file, the number would be unreadable or cut off at 0, and neither would
    // give 4.1%.
    EXPECT_EQ(records[1].fields[2], "4.1%");
    EXPECT_EQ(records[1].kinds[2], CellKind::Number);
}

}  // namespace
}  // namespace valdorinka
