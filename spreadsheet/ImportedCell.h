// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One typed cell of an imported file, in the forms that spreadsheets write
// under Hungarian and English settings besides the forms the cell editor
// takes.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "register/CellCheck.h"

namespace valdorinka {

// A number as a spreadsheet writes it: an optional "-", digits, digit groups of
// three after a space, U+00A0 or U+202F, or after "." or "," where the other
// one (or no one) is the decimal separator; at most one decimal separator.
struct SpreadsheetNumber {
    enum class Shape {
        Number,     // read: digits and fraction below
        Ambiguous,  // one "." or "," before three digits: a digit group or a decimal
                    // separator; digits and fraction hold the decimal reading
        NotANumber,
    };
    Shape shape = Shape::NotANumber;
    bool negative = false;
    std::string digits;    // the whole part, without groups
    std::string fraction;  // the digits after the decimal separator
    char group = 0;        // a Number's "." or "," between digit groups; 0 for none or spaces
    char decimal = 0;      // a Number's decimal separator; 0 for none
};
// `digitGroup` ("." or ",", or 0 for none) is the digit group separator that
// the text's column decided: a text that would read two ways is read with it.
SpreadsheetNumber ReadSpreadsheetNumber(std::string_view text, char digitGroup = 0);

// What the import decided for a whole column before it reads its cells.
struct ImportedColumn {
    // The digit group separator ("." or ",") that the other amounts or terms
    // of the column show (ShownDigitGroup); 0 when none decides, and then a
    // "1.000" or "1,000" is refused as reading two ways.
    char digitGroup = 0;
    // The interests are fractions (0.0525 for 5,25 %, InterestFractions):
    // each is read × 100.
    bool fractions = false;
};

// The digit group separator that a face value or term shows: the "." or ","
// between its digit groups ("1,000,000", "1.000,50"), or the one that its
// decimal separator leaves ("1000.00": ","); nullopt for a text that shows
// none ("1 000", "750,000") and for other columns.
std::optional<char> ShownDigitGroup(int column, std::string_view text);

// Whether the interests of a column (`texts`, the empty ones aside) are
// fractions: every one a number from 0 to 1 without a "%", and at least one
// with more than two decimals (0.0525), which no percent of the register
// has. Then the example for the note that says so ("0,0525 → 5,25 %");
// otherwise nullopt.
std::optional<std::string> InterestFractions(std::span<const std::string_view> texts);

// A text as a message shows it: in „ ”, cut to 40 characters with a "…".
std::string QuotedForMessage(std::string_view text);

// Checks `text` from `column` (1 to 5, or a detail 9 to 13) of an imported
// file, read as `reading` decided for its column. A text that the typed-cell
// check accepts is taken as the check takes it. A text that the check
// refuses, and a face value or term that is no whole number, are read in the
// forms of spreadsheets: amounts with digit groups and a trailing "Ft", an
// interest with a "%", dates as 2023-03-15, 2023. 03. 15. or an ISO date and
// time of midnight (2023-03-15 00:00:00, 2023-03-15T00:00:00.000). An
// interest is read exactly: one with more than two decimals is refused, never
// rounded, and so is a date with another time of day. A detail is checked as
// CheckTypedDetail checks it. A refusal's message names the text.
CellCheckResult CheckImportedCell(int column, std::string_view text, int currentYear,
                                  NameCharacters names = NameCharacters::CodePage,
                                  const ImportedColumn& reading = {});

}  // namespace valdorinka
