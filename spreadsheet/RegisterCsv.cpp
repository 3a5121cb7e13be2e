#include "spreadsheet/RegisterCsv.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "register/CellCheck.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/ErrorReport.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/Utf8.h"
#include "spreadsheet/Csv.h"

namespace valdorinka {
namespace {

constexpr std::string_view kInvalidUtf8 = "A sor nem érvényes UTF-8 szöveg!";
constexpr std::string_view kTooFewFields =
    "A sorban legalább 5, pontosvesszővel elválasztott mezőnek kell állnia!";
constexpr std::string_view kTooManyRows = "Legfeljebb 999 tétel importálható!";

constexpr std::size_t kTypedFields = LastTypedColumn - FirstTypedColumn + 1;

bool IsTitleLine(const CsvRecord& record) {
    if (record.fields.size() < kTypedFields) {
        return false;
    }
    for (std::size_t i = 0; i < kTypedFields; ++i) {
        if (record.fields[i] != ColumnTitles[i]) {
            return false;
        }
    }
    return true;
}

bool TypedFieldsEmpty(const CsvRecord& record) {
    for (std::size_t i = 0; i < kTypedFields && i < record.fields.size(); ++i) {
        if (!record.fields[i].empty()) {
            return false;
        }
    }
    return true;
}

// The cell editor turns a face value or a term that is not a whole number into
// 0 without a word. Taken from a file, that would store a wrong amount in
// silence, so the import refuses such a text with the integer reading's error.
std::optional<std::string> NotAWholeNumber(int column, std::string_view text) {
    if (text.empty() || (column != ColFaceValue && column != ColMonths)) {
        return std::nullopt;
    }
    // What the face value check reads: the digit groups joined.
    const std::string read = column == ColFaceValue ? JoinDigitGroups(text) : std::string(text);
    try {
        static_cast<void>(ReadInteger(read));
    } catch (const ConversionError& error) {
        return ErrorReportText(error);
    }
    return std::nullopt;
}

}  // namespace

namespace {

// A cell text in the plain form: digit groups and the " Ft" of the grid gone,
// a decimal point, ISO dates. A text that is not of its column's shape (an
// empty computed cell) stays as it is.
std::string PlainCell(int column, const std::string& text) {
    switch (column) {
        case ColFaceValue:
        case ColYield:
        case ColPayout:
            return RemoveNbsp(text);
        case ColInterest: {
            std::string plain = text;
            std::replace(plain.begin(), plain.end(), ',', '.');
            return plain;
        }
        case ColStart:
        case ColMaturity:
            if (text.size() == 10 && text[4] == '.' && text[7] == '.') {
                std::string plain = text;
                plain[4] = '-';
                plain[7] = '-';
                return plain;
            }
            return text;
        default:
            return text;
    }
}

}  // namespace

std::string RegisterCsv(const Grid& grid, CsvForm form) {
    const char separator = form == CsvForm::Plain ? ',' : kCsvSeparator;
    std::array<std::string, ColumnTitles.size()> fields;
    for (std::size_t i = 0; i < ColumnTitles.size(); ++i) {
        fields[i] = ColumnTitles[i];
    }
    std::string csv = CsvRecordLine(fields, separator);
    for (int row = 0; row < RowCount; ++row) {
        bool hasText = false;
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            const std::string& text = grid.Cell(column, row);
            fields[static_cast<std::size_t>(column - 1)] =
                form == CsvForm::Plain ? PlainCell(column, text) : text;
            hasText = hasText || !text.empty();
        }
        if (!hasText) {
            continue;
        }
        fields[ColName - 1] = GuardFormula(fields[ColName - 1]);
        csv += CsvRecordLine(fields, separator);
    }
    return csv;
}

std::optional<CsvNote> ReadRegisterCsv(std::string_view csv, RegisterGrid& grid, int currentYear,
                                       const std::function<void(const CsvNote&)>& inform) {
    SkipUtf8Bom(csv);
    if (const std::optional<std::size_t> line = FirstInvalidUtf8Line(csv)) {
        return CsvNote{*line, std::string(kInvalidUtf8)};
    }

    CsvReader reader(csv);
    CsvRecord record;
    std::vector<std::size_t> lineOfRow;
    bool first = true;
    try {
        while (reader.Next(record)) {
            if (std::exchange(first, false) && IsTitleLine(record)) {
                continue;
            }
            if (TypedFieldsEmpty(record)) {
                continue;
            }
            if (record.fields.size() < kTypedFields) {
                return CsvNote{record.line, std::string(kTooFewFields)};
            }
            if (lineOfRow.size() == RowCount) {
                return CsvNote{record.line, std::string(kTooManyRows)};
            }
            const int row = static_cast<int>(lineOfRow.size());
            lineOfRow.push_back(record.line);
            for (int column = FirstTypedColumn; column <= LastTypedColumn; ++column) {
                std::string typed = record.fields[static_cast<std::size_t>(column - 1)];
                if (column == ColName) {
                    typed = UnguardFormula(typed);
                }
                if (std::optional<std::string> error = NotAWholeNumber(column, typed)) {
                    return CsvNote{record.line, std::move(*error)};
                }
                CellCheckResult checked = CheckTypedCell(column, typed, currentYear);
                if (checked.refused) {
                    return CsvNote{record.line, std::move(checked.message)};
                }
                if (!checked.message.empty()) {
                    inform(CsvNote{record.line, std::move(checked.message)});
                }
                grid.SetCell(column, row, checked.rewrite ? std::move(checked.text) : typed);
            }
        }
    } catch (const CsvSyntaxError& error) {
        return CsvNote{error.line(), error.what()};
    }

    std::string incomplete;
    grid.SetMessageHandler([&incomplete](const std::string& message) { incomplete = message; });
    const bool refused = CheckRowsComplete(grid);
    grid.SetMessageHandler({});
    if (refused) {
        // The check has put the cursor on the first partly filled row.
        return CsvNote{lineOfRow[static_cast<std::size_t>(grid.Cursor().row)], incomplete};
    }
    return std::nullopt;
}

}  // namespace valdorinka
