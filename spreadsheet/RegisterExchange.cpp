// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/RegisterExchange.h"

#include <algorithm>
#include <functional>
#include <string>

#include "files/FileAccessError.h"
#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "register/ErrorReport.h"
#include "register/Register.h"
#include "register/RowOperations.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/RegisterTable.h"
#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/Workbook.h"
#ifdef VALDORINKA_HAVE_XLSX
#include "spreadsheet/RegisterXlsx.h"
#endif

namespace valdorinka {
namespace {

char Lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EndsWithNoCase(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           std::equal(ending.begin(), ending.end(), text.end() - ending.size(),
                      [](char a, char b) { return a == Lower(b); });
}

std::string NoteLine(std::string_view shownName, const CsvNote& note) {
    return std::string(shownName) + ": " + OneLine(CsvNoteText(note));
}

bool HoldsAHolding(const Grid& grid) {
    for (int row = 0; row < RowCount; ++row) {
        if (IsHolding(grid, row)) {
            return true;
        }
    }
    return false;
}

}  // namespace

ExportForm ExportFormForName(std::string_view name, CsvForm csvForm) {
    if (EndsWithNoCase(name, ".xlsx")) {
        return ExportForm::Workbook;
    }
    return csvForm == CsvForm::Plain ? ExportForm::PlainCsv : ExportForm::CellTextCsv;
}

std::filesystem::path WithExportExtension(const std::filesystem::path& name, ExportForm form) {
    return AddExtension(name, form == ExportForm::Workbook ? ".xlsx" : ".csv");
}

namespace {

// The bytes of the export of `grid`. Throws SpreadsheetError with kNoWorkbooks
// for a workbook in a build without one.
std::vector<unsigned char> ExportBytes(const Grid& grid, ExportForm form, int currentYear) {
    if (form == ExportForm::Workbook) {
#ifdef VALDORINKA_HAVE_XLSX
        return RegisterXlsx(grid, currentYear);
#else
        throw SpreadsheetError(std::string(kNoWorkbooks));
#endif
    }
    const std::string csv = RegisterCsv(
        grid, form == ExportForm::PlainCsv ? CsvForm::Plain : CsvForm::CellTexts, currentYear);
    return {csv.begin(), csv.end()};
}

}  // namespace

void WriteExportFile(const std::filesystem::path& path, const Grid& grid, ExportForm form,
                     int currentYear, const OutputRules& rules) {
    ReplaceOutputFile(path, ExportBytes(grid, form, currentYear), rules);
}

namespace {

// The result of a reading: its notes as the user reads them, and its refusal.
class ImportResult {
  public:
    explicit ImportResult(std::string_view shownName) : shownName_(shownName) {}
    std::function<void(const CsvNote&)> Inform() {
        return [this](const CsvNote& note) {
            result_.notes.push_back(NoteLine(shownName_, note));
            result_.aboutTheFile.push_back(note.line == 0 && note.place.empty());
        };
    }
    CsvImport Finish(const std::optional<CsvNote>& refusal, const Grid& grid) {
        if (refusal) {
            result_.refusal = NoteLine(shownName_, *refusal);
        } else {
            result_.holdsAHolding = HoldsAHolding(grid);
        }
        return std::move(result_);
    }
    CsvImport Refused(std::string_view refusal) {
        result_.refusal = std::string(shownName_) + ": " + std::string(refusal);
        return std::move(result_);
    }

  private:
    std::string_view shownName_;
    CsvImport result_;
};

// A zip archive (.xlsx, .ods) or an old binary workbook (.xls), by the bytes
// it begins with.
bool BeginsAsWorkbook(const std::filesystem::path& file) {
    std::vector<unsigned char> head;
    if (SystemFileSystem().ReadFile(file, 4, head)) {
        return false;  // the reader that follows says why
    }
    static constexpr unsigned char kZip[] = {'P', 'K', 3, 4};
    static constexpr unsigned char kOle2[] = {0xD0, 0xCF, 0x11, 0xE0};
    return head.size() == 4 && (std::equal(head.begin(), head.end(), kZip) ||
                                std::equal(head.begin(), head.end(), kOle2));
}

}  // namespace

CsvImport ReadCsvFile(const std::filesystem::path& file, std::string_view shownName,
                      RegisterGrid& grid, int currentYear, NameCharacters names) {
    std::vector<unsigned char> bytes;
    if (const std::error_code error = SystemFileSystem().ReadFile(file, kMaxCsvBytes + 1, bytes)) {
        throw FileAccessError(kReadFailed, file, error);
    }
    ImportResult result(shownName);
    const std::optional<CsvNote> refusal =
        ReadRegisterCsv(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        grid, currentYear, result.Inform(), names);
    return result.Finish(refusal, grid);
}

CsvImport ReadImportFile(const std::filesystem::path& file, std::string_view shownName,
                         RegisterGrid& grid, int currentYear, NameCharacters names) {
    if (!IsWorkbookName(file) && !BeginsAsWorkbook(file)) {
        return ReadCsvFile(file, shownName, grid, currentYear, names);
    }
    std::vector<TableRecord> records;
    ImportResult result(shownName);
    if (const std::optional<std::string> refusal = ReadWorkbookFile(file, records)) {
        return result.Refused(*refusal);
    }
    const std::optional<CsvNote> refusal =
        ReadRegisterRecords(records, grid, currentYear, result.Inform(), names);
    return result.Finish(refusal, grid);
}

void AdoptRegister(Grid& target, const Grid& source) {
    std::vector<RowTexts> rows(RowCount);
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstTypedColumn; column <= LastDetailColumn; ++column) {
            if (column > LastTypedColumn && column < FirstDetailColumn) {
                continue;  // computed again
            }
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)] =
                source.Cell(column, row);
        }
    }
    ReplaceRegister(target, std::move(rows));
}

}  // namespace valdorinka
