// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets: fuzz_make_seeds <corpus folder>
// makes <folder>/fuzz_datafile, <folder>/fuzz_readers, <folder>/fuzz_unsaved and
// <folder>/fuzz_registerfile.
// The data files and records are written by the core itself, so the seeds
// follow the formats as they are written.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "DataFileInput.h"
#include "MemoryFileSystem.h"
#include "WorkbookInput.h"
#include "datafile/DataFile.h"
#include "datafile/RegisterFile.h"
#include "datafile/UnsavedWork.h"
#include "register/Calendar.h"
#include "register/RegisterGrid.h"

namespace valdorinka::fuzz {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Used twice over: passed to the saves as the year, and stored in the settings of the data-file
// seeds. There 2025 becomes 2024 = 0x07E8, bytes E8 07, and DecodeDataFileCase gets back 1 + 2024
// % 9999 = 2025.
constexpr int kYear = 2025;
constexpr std::uint8_t kTax = 15;

// The folder has to exist already, as an ofstream creates no directories. A rerun replaces files
// of the same name and leaves other files in the folder alone.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Tested after the write, so that one check covers a failed open as well: writing to a stream
    // that did not open leaves it in a failed state.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Runs the real save against a file system in memory and hands back the bytes it wrote. Works on a
// copy of the grid, so the caller's register stays as it was whatever the save does to it.
Bytes SavedFile(const RegisterGrid& source, bool protect, std::string_view password) {
    MemoryFileSystem files;
    FileState state;
    state.CurrentFileName = "/seed.dat";
    state.PasswordSet = protect;
    state.Password = password;
    RegisterGrid grid = source;
    if (SaveDataFile(state, grid, false, kYear, files) == SaveOutcome::Refused) {
        throw std::runtime_error("the seed register is incomplete");
    }
    // The bytes are copied into the return value before `files` goes out of scope. The throw above
    // keeps a refused save from reaching this dereference.
    return *files.Find(state.CurrentFileName);
}

// Three rows with gaps between them: the first row, row 4 and LastRow. The last one sits at the
// limits: a name of 30 characters, the largest 32-bit integer, 100 percent and 255 months. 255
// months are 21 years and 3 months, so from January 9978 it matures in April 9999, still a
// four-digit year.
RegisterGrid Holdings() {
    RegisterGrid grid;
    const RowTexts rows[] = {
        {"Magyar Állampapír Plusz 2027", "1\u00A0000\u00A0000", "4,95", "24", "2025.03.01"},
        {"Kincstárjegy", "-5\u00A0000", "0,00", "0", "0001.01.01"},
        {"Harmincbetűs név, pont ennyi!!", "2\u00A0147\u00A0483\u00A0647", "100,00", "255",
         "9978.01.31"},
    };
    grid.Cells().SetRow(0, rows[0]);
    grid.Cells().SetRow(4, rows[1]);
    grid.Cells().SetRow(LastRow, rows[2]);
    return grid;
}

// The inverse of DecodeDataFileCase: eight settings bytes, then the file unchanged. Only the first
// kAnswerSize bytes of an answer survive; "tíz" is exactly 4 bytes in UTF-8, so it fits whole with
// no closing zero.
Bytes Seed(std::uint8_t flags, std::string_view answer, const Bytes& file) {
    Bytes seed = EncodeSettings(kTax, flags, kYear, answer);
    seed.insert(seed.end(), file.begin(), file.end());
    return seed;
}

void MakeDataFileSeeds(const fs::path& folder) {
    const Bytes empty = SavedFile(RegisterGrid(), false, "");
    const Bytes holdings = SavedFile(Holdings(), false, "");
    const Bytes locked = SavedFile(Holdings(), true, "tíz");
    // copy_n reads exactly kMagicSize bytes from the literal, so the literal must not be shorter
    // than that.
    Bytes lowerMagic = holdings;
    std::copy_n("valdorinka", kMagicSize, lowerMagic.begin());
    // The header takes up one whole record, so the first holding starts at kRecordSize, with its
    // name at the front. Zeroing just the name leaves the other fields of that holding filled.
    Bytes nameless = holdings;
    std::fill_n(nameless.begin() + kRecordSize, kNameSize, 0);
    // Cutting 3 bytes leaves the last record incomplete instead of dropping it whole.
    const Bytes truncated(holdings.begin(), holdings.end() - 3);
    // The first holding's start date one day past 9999-12-31.
    RecordBytes record{};
    std::copy_n(holdings.begin() + kRecordSize, kRecordSize, record.begin());
    // Going through decode and encode changes the one field and spares this code from knowing
    // where in the record the date lies.
    HoldingRecord holding = DecodeHoldingRecord(record);
    holding.StartDate = kLastDay + 1;
    EncodeRecord(holding, record);
    Bytes dateOutOfRange = holdings;
    std::copy(record.begin(), record.end(), dateOutOfRange.begin() + kRecordSize);
    // A holding whose maturity lies past 9999 between two that recalculate.
    RegisterGrid lateRegister;
    // Start plus months decides which row is the late one: December 9999 plus 1 month falls in the
    // year 10000, while June 9999 plus 6 months is December 9999 and still fits.
    lateRegister.Cells().SetRow(0, {"Előtte", "10\u00A0000", "3,00", "12", "2025.01.31"});
    lateRegister.Cells().SetRow(1, {"Lejár 9999 után", "1\u00A0000", "5,00", "1", "9999.12.01"});
    lateRegister.Cells().SetRow(2, {"Utána", "2\u00A0000", "1,50", "6", "9999.06.30"});
    const Bytes lateMaturity = SavedFile(lateRegister, false, "");

    // Each name becomes a file name, so a repeated one would overwrite the earlier seed. In the
    // stretched seeds the top three flag bits are added to 996: 3 << 5 gives 999 holdings, at the
    // limit, and 4 << 5 gives 1000, one past it.
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"zero-bytes", Seed(kPasswordSetBefore | kFilledBefore, "", {})},
        {"empty-register", Seed(kFilledBefore, "", empty)},
        {"holdings", Seed(kSaveWithBackup, "", holdings)},
        {"protected", Seed(kFilledBefore, "tíz", locked)},
        {"protected-wrong-password", Seed(kFilledBefore, "tiz", locked)},
        {"protected-cancelled", Seed(kCancelPrompt | kFilledBefore, "tíz", locked)},
        {"lower-case-magic", Seed(kFilledBefore, "", lowerMagic)},
        {"nameless-holding", Seed(0, "", nameless)},
        {"truncated", Seed(kFilledBefore, "", truncated)},
        {"start-date-out-of-range", Seed(kFilledBefore, "", dateOutOfRange)},
        {"maturity-past-9999", Seed(kFilledBefore, "", lateMaturity)},
        {"999-holdings", Seed(kStretch | 3 << 5, "", holdings)},
        {"1000-holdings", Seed(kStretch | 4 << 5 | kFilledBefore, "", holdings)},
    };
    // Also makes the corpus folder above it when that is missing, and accepts a folder that is
    // already there.
    fs::create_directories(folder);
    for (const auto& seed : seeds) {
        WriteFile(folder / seed.name, seed.bytes);
    }
}

// Workbooks in the forms of WorkbookInput.h, and two of them packed as the
// files they stand for: a register's sheet with each type of cell, and
// sheets refused for a cell.
void MakeWorkbookSeeds(const fs::path& folder) {
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // The cells lean on the parts below by zero-based position. t="s" with 0 and 1 picks the first
    // and second shared string; s="2" picks the third xf of the styles, hence format 164 and a
    // date. Reordering the strings or xf entries changes what these cells mean. One cell has no r
    // attribute and row 2 is absent, so positions have to be inferred too.
    const std::string sheet =
        "<worksheet " + main +
        "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" "
        "t=\"inlineStr\"><is><t>Névérték</t></is></c><c t=\"s\"><v>1</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"str\"><f>A1</f><v>K_x000D_ő</v></c><c "
        "r=\"B3\"><v>1000000</v></c><c r=\"C3\" s=\"1\"><v>5.2499999999999998E-2</v></c><c "
        "r=\"D3\" s=\"3\"><v>0.5</v></c><c r=\"E3\" s=\"2\"><v>45306.75</v></c><c "
        "r=\"F3\" t=\"d\"><v>2024-01-15T00:00:00</v></c></row></sheetData></worksheet>";
    // The second string is split into two runs that together read "Kamat"; the rPh text is a
    // phonetic hint and not part of the string's value.
    const std::string strings = "<sst " + main +
                                "><si><t>Megnevezés</t></si><si><r><t>Ka</t></r><r><t>mat</t>"
                                "</r><rPh><t>x</t></rPh></si></sst>";
    const std::string styles = "<styleSheet " + main +
                               "><numFmts><numFmt numFmtId=\"164\" "
                               "formatCode=\"yyyy\\.mm\\.dd\"/></numFmts><cellXfs><xf/><xf "
                               "numFmtId=\"10\"/><xf numFmtId=\"164\"/><xf numFmtId=\"46\"/>"
                               "</cellXfs></styleSheet>";
    // date1904 moves the day count by 1462 days: 45306.75 is 18:00 on 2024-01-15 in the default
    // 1900 system, but 2028-01-16 in a workbook with this flag.
    const std::string workbook =
        "<workbook " + main +
        " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<workbookPr date1904=\"1\"/><sheets><sheet name=\"Nyilvántartás\" "
        "r:id=\"rId1\"/></sheets></workbook>";
    // Joins the parts with a single zero byte, which cannot occur in XML text. The parts go by
    // position: sheet, strings, styles, workbook, with trailing ones left off. The separator is
    // built as std::string(1, '\0') because appending the literal "\0" would add nothing.
    const auto xlsx = [](const std::vector<std::string>& parts) {
        std::string input(kXlsxInput);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            input += (i > 0 ? std::string(1, '\0') : std::string()) + parts[i];
        }
        return input;
    };
    // Short markup that stands for a large sheet: the repeat counts make one row 16006 columns
    // wide, from 6 single or doubled cells and 16000 empty ones. The first cell's text is spread
    // over a span and a counted space, with an annotation nested inside the cell.
    const std::string ods =
        std::string(kOdsInput) +
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
        "<office:spreadsheet><table:table table:name=\"Munka1\"><table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>Köt<text:span>vény</text:span>"
        "<text:s text:c=\"2\"/></text:p><office:annotation><text:p>x</text:p>"
        "</office:annotation></table:table-cell><table:table-cell office:value-type=\"float\" "
        "office:value=\"1000000\" table:number-columns-repeated=\"2\"/><table:table-cell "
        "office:value-type=\"percentage\" office:value=\"0.0525\"/><table:table-cell "
        "office:value-type=\"date\" office:date-value=\"2024-01-15T08:30:00\"/>"
        "<table:table-cell office:value-type=\"time\" office:time-value=\"PT12H30M00S\"/>"
        "<table:table-cell table:number-columns-repeated=\"16000\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
        "office:value-type=\"currency\" office:value=\"-4.75\"/></table:table-row>"
        "</table:table></office:spreadsheet></office:body></office:document-content>";
    std::string odsRefused = ods;
    const std::string currency = "office:value-type=\"currency\" office:value=\"-4.75\"";
    // The searched text must match the markup above exactly. If it is not found, replace throws
    // std::out_of_range, so an edit to only one of the two stops the program instead of writing an
    // unaltered seed.
    odsRefused.replace(odsRefused.find(currency), currency.size(),
                       "office:value-type=\"boolean\" office:boolean-value=\"true\"");
    std::string xlsxRefused = sheet;
    // 14 is the length of "<v>1000000</v>": 3 + 7 + 4. The cell is left with a formula and no
    // stored value.
    xlsxRefused.replace(xlsxRefused.find("<v>1000000</v>"), 14, "<f>B1*2</f>");
    // The order matters: entries 0 and 3 are picked by index below to be packed as real files.
    const struct {
        const char* name;
        std::string input;
    } seeds[] = {
        {"workbook-xlsx", xlsx({sheet, strings, styles, workbook})},
        {"workbook-xlsx-sheet", xlsx({sheet})},
        {"workbook-xlsx-refused", xlsx({xlsxRefused, strings, styles})},
        {"workbook-ods", ods},
        {"workbook-ods-refused", odsRefused},
    };
    for (const auto& seed : seeds) {
        // Built from the iterators, so the zero bytes between the parts are kept.
        WriteFile(folder / seed.name, Bytes(seed.input.begin(), seed.input.end()));
    }
    // Splits the seed back into its parts with the target's own WorkbookParts, so the packed file
    // and the plain seed hold the same content.
    WriteFile(folder / "workbook-xlsx-file", testing::PackZip(*WorkbookParts(seeds[0].input)));
    WriteFile(folder / "workbook-ods-file", testing::PackZip(*WorkbookParts(seeds[3].input)));
}

void MakeReaderSeeds(const fs::path& folder) {
    // Several texts come in pairs around a limit: -2147483648 is the smallest 32-bit integer, and
    // 2147483648 is one more than the largest.
    const struct {
        const char* name;
        // Made from a plain literal, so a text ends at its first zero byte; a seed that contains
        // one would need an explicit length.
        std::string_view text;
    } seeds[] = {
        {"money", "1\u00A0234\u00A0567"},
        {"money-spaces", "  -5 000"},
        {"hex", "$FFFFFFFF"},
        {"hex-0x", "0x7fffffff"},
        {"int-min", "-2147483648"},
        {"int-over", "2147483648"},
        {"interest", "5,25"},
        {"interest-dot", "5.125"},
        {"exponent", "1e1"},
        {"float-huge", "1,5e400"},
        {"comma", ","},
        {"date", "2024.02.29"},
        {"date-short-year", " 24. 1.15."},
        {"date-mask", "2024.1 .1 "},
        {"date-blank-mask", "    .  .  "},
        {"date-last", "9999.12.31"},
        {"name", "  Árvíztűrő tükörfúrógép – 2025 €  "},
        {"name-long", "Magyar Állampapír Plusz, 2030/K sorozat"},
        {"bytes", "\x80\x81\x8A\xC3\x28\xE2\x82\xAC\xF0\x9F\x92\xB0\xFF"},
        // A CSV as pandas writes it: the index, fractions of a percent, dates
        // with their time, English digit groups, a name beyond the code page.
        {"csv-pandas",
         ",Megnevezés,Névérték,Kamat,Hó,Indul,Megjegyzés\n"
         "0,Peña,\"1,000,000\",0.0525,12,2027-01-03 00:00:00,\n"
         "1,Kötvény,\"750,000\",0.005,6,2027-02-01 00:00:00,x\n"},
    };
    // Has to come before the call to MakeWorkbookSeeds, which writes into the same folder without
    // creating it.
    fs::create_directories(folder);
    for (const auto& seed : seeds) {
        WriteFile(folder / seed.name, Bytes(seed.text.begin(), seed.text.end()));
    }
    MakeWorkbookSeeds(folder);
}

// Unsaved work records after the target's 5 bytes: the flags (bit 0 cancels
// the prompt, bit 1 puts the checksum right) and the prompt's answer.
void MakeUnsavedSeeds(const fs::path& folder) {
    // The answer is cut or zero-padded to 4 bytes, so the record starts at offset 5 whatever the
    // answer's length.
    const auto seed = [](std::uint8_t flags, std::string_view answer, const Bytes& record) {
        Bytes bytes = {flags};
        for (std::size_t i = 0; i < 4; ++i) {
            bytes.push_back(i < answer.size() ? static_cast<unsigned char>(answer[i]) : 0);
        }
        bytes.insert(bytes.end(), record.begin(), record.end());
        return bytes;
    };
    UnsavedState state;
    state.cells = Holdings().Cells();
    // Holdings leaves row 2 empty, so this row carries a payout text and nothing else. SetCell
    // takes the column first, while SetRow starts with the row.
    state.cells.SetCell(ColPayout, 2, "1");
    state.currentFileName = u8"/home/anna/Értékpapírok.dat";
    state.saveEnabled = true;
    // Copies the file name set above, so that assignment has to stay ahead of this one.
    state.known = KnownFile{state.currentFileName, {{{0x801, 123456}, 164, 1'700'000'000}, 42}};
    // A fixed time instead of the current one, so that a rerun stores the same value.
    state.time = WorkClock::time_point(std::chrono::seconds(1'750'000'000));
    // Row 1 is empty in Holdings, so the archive gets one filled holding and one blank.
    state.archive.holdings = {state.cells.Row(0), state.cells.Row(1)};
    // Taken before passwordSet is turned on; the two records then hold the same work, once in the
    // clear and once under the password.
    const Bytes clear = UnsavedRecordBytes(state, "");
    state.passwordSet = true;
    const Bytes locked = UnsavedRecordBytes(state, "tíz");
    // Flag value 2 asks the target to put the checksum right, 1 cancels the prompt, and 0 leaves
    // the record as written. The cancelled seed therefore needs no answer.
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"empty", seed(0, "", UnsavedRecordBytes(UnsavedState{}, ""))},
        {"holdings", seed(0, "", clear)},
        {"holdings-resealed", seed(2, "", clear)},
        {"protected-resealed", seed(2, "tíz", locked)},
        {"protected", seed(0, "tíz", locked)},
        {"protected-wrong-password", seed(0, "tiz", locked)},
        {"protected-cancelled", seed(1, "", locked)},
    };
    fs::create_directories(folder);
    for (const auto& one : seeds) {
        WriteFile(folder / one.name, one.bytes);
    }
}

// Register files after the target's 5 bytes: the flags (bit 0 cancels the
// prompt, bit 1 the target wraps a content in its checksum, bit 2 seals it)
// and the prompt's answer.
void MakeRegisterFileSeeds(const fs::path& folder) {
    const auto seed = [](std::uint8_t flags, std::string_view answer, const Bytes& bytes) {
        Bytes made = {flags};
        for (std::size_t i = 0; i < 4; ++i) {
            made.push_back(i < answer.size() ? static_cast<unsigned char>(answer[i]) : 0);
        }
        made.insert(made.end(), bytes.begin(), bytes.end());
        return made;
    };
    // The password is filled in for each save, and PasswordSet alone tells protected from open.
    // Without the third argument the archive is empty, as in the protected seeds below.
    const auto saved = [](const RegisterGrid& source, bool protect, const Archive& archive = {}) {
        MemoryFileSystem files;
        FileState state;
        state.CurrentFileName = "/seed.vny";
        state.Archived = archive;
        state.PasswordSet = protect;
        state.Password = "tíz";
#if defined(VALDORINKA_HAVE_SODIUM)
        state.MakeKeyParameters = LeastKeyParameters;
#endif
        RegisterGrid grid = source;
        if (SaveRegisterFile(state, grid, false, kYear, files) == SaveOutcome::Refused) {
            throw std::runtime_error("the seed register is refused");
        }
        return *files.Find(state.CurrentFileName);
    };
    RegisterGrid details = Holdings();
    details.SetCell(ColKind, 0, "állampapír");
    details.SetCell(ColBank, 0, "ÁKK");
    details.SetCell(ColOwner, 4, "Anna");
    details.SetCell(ColTax, 4, "0");
    // The clef lies beyond U+FFFF: 4 bytes in UTF-8 and a surrogate pair in UTF-16.
    details.SetCell(ColNote, LastRow, "𝄞 hosszú megjegyzés");
    // The length 9 is needed because the value holds zero bytes; without it the string would end
    // after \x42. The literal is split before "abc" because a, b and c are hex digits and would
    // otherwise be read as part of the \x00 escape.
    details.SetCell(ColKept, 4,
                    std::string("\x42\x00\x03\x00\x00\x00"
                                "abc",
                                9));
    // Two matured holdings in the archive, one with every detail.
    Archive archive;
    // Copies the rows after the details are set, so the archived holdings carry them too.
    archive.holdings = {details.Cells().Row(0), details.Cells().Row(4)};
    const Bytes clear = saved(details, false, archive);
    // The content alone: after the 16 bytes of the header, before the checksum.
    const Bytes content(clear.begin() + kOpenHeaderSize, clear.end() - kContentChecksumSize);
    // Flag value 2 has the target wrap the bare content in its checksum; 6 is bits 1 and 2, so it
    // is sealed as well. Four seeds are written in each build, and the three protected ones only
    // with libsodium.
    const struct {
        const char* name;
        Bytes bytes;
    } seeds[] = {
        {"empty", seed(0, "", saved(RegisterGrid(), false))},
        {"details", seed(0, "", clear)},
        {"content", seed(2, "", content)},
        {"content-sealed", seed(6, "tíz", content)},
#if defined(VALDORINKA_HAVE_SODIUM)
        {"protected", seed(0, "tíz", saved(details, true))},
        {"protected-wrong-password", seed(0, "tiz", saved(details, true))},
        {"protected-cancelled", seed(1, "", saved(details, true))},
#endif
    };
    fs::create_directories(folder);
    for (const auto& one : seeds) {
        WriteFile(folder / one.name, one.bytes);
    }
}

}  // namespace
}  // namespace valdorinka::fuzz

// Exit codes: 2 for a wrong argument count, 1 for a failure, 0 when all four corpora are written.
// The first exception ends the run, and the files written up to then stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Failures to create a folder arrive here as well, since std::filesystem::filesystem_error
    // derives from std::exception.
    try {
        const std::filesystem::path folder = argv[1];
        valdorinka::fuzz::MakeDataFileSeeds(folder / "fuzz_datafile");
        valdorinka::fuzz::MakeReaderSeeds(folder / "fuzz_readers");
        valdorinka::fuzz::MakeUnsavedSeeds(folder / "fuzz_unsaved");
        valdorinka::fuzz::MakeRegisterFileSeeds(folder / "fuzz_registerfile");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
