// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The register's exchange with spreadsheets as the window and the companion
// both do it: an export written in the form that its file type or name asks
// for, and a CSV file read into a register with every line that the user is
// to see.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/OutputFile.h"
#include "register/CellCheck.h"
#include "register/Grid.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/RegisterCsv.h"

namespace valdorinka {

// What an export writes: the workbook, the CSV of the cell texts, or the
// plain CSV for scripts.
enum class ExportForm { Workbook, CellTextCsv, PlainCsv };

inline constexpr std::string_view kNoWorkbooks = "Ez a változat nem ír .xlsx munkafüzetet.";
inline constexpr std::string_view kNoHolding = "A CSV fájl egyetlen tételt sem tartalmaz.";

// The form for an output name: the workbook for a name ending in ".xlsx" in
// any case, else the CSV in `csvForm`.
[[nodiscard]] ExportForm ExportFormForName(std::string_view name, CsvForm csvForm);

// `name` with the extension of `form` (".xlsx" or ".csv") appended, unless it
// already ends in it, in any case.
[[nodiscard]] std::filesystem::path WithExportExtension(const std::filesystem::path& name,
                                                        ExportForm form);

// Writes the export of `grid` to `path`, replaced as a save replaces a data
// file unless `rules` keep that file (ReplaceOutputFile: OwnFileError); a
// failure is thrown and leaves any previous file whole. A workbook in a build
// without one throws SpreadsheetError with kNoWorkbooks. `currentYear` places
// the two-digit year of a date that the plain CSV writes.
void WriteExportFile(const std::filesystem::path& path, const Grid& grid, ExportForm form,
                     int currentYear, const OutputRules& rules);

// A CSV file read for an import.
struct CsvImport {
    // The line that refuses the file ("<file>: " and CsvNoteText: "<n>. sor,
    // <title> oszlop: <reason>" for a cell, "<n>. sor: <reason>" for a line, the
    // reason alone for the whole file); when set, the register read is not to
    // be used.
    std::optional<std::string> refusal;
    // The informative lines of the reading, in the file's order.
    std::vector<std::string> notes;
    // Which of them are about the whole file rather than one of its lines
    // (how a column was read, the names the code page changed): a message
    // that can't show every line shows these all the same.
    std::vector<bool> aboutTheFile;
    // Whether some row holds a name; an import without one replaces a register
    // with nothing, which the caller is to refuse or ask about (kNoHolding).
    bool holdsAHolding = false;
};

// Reads the CSV file `file` (at most kMaxCsvBytes) into the empty `grid`;
// `shownName` begins every line of the result. A file that can't be read is
// thrown as a FileAccessError with its path and reason.
[[nodiscard]] CsvImport ReadCsvFile(const std::filesystem::path& file, std::string_view shownName,
                                    RegisterGrid& grid, int currentYear,
                                    NameCharacters names = NameCharacters::CodePage);

// Reads the file chosen for an import into the empty `grid`: a workbook
// (IsWorkbookName, or a file that begins as a zip archive or an old binary
// workbook does) by its sheet (spreadsheet/Workbook.h), any other as a CSV
// file (ReadCsvFile), both with the same rules and the same result.
[[nodiscard]] CsvImport ReadImportFile(const std::filesystem::path& file,
                                       std::string_view shownName, RegisterGrid& grid,
                                       int currentYear,
                                       NameCharacters names = NameCharacters::CodePage);

// Replaces the register of `target` with the typed columns 1 to 5 and the
// details 9 to 13 of `source` through ReplaceRegister, as an open does: every
// row cleared, the cursor on row 0, column 1.
// The computed columns stay empty until the caller recalculates.
void AdoptRegister(Grid& target, const Grid& source);

}  // namespace valdorinka
