// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two workbook formats' readers of the sheet that an import takes: the
// one named kRegisterSheetName where there is one, else the first. Each
// throws SpreadsheetError with the user's message for what it refuses.

#include <string_view>

#include "spreadsheet/WorkbookSheet.h"
#include "spreadsheet/WorkbookZip.h"

namespace valdorinka {

// The sheet of the register in a workbook, as the export names it.
inline constexpr std::string_view kRegisterSheetName = "Nyilvántartás";

// The cells of each type as they are refused, after the cell's quoted text.
inline constexpr std::string_view kBooleanCell = "logikai érték, nem szám vagy szöveg.";
inline constexpr std::string_view kErrorCell =
    "hibaérték: a cella képlete hibát ad, nem számot vagy szöveget.";
inline constexpr std::string_view kUncachedFormula =
    "képlet, amelynek eredményét a munkafüzet nem tárolja (számítás nélkül mentették): "
    "nyissa meg és mentse újra egy táblázatkezelőben!";
inline constexpr std::string_view kDamagedCell = "nem olvasható érték: a munkafüzet sérült.";

// "Office Open XML" (.xlsx, .xlsm): the workbook part that the package's
// relationships name, its sheet, the shared strings and the styles.
Sheet ReadXlsxSheet(ZipArchive& archive);
// OpenDocument (.ods): the tables of content.xml.
Sheet ReadOdsSheet(ZipArchive& archive);

// A part that a workbook must have and this one has not.
[[noreturn]] void ThrowMissingPart(std::string_view part);

}  // namespace valdorinka
