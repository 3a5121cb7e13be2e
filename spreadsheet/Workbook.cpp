// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/Workbook.h"

#include <algorithm>
#include <system_error>

#include "files/FileAccessError.h"
#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "register/Utf8.h"
#include "spreadsheet/SpreadsheetError.h"
#ifdef VALDORINKA_HAVE_WORKBOOK_READER
#include "spreadsheet/WorkbookFormats.h"
#include "spreadsheet/WorkbookSheet.h"
#include "spreadsheet/WorkbookZip.h"
#endif

namespace valdorinka {
namespace {

// Sorts a file by its first bytes, and a ZIP archive by its entries, then either hands it to the
// .xlsx or .ods sheet reader or refuses it with a message that tells the user what it is.
// ReadWorkbookFile loads the bytes and passes them to ReadWorkbookBytes, which gets the records
// through ReadRecords and ReadArchiveSheet. Below that, refusals travel as SpreadsheetError;
// ReadWorkbookBytes turns them into returned text, so nullopt means success. Built without the
// reader, it answers every input with kNoWorkbookReader.
constexpr std::string_view kNumbers =
    "A fájl Apple Numbers-dokumentum, amelyet a program nem "
    "olvas. Exportálja a Numbersből .xlsx formában!";

#ifdef VALDORINKA_HAVE_WORKBOOK_READER

constexpr std::string_view kAsWorkbook = "Mentse .xlsx vagy .ods formában, és úgy importálja!";
// The figure is written out here, so a change of kMaxWorkbookBytes needs this text changed too.
constexpr std::string_view kTooLarge = "A munkafüzet túl nagy (legfeljebb 64 MiB lehet)!";
constexpr std::string_view kNotAWorkbook = "A fájl nem munkafüzet: sem .xlsx, sem .ods fájl.";
constexpr std::string_view kZipNotAWorkbook =
    "A fájl ZIP-archívum, de nem munkafüzet: sem .xlsx, sem .ods fájl.";

// The first bytes of the compound files of the older Office programs: an
// .xls, or an .xlsx encrypted under a password.
constexpr std::string_view kCompoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view kOfficeNamespace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kSpreadsheetType = "application/vnd.oasis.opendocument.spreadsheet";
// A prefix of kSpreadsheetType, so the longer one must be tested first.
constexpr std::string_view kOpenDocumentType = "application/vnd.oasis.opendocument.";
constexpr std::string_view kExcelXmlNamespace = "urn:schemas-microsoft-com:office:spreadsheet";

// Adds the advice to save anew, which suits only files that hold a spreadsheet in a form not read
// here; the other refusals go without it.
std::string Refusal(std::string_view what) {
    return std::string(what) + " " + std::string(kAsWorkbook);
}

// The refusal of a file that is XML, not an archive: a workbook saved as one
// XML file, or no workbook.
std::string RefuseXml(std::string_view text) {
    // What names the document stands in its root element, near the start.
    const std::string_view head = text.substr(0, 64 * 1024);
    // A plain text search, not an XML parse: the namespace tells the family, and the type then
    // parts a spreadsheet from, say, a text document.
    if (head.find(kOfficeNamespace) != std::string_view::npos) {
        if (head.find(kSpreadsheetType) != std::string_view::npos) {
            return Refusal(
                "A fájl egyetlen XML-fájlba mentett OpenDocument-munkafüzet (.fods), amelyet a "
                "program nem olvas.");
        }
        return "A fájl egyetlen XML-fájlba mentett OpenDocument-dokumentum, nem munkafüzet.";
    }
    if (head.find(kExcelXmlNamespace) != std::string_view::npos) {
        return Refusal("A fájl Excel 2003 XML-munkafüzet, amelyet a program nem olvas.");
    }
    return std::string(kNotAWorkbook);
}

Sheet ReadArchiveSheet(ZipArchive& archive) {
    if (const std::optional<std::string> type = archive.Read("mimetype")) {
        // A prefix test, so a type with a trailing line break or "-template" after it still counts
        // as a spreadsheet.
        if (type->starts_with(kSpreadsheetType)) {
            return ReadOdsSheet(archive);
        }
        if (type->starts_with(kOpenDocumentType)) {
            // The type as it is named, where it is a name.
            const std::string_view name = std::string_view(*type).substr(0, 80);
            // The type comes from the file, so it is quoted only when made of these characters:
            // "application/vnd.oasis.opendocument.text" is shown in parentheses, while one with a
            // line break or a capital leaves the message ending in a bare full stop.
            const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
                return c == '.' || c == '-' || c == '/' || (c >= 'a' && c <= 'z') ||
                       (c >= '0' && c <= '9');
            });
            throw SpreadsheetError("A fájl OpenDocument-dokumentum, de nem munkafüzet" +
                                   (plain ? " (" + std::string(name) + ")." : std::string(".")));
        }
    }
    // Reached when there is no mimetype entry or it names no OpenDocument type. One of these names
    // is enough, so a damaged .xlsx still goes to its own reader; so does a .docx, which has the
    // first two as well.
    if (archive.Has("[Content_Types].xml") || archive.Has("_rels/.rels") ||
        archive.Has("xl/workbook.xml")) {
        return ReadXlsxSheet(archive);
    }
    if (archive.Has("content.xml")) {
        return ReadOdsSheet(archive);
    }
    if (archive.Has("Index/Document.iwa") || archive.Has("Index.zip") || archive.Has("index.xml")) {
        throw SpreadsheetError(std::string(kNumbers));
    }
    throw SpreadsheetError(std::string(kZipNotAWorkbook));
}

std::vector<TableRecord> ReadRecords(std::span<const unsigned char> bytes) {
    if (bytes.size() > kMaxWorkbookBytes) {
        throw SpreadsheetError(std::string(kTooLarge));
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with(kCompoundFile)) {
        throw SpreadsheetError(
            Refusal("A fájl régi, bináris Excel-munkafüzet (.xls) vagy jelszóval védett "
                    "munkafüzet, amelyet a program nem olvas."));
    }
    if (text.starts_with("PK")) {
        ZipArchive archive(bytes);
        return SheetRecords(ReadArchiveSheet(archive));
    }
    SkipUtf8Bom(text);
    // For empty or blank text the search gives npos; std::min caps it at the size, as
    // remove_prefix may not go past the end. Such a file then falls to the last refusal.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\r\n"), text.size()));
    if (text.starts_with('<')) {
        throw SpreadsheetError(RefuseXml(text));
    }
    throw SpreadsheetError(std::string(kNotAWorkbook));
}

#endif

}  // namespace

#ifdef VALDORINKA_HAVE_WORKBOOK_READER
// Thrown while a sheet is being read, this reaches the user as the text ReadWorkbookBytes returns.
void ThrowMissingPart(std::string_view part) {
    throw SpreadsheetError("A munkafüzet sérült: hiányzik belőle a(z) „" + std::string(part) +
                           "” része!");
}
#endif

// Takes in extensions that are refused later, such as .xls and .fods, so that these files reach
// the refusal that explains them.
bool IsWorkbookName(const std::filesystem::path& name) {
    constexpr std::string_view kExtensions[] = {".xlsx", ".xlsm", ".ods",    ".xls",
                                                ".xlsb", ".fods", ".numbers"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](std::string_view extension) { return HasExtension(name, extension); });
}

std::optional<std::string> ReadWorkbookBytes(std::span<const unsigned char> bytes,
                                             std::vector<TableRecord>& records) {
    records.clear();
#ifdef VALDORINKA_HAVE_WORKBOOK_READER
    // Only SpreadsheetError becomes text; other exceptions, such as std::bad_alloc, pass to the
    // caller. `records` is filled only once the whole sheet has been read.
    try {
        records = ReadRecords(bytes);
        return std::nullopt;
    } catch (const SpreadsheetError& error) {
        records.clear();
        return error.what();
    }
#else
    static_cast<void>(bytes);
    return std::string(kNoWorkbookReader);
#endif
}

std::optional<std::string> ReadWorkbookFile(const std::filesystem::path& file,
                                            std::vector<TableRecord>& records) {
    records.clear();
    std::error_code ignored;
    // A Numbers document can be a folder, which can't be read as a file, so it is recognised
    // before the read. The error_code overload keeps a failed query from throwing.
    if (HasExtension(file, ".numbers") && std::filesystem::is_directory(file, ignored)) {
        return std::string(kNumbers);
    }
    std::vector<unsigned char> bytes;
    // The limit is one byte above the largest size accepted, so a buffer that fills it fails the
    // size check in ReadRecords. A failed read is thrown, unlike a refused format, which is
    // returned.
    if (const std::error_code error =
            SystemFileSystem().ReadFile(file, kMaxWorkbookBytes + 1, bytes)) {
        throw FileAccessError(kReadFailed, file, error);
    }
    return ReadWorkbookBytes(bytes, records);
}

}  // namespace valdorinka
