// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A workbook read for an import: an .xlsx (Office Open XML) or .ods
// (OpenDocument) file's sheet as a table of texts, one record per row, each
// cell in the form that RegisterTable.h gives for its type. The sheet is the
// one named "Nyilvántartás" where there is one, else the first.
//
// The container is read with Debian's libzip and the XML with expat; a build
// without them (the Windows cross build) has no reader, and every workbook is
// refused there with kNoWorkbookReader (VALDORINKA_HAVE_WORKBOOK_READER says
// which build this is).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/RegisterTable.h"

namespace valdorinka {

inline constexpr std::string_view kNoWorkbookReader =
    "Ez a változat nem olvas munkafüzetet (.xlsx, .ods): mentse a táblázatot CSV formában, és "
    "azt importálja!";

// The largest workbook file that is read.
inline constexpr std::size_t kMaxWorkbookBytes = std::size_t{64} << 20;

// Whether a file of that name is for the workbook reader: one ending in
// .xlsx, .xlsm or .ods, or in what it refuses with advice (.xls, .xlsb,
// .fods, .numbers), in any letter case.
[[nodiscard]] bool IsWorkbookName(const std::filesystem::path& name);

// Reads the sheet of the workbook in `bytes` into `records` (which holds
// nothing afterwards where it was refused). Returns the refusal, as the user
// reads it, of:
// - a cell that is no number, text, date or time: a boolean, an error value,
//   a formula without a stored result, each with its sheet, row, column and
//   text ("Munka1 munkalap, 5. sor, C oszlop: „IGAZ” logikai érték, nem szám
//   vagy szöveg.");
// - a file that is no workbook, or one of another kind than .xlsx and .ods
//   (an .xls, .xlsb, .fods or Numbers file, with what to do), a damaged
//   archive or XML, an encrypted workbook;
// - a file past kMaxWorkbookBytes, parts that unpack past kMaxUnpackedBytes,
//   a sheet past kMaxSheetCells.
// Every workbook in a build without the reader: kNoWorkbookReader.
[[nodiscard]] std::optional<std::string> ReadWorkbookBytes(std::span<const unsigned char> bytes,
                                                           std::vector<TableRecord>& records);

// The same of the file `file`. A file that can't be read (or is no regular
// file) is thrown as a FileAccessError with its path and reason, as the CSV
// import's reading throws it; a Numbers document kept as a folder is refused
// like its single-file form.
[[nodiscard]] std::optional<std::string> ReadWorkbookFile(const std::filesystem::path& file,
                                                          std::vector<TableRecord>& records);

}  // namespace valdorinka
