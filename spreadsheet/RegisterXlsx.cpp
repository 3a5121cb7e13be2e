// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/RegisterXlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "files/FileSystem.h"
#include "register/CellFormat.h"
#include "register/Cp1250.h"
#include "register/Register.h"
#include "register/RowOperations.h"
#include "register/Totals.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/SpreadsheetError.h"

#ifndef _WIN32
#include <locale.h>  // newlocale, uselocale
#include <stdlib.h>  // mkdtemp
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSheetName = "Nyilvántartás";
constexpr const char* kTotalsSheetName = "Összesítés";
// The table of the holdings, for formulas (Tetelek[Kifizetés]): a table's
// name is a single word, and one of ASCII letters is typed on any keyboard.
constexpr std::string_view kTableName = "Tetelek";
constexpr std::string_view kCannotMake = "A munkafüzet nem hozható létre";

// The first day that every spreadsheet numbers alike: before it, one counts
// a 29 February 1900 that never was.
constexpr DayNumber kFirstCommonSerial = 61;  // 1900-03-01

// A folder of our own for the workbook's files, removed with everything in it.
// libxlsxwriter writes to a file name, so the name must be one that no other
// user can have prepared.
class PrivateFolder {
  public:
    PrivateFolder() {
#ifndef _WIN32
        std::string pattern = (fs::temp_directory_path() / "valdorinka-xlsx-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw SpreadsheetError(std::string(kCannotMake) + ": " +
                                   std::generic_category().message(errno));
        }
        path_ = pattern;
#else
        std::random_device random;
        for (int attempt = 0; attempt < 32 && path_.empty(); ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / ("valdorinka-xlsx-" + std::to_string(random()));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            throw SpreadsheetError(std::string(kCannotMake));
        }
#endif
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const {
        return path_;
    }

  private:
    fs::path path_;
};

std::optional<std::int64_t> Money(std::string_view text) {
    std::int64_t value = 0;
    if (!TryReadInteger64(RemoveNbsp(text), value)) {
        return std::nullopt;
    }
    return value;
}

// The interest (and a tax rate) as the fraction that a percent format shows:
// "5,25" is 0.0525, shown "5,25%", so that a formula multiplies by it.
std::optional<double> Percent(std::string_view text) {
    try {
        return ParseInterest(text) / 10000.0;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<double> Months(std::string_view text) {
    std::int32_t value = 0;
    if (!TryReadInteger(text, value)) {
        return std::nullopt;
    }
    return value;
}

// The date a cell means, read as the recalculation reads it: a typed start
// keeps what was typed ("74. 01. 01", "23.3.2"), and `currentYear` places a
// one- or two-digit year.
std::optional<double> Date(std::string_view text, int currentYear) {
    DayNumber day = 0;
    if (!TryParseDate(text, currentYear, day) || day < kFirstCommonSerial) {
        return std::nullopt;
    }
    return day;
}

// libxlsxwriter prints its numbers with printf's "%.16G", which follows
// LC_NUMERIC: under a locale with a decimal comma (the window runs under the
// user's, which Qt sets) the sheet would hold "0,041", which no spreadsheet
// reads. While the workbook is written, this thread's LC_NUMERIC is "C"; the
// rest of the locale (the system's messages) stays.
class ClassicNumbers {
  public:
    ClassicNumbers() {
#ifndef _WIN32
        const locale_t current = duplocale(uselocale(static_cast<locale_t>(nullptr)));
        if (current != static_cast<locale_t>(nullptr)) {
            classic_ = newlocale(LC_NUMERIC_MASK, "C", current);
            if (classic_ == static_cast<locale_t>(nullptr)) {
                freelocale(current);
            } else {
                previous_ = uselocale(classic_);
            }
        }
#endif
    }
    ~ClassicNumbers() {
#ifndef _WIN32
        if (classic_ != static_cast<locale_t>(nullptr)) {
            uselocale(previous_);
            freelocale(classic_);
        }
#endif
    }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

  private:
#ifndef _WIN32
    locale_t classic_ = static_cast<locale_t>(nullptr);
    locale_t previous_ = static_cast<locale_t>(nullptr);
#endif
};

// The workbook, closed and freed on every path.
struct Workbook {
    lxw_workbook* book = nullptr;
    ~Workbook() {
        if (book != nullptr) {
            static_cast<void>(workbook_close(book));
        }
    }
};

void Check(lxw_error error) {
    if (error != LXW_NO_ERROR) {
        throw SpreadsheetError(std::string(kCannotMake) + ": " + lxw_strerror(error));
    }
}

// The formats of the workbook's cells, made once for the workbook.
struct Formats {
    explicit Formats(lxw_workbook* book)
        : title(MakeFormat(book, nullptr)),
          money(MakeFormat(book, "#,##0")),
          percent(MakeFormat(book, "0.00%")),
          whole(MakeFormat(book, "0")),
          date(MakeFormat(book, "yyyy\\.mm\\.dd")),
          count(MakeFormat(book, "0\" db\"")),
          forints(MakeFormat(book, "#,##0\" Ft\"")) {
        format_set_bold(title);
    }
    lxw_format* title;
    lxw_format* money;
    lxw_format* percent;
    lxw_format* whole;
    lxw_format* date;
    lxw_format* count;    // "3 db", as the totals window counts
    lxw_format* forints;  // "2 001 250 000 Ft", as the totals window sums

  private:
    static lxw_format* MakeFormat(lxw_workbook* book, const char* numberFormat) {
        lxw_format* format = workbook_add_format(book);
        if (format == nullptr) {
            throw SpreadsheetError(std::string(kCannotMake));
        }
        if (numberFormat != nullptr) {
            format_set_num_format(format, numberFormat);
        }
        return format;
    }
};

// What the holdings' sheet wrote, for the totals over it: the numbers that
// the count and the sums' formulas find in the table.
struct Written {
    lxw_row_t lines = 0;                                  // below the titles
    std::size_t faceValues = 0;                           // the face values written as numbers
    std::array<std::int64_t, LastDataColumn + 1> sums{};  // by column: face value, yield, payout
};

// The cell of `text` in `column` of the sheet: a number of its column's type
// and format where the text reads as one, else the text.
void WriteCell(lxw_worksheet* sheet, lxw_row_t line, int column, const std::string& text,
               int currentYear, const Formats& formats, Written& written) {
    std::optional<double> number;
    lxw_format* format = nullptr;
    switch (column) {
        case ColFaceValue:
        case ColYield:
        case ColPayout:
            if (const std::optional<std::int64_t> forints = Money(text)) {
                number = static_cast<double>(*forints);
                written.faceValues += column == ColFaceValue ? 1 : 0;
                written.sums[static_cast<std::size_t>(column)] += *forints;
            }
            format = formats.money;
            break;
        case ColInterest:
        case ColTax:
            number = Percent(text);
            format = formats.percent;
            break;
        case ColMonths:
            number = Months(text);
            format = formats.whole;
            break;
        case ColStart:
        case ColMaturity:
            number = Date(text, currentYear);
            format = formats.date;
            break;
        default:
            break;
    }
    const auto at = static_cast<lxw_col_t>(column - 1);
    if (number) {
        Check(worksheet_write_number(sheet, line, at, *number, format));
    } else {
        Check(worksheet_write_string(sheet, line, at, text.c_str(), nullptr));
    }
}

// The holdings' sheet: the table kTableName over the titles and every row with
// text, without a totals row, so that a reader of the sheet finds holdings
// alone under the titles.
Written WriteHoldings(lxw_workbook* book, const Grid& grid, int currentYear,
                      const Formats& formats) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, kSheetName);
    if (sheet == nullptr) {
        throw SpreadsheetError(std::string(kCannotMake));
    }
    // The details after "Kifizetés" only when a row holds one.
    const int lastColumn = LastExportColumn(grid);
    std::array<std::size_t, LastDetailColumn> widths{};
    for (int column = FirstDataColumn; column <= lastColumn; ++column) {
        widths[static_cast<std::size_t>(column - 1)] = CharCount(ColumnTitle(column));
    }

    Written written;
    for (const int row : RowsWithText(grid)) {
        ++written.lines;
        for (int column = FirstDataColumn; column <= lastColumn; ++column) {
            const std::string& text = grid.Cell(column, row);
            auto& width = widths[static_cast<std::size_t>(column - 1)];
            width = std::max(width, CharCount(text));
            if (!text.empty()) {
                WriteCell(sheet, written.lines, column, text, currentYear, formats, written);
            }
        }
    }

    // The table writes its titles itself. A table holds at least one line
    // under them, empty for an empty register.
    std::array<std::string, LastDetailColumn> titles;
    std::array<lxw_table_column, LastDetailColumn> columns{};
    std::array<lxw_table_column*, LastDetailColumn + 1> columnList{};
    for (int column = FirstDataColumn; column <= lastColumn; ++column) {
        const auto index = static_cast<std::size_t>(column - 1);
        titles[index] = ColumnTitle(column);
        columns[index].header = titles[index].data();
        columns[index].header_format = formats.title;
        columnList[index] = &columns[index];
    }
    std::string tableName(kTableName);
    lxw_table_options table{};
    table.name = tableName.data();
    table.style_type = LXW_TABLE_STYLE_TYPE_MEDIUM;
    table.style_type_number = 2;
    table.columns = columnList.data();
    const auto lastAt = static_cast<lxw_col_t>(lastColumn - 1);
    Check(worksheet_add_table(sheet, 0, 0, std::max<lxw_row_t>(written.lines, 1), lastAt, &table));

    worksheet_freeze_panes(sheet, 1, 0);
    // Printed across, every column on the page's width.
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 0);
    for (lxw_col_t column = 0; column <= lastAt; ++column) {
        // A little room beside the text, and for the autofilter's button.
        Check(worksheet_set_column(sheet, column, column, static_cast<double>(widths[column]) + 4,
                                   nullptr));
    }
    return written;
}

// The totals' sheet: the totals window's captions, each beside its formula
// over the table's column, with the result stored for readers that compute
// no formulas.
void WriteTotals(lxw_workbook* book, const Written& written, const Formats& formats) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, kTotalsSheetName);
    if (sheet == nullptr) {
        throw SpreadsheetError(std::string(kCannotMake));
    }
    auto over = [](const char* function, int column) {
        return "=" + std::string(function) + "(" + std::string(kTableName) + "[" +
               std::string(ColumnTitle(column)) + "])";
    };
    auto sum = [&](int column) {
        return static_cast<double>(written.sums[static_cast<std::size_t>(column)]);
    };
    struct Total {
        std::string formula;
        double value;
        lxw_format* format;
    };
    // In the order of kTotalsCaptions.
    const std::array<Total, kTotalsCaptions.size()> totals = {{
        {over("COUNT", ColFaceValue), static_cast<double>(written.faceValues), formats.count},
        {over("SUM", ColFaceValue), sum(ColFaceValue), formats.forints},
        {over("SUM", ColYield), sum(ColYield), formats.forints},
        {over("SUM", ColPayout), sum(ColPayout), formats.forints},
    }};
    std::size_t width = 0;
    for (lxw_row_t line = 0; line < kTotalsCaptions.size(); ++line) {
        const std::string caption(kTotalsCaptions[line]);
        width = std::max(width, CharCount(caption));
        Check(worksheet_write_string(sheet, line, 0, caption.c_str(), nullptr));
        Check(worksheet_write_formula_num(sheet, line, 1, totals[line].formula.c_str(),
                                          totals[line].format, totals[line].value));
    }
    Check(worksheet_set_column(sheet, 0, 0, static_cast<double>(width) + 2, nullptr));
    Check(worksheet_set_column(sheet, 1, 1, 20, nullptr));
}

}  // namespace

std::vector<unsigned char> RegisterXlsx(const Grid& grid, int currentYear) {
    const PrivateFolder folder;
    const fs::path file = folder.path() / "register.xlsx";
    std::string tmpdir = folder.path().string();
    lxw_workbook_options options{};
    options.tmpdir = tmpdir.data();

    const ClassicNumbers numbers;
    Workbook workbook;
    workbook.book = workbook_new_opt(file.string().c_str(), &options);
    if (workbook.book == nullptr) {
        throw SpreadsheetError(std::string(kCannotMake));
    }
    const Formats formats(workbook.book);
    WriteTotals(workbook.book, WriteHoldings(workbook.book, grid, currentYear, formats), formats);

    const lxw_error closed = workbook_close(workbook.book);
    workbook.book = nullptr;
    Check(closed);
    std::vector<unsigned char> bytes;
    if (const std::error_code error =
            SystemFileSystem().ReadFile(file, std::numeric_limits<std::size_t>::max(), bytes)) {
        throw SpreadsheetError(std::string(kCannotMake) + ": " + error.message());
    }
    return bytes;
}

}  // namespace valdorinka
