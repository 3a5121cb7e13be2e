// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/RegisterCsv.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "register/CellCheck.h"
#include "register/CellFormat.h"
#include "register/Cp1250.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/RowOperations.h"
#include "register/Utf8.h"
#include "spreadsheet/Csv.h"
#include "spreadsheet/ImportedCell.h"
#include "spreadsheet/RegisterTable.h"

namespace valdorinka {
namespace {

constexpr std::string_view kTooLarge = "A CSV fájl túl nagy (legfeljebb 4 MiB lehet)!";
constexpr std::string_view kUtf16 =
    "A fájl UTF-16 kódolású (a bájtsorrend-jele szerint), nem UTF-8. Mentse UTF-8 kódolással!";
constexpr std::string_view kUtf16WithoutMark =
    "A sorban NUL bájtok állnak: a fájl UTF-16 kódolásúnak látszik, nem UTF-8. Mentse UTF-8 "
    "kódolással!";
constexpr std::string_view kNulByte =
    "A sorban NUL bájt áll: a fájl nem szöveg, hanem bináris adat!";
constexpr std::string_view kCutCharacter =
    "A fájl egy csonka UTF-8 karakterrel ér véget: a fájl csonka!";
constexpr std::size_t kTypedFields = LastTypedColumn - FirstTypedColumn + 1;

// The separators that spreadsheets write, in the order in which they are tried.
constexpr std::array<char, 3> kSeparators = {';', ',', '\t'};

bool AllFieldsEmpty(const CsvRecord& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return field.empty(); });
}

// A sequence that the end of the text cuts short: the file was cut.
bool CutAtTheEnd(std::string_view text, std::size_t at) noexcept {
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
    if (length < 2 || text.size() - at >= length) {
        return false;
    }
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return false;
        }
    }
    return true;
}

// UTF-16 without a byte order mark: every other byte of its Latin text is NUL.
bool LooksLikeUtf16(std::string_view text) noexcept {
    const std::size_t sample = std::min<std::size_t>(text.size(), 256);
    std::size_t even = 0;
    std::size_t odd = 0;
    for (std::size_t i = 0; i < sample; ++i) {
        if (text[i] == '\0') {
            ++(i % 2 == 0 ? even : odd);
        }
    }
    return std::max(even, odd) * 4 >= sample && std::min(even, odd) * 8 < sample;
}

// The word around text[at] (up to a separator, quote, blank or line end) read
// as Windows-1250, which agrees with Latin-2 on every Hungarian letter.
std::string WordAsCp1250(std::string_view text, std::size_t at) {
    constexpr std::string_view kEnds = ";,\t \"\r\n";
    constexpr std::size_t kMost = 30;
    std::size_t begin = at;
    while (begin > 0 && at - begin < kMost &&
           kEnds.find(text[begin - 1]) == std::string_view::npos) {
        --begin;
    }
    std::size_t end = at + 1;
    while (end < text.size() && end - at < kMost &&
           kEnds.find(text[end]) == std::string_view::npos) {
        ++end;
    }
    return Cp1250ToUtf8(text.substr(begin, end - begin));
}

// What makes the text no UTF-8 text, with its line: a byte order mark of
// UTF-16, a NUL byte (valid UTF-8, but no text has one), a byte that is not
// UTF-8. nullopt for a UTF-8 text.
std::optional<CsvNote> EncodingRefusal(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return CsvNote{.line = 1, .message = std::string(kUtf16)};
    }
    const std::size_t nul = text.find('\0');
    const std::size_t invalid = FirstInvalidUtf8Byte(text).value_or(std::string_view::npos);
    const std::size_t at = std::min(nul, invalid);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    CsvNote note{.line = LineOfOffset(text, at), .message = {}};
    if (at == nul) {
        note.message = LooksLikeUtf16(text) ? kUtf16WithoutMark : kNulByte;
    } else if (CutAtTheEnd(text, at)) {
        note.message = kCutCharacter;
    } else {
        note.message = "A fájl nem UTF-8 kódolású: a sorban álló „" + WordAsCp1250(text, at) +
                       "” bájtjai Windows-1250 vagy Latin-2 (ISO-8859-2) kódolásra vallanak. "
                       "Mentse a fájlt UTF-8 kódolással!";
    }
    return note;
}

// The separator of the CSV: the one that splits the first line into the
// titles; else the first one that splits the first line that holds anything
// into at least five fields; else ";", whose reading then says what is wrong.
char FindSeparator(std::string_view csv) {
    std::optional<char> fiveFields;
    for (const char separator : kSeparators) {
        CsvReader reader(csv, separator);
        CsvRecord record;
        try {
            for (bool first = true; reader.Next(record); first = false) {
                if (first && IsTitleLine(record.fields)) {
                    return separator;
                }
                if (!AllFieldsEmpty(record)) {
                    if (record.fields.size() >= kTypedFields && !fiveFields) {
                        fiveFields = separator;
                    }
                    break;
                }
            }
        } catch (const CsvSyntaxError&) {
            // Not this separator: its quoting does not fit.
        }
    }
    return fiveFields.value_or(kCsvSeparator);
}

}  // namespace

std::string CsvNoteText(const CsvNote& note) {
    if (note.line == 0) {
        return note.message;
    }
    std::string text = note.place.empty() ? std::to_string(note.line) + ". sor" : note.place;
    if (note.column >= FirstDataColumn && note.column <= LastDetailColumn) {
        text += ", ";
        text += ColumnTitle(note.column);
        text += " oszlop";
    }
    return text + ": " + note.message;
}

namespace {

// A cell text in the plain form: digit groups and the " Ft" of the grid gone,
// a decimal point, ISO dates. A text that is not of its column's shape (an
// empty computed cell) stays as it is.
std::string PlainCell(int column, const std::string& text, int currentYear) {
    switch (column) {
        case ColFaceValue:
        case ColYield:
        case ColPayout:
            return RemoveNbsp(text);
        case ColInterest:
        case ColTax: {
            std::string plain = text;
            std::replace(plain.begin(), plain.end(), ',', '.');
            return plain;
        }
        case ColStart:
        case ColMaturity: {
            // Written from the day the cell means, as the recalculation reads
            // it: a start typed "2023. 3. 2" or with a two-digit year too.
            DayNumber day = 0;
            if (!TryParseDate(text, currentYear, day)) {
                return text;
            }
            std::string plain = FormatDate(day);
            std::replace(plain.begin(), plain.end(), '.', '-');
            return plain;
        }
        default:
            return text;
    }
}

}  // namespace

bool HasDetails(const Grid& grid) {
    for (int row = 0; row < RowCount; ++row) {
        for (int column = FirstDetailColumn; column <= LastDetailColumn; ++column) {
            if (!grid.Cell(column, row).empty()) {
                return true;
            }
        }
    }
    return false;
}

int LastExportColumn(const Grid& grid) {
    return HasDetails(grid) ? LastDetailColumn : LastDataColumn;
}

std::string RegisterCsv(const Grid& grid, CsvForm form, int currentYear) {
    const char separator = form == CsvForm::Plain ? ',' : kCsvSeparator;
    const int lastColumn = LastExportColumn(grid);
    std::vector<std::string> fields;
    for (int column = FirstDataColumn; column <= lastColumn; ++column) {
        fields.emplace_back(ColumnTitle(column));
    }
    std::string csv = CsvRecordLine(fields, separator);
    for (const int row : RowsWithText(grid)) {
        for (int column = FirstDataColumn; column <= lastColumn; ++column) {
            const std::string& text = grid.Cell(column, row);
            std::string field =
                form == CsvForm::Plain ? PlainCell(column, text, currentYear) : text;
            // Scripts read the plain form's texts as they are; the guard is
            // for the spreadsheets that open the other one.
            fields[static_cast<std::size_t>(column - 1)] =
                form != CsvForm::Plain && IsGuardedColumn(column) ? GuardFormula(field)
                                                                  : std::move(field);
        }
        csv += CsvRecordLine(fields, separator);
    }
    return csv;
}

std::optional<CsvNote> ReadRegisterCsv(std::string_view csv, RegisterGrid& grid, int currentYear,
                                       const std::function<void(const CsvNote&)>& inform,
                                       NameCharacters names) {
    if (csv.size() > kMaxCsvBytes) {
        return CsvNote{.line = 0, .message = std::string(kTooLarge)};
    }
    SkipUtf8Bom(csv);
    if (std::optional<CsvNote> refusal = EncodingRefusal(csv)) {
        return refusal;
    }

    const char separator = FindSeparator(csv);
    CsvReader reader(csv, separator);
    std::vector<TableRecord> records;
    std::optional<CsvSyntaxError> broken;
    try {
        CsvRecord record;
        while (reader.Next(record)) {
            // A line without any text after the first says nothing (the
            // first may still be the title line): it is not kept.
            if (records.empty() || !AllFieldsEmpty(record)) {
                records.push_back(
                    TableRecord{.line = record.line, .fields = std::move(record.fields)});
            }
        }
    } catch (const CsvSyntaxError& error) {
        broken = error;
    }
    // The lines before a broken one are read first: a refusal among them
    // comes first in the file.
    if (std::optional<CsvNote> refusal =
            ReadRegisterRecords(records, grid, currentYear, inform, names, separator)) {
        return refusal;
    }
    if (broken) {
        // The field as it stands in the file, up to its line's end.
        std::string_view field = csv.substr(broken->fieldBegin());
        field = field.substr(0, field.find_first_of("\r\n"));
        return CsvNote{.line = broken->line(),
                       .message = QuotedForMessage(field) + ": " + broken->what(),
                       .column = ColumnOfField(records.empty() ? std::span<const std::string>()
                                                               : std::span(records.front().fields),
                                               broken->field())};
    }
    return std::nullopt;
}

}  // namespace valdorinka
