#pragma once

// The register as CSV: a line of the eight column titles, then one line per
// row that holds any text, each field the cell text as the grid shows it.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "register/Grid.h"
#include "register/RegisterGrid.h"

namespace valdorinka {

// The two forms of the CSV: the cell texts as the grid shows them, separated
// by ";"; or plain, for scripts: separated by ",", numbers bare (no digit
// groups, a decimal point), dates as yyyy-mm-dd.
enum class CsvForm { CellTexts, Plain };

// The whole CSV text of the register: the title line and every row with text
// in columns 1 to 8, in row order. Names that a spreadsheet would run as a
// formula are guarded (GuardFormula) in both forms.
std::string RegisterCsv(const Grid& grid, CsvForm form = CsvForm::CellTexts);

// What the reading of a CSV has to say about one of its lines.
struct CsvNote {
    std::size_t line = 0;  // from 1
    std::string message;
};

inline constexpr std::size_t kMaxCsvBytes = 4 * 1024 * 1024;

// Fills rows 0, 1, ... of an empty register from the typed columns 1 to 5 of
// the CSV; the columns after them are ignored (they are computed again). A
// leading byte order mark is skipped, and so is a first line that holds the
// titles of columns 1 to 5. A line whose five typed fields are all empty takes
// no row.
//
// Every cell goes through the typed-cell check. Messages that only inform go to
// `inform` and the reading goes on; the first refusal stops it and is returned:
// invalid UTF-8, broken quoting, fewer than five fields, a refused value, a
// face value or term that is not a whole number, more than 999 rows, and at the
// end the completeness check's message for the line of the first partly filled
// row.
std::optional<CsvNote> ReadRegisterCsv(std::string_view csv, RegisterGrid& grid, int currentYear,
                                       const std::function<void(const CsvNote&)>& inform);

}  // namespace valdorinka
