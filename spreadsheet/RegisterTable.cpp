// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/RegisterTable.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "register/Cp1250.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "spreadsheet/Csv.h"
#include "spreadsheet/ImportedCell.h"

namespace valdorinka {
namespace {

constexpr std::string_view kTooManyRows = "Legfeljebb 999 tétel importálható!";
constexpr std::string_view kIncomplete =
    "A mező üres, a tétel hiányos: mind az öt adata (Megnevezés, Névérték, Kamat, Hó, Indul) "
    "kell!";
constexpr std::string_view kTitleTwice = "Az oszlopcím kétszer áll a sorban!";
constexpr std::string_view kBlankNameSkipped =
    "A mezőben csak szóközök vagy vezérlőkarakterek állnak, a sor többi mezője üres: a sor "
    "üres sorként kimarad.";
constexpr std::string_view kSkippedColumns = "Kihagyott oszlopok: ";
constexpr std::string_view kFractions = "A Kamat oszlopot törtként olvasta: ";
constexpr std::string_view kRenamed =
    "Az adatfájl kódlapja (Windows-1250) nem tárolja ezeknek a neveknek minden karakterét, "
    "helyükön „?” áll: ";
constexpr std::string_view kRenamedAdvice =
    ". A teljes neveket a „Valdorinka nyilvántartás (*.vny)” forma őrzi meg.";
// The most names that the note lists one by one.
constexpr std::size_t kListedNames = 10;

constexpr std::size_t kTypedFields = LastTypedColumn - FirstTypedColumn + 1;

std::string_view TrimBlanks(std::string_view text) noexcept {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// The column 1 to 13 whose title `text` is, blanks and letter case aside; 0
// for none.
int TitledColumn(std::string_view text) {
    static const std::array<std::string, LastDetailColumn> kKeys = [] {
        std::array<std::string, LastDetailColumn> keys;
        for (int column = FirstDataColumn; column <= LastDetailColumn; ++column) {
            keys[static_cast<std::size_t>(column - FirstDataColumn)] =
                Cp1250SortKey(ColumnTitle(column));
        }
        return keys;
    }();
    text = TrimBlanks(text);
    if (text.empty()) {
        return 0;
    }
    const auto found = std::find(kKeys.begin(), kKeys.end(), Cp1250SortKey(text));
    return found == kKeys.end() ? 0 : static_cast<int>(found - kKeys.begin()) + FirstDataColumn;
}

bool IsReadColumn(int column) noexcept {
    return (column >= FirstTypedColumn && column <= LastTypedColumn) ||
           (column >= FirstDetailColumn && column <= LastDetailColumn);
}

// Where the fields of the table's lines go.
class TableColumns {
  public:
    // Columns 1 to 8 in their order.
    TableColumns() {
        for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
            Put(static_cast<std::size_t>(column - FirstDataColumn), column);
        }
    }
    // The columns of a title line; the first field of a title that stands
    // twice is its column's.
    explicit TableColumns(std::span<const std::string> titles) {
        for (std::size_t field = 0; field < titles.size(); ++field) {
            const int column = TitledColumn(titles[field]);
            if (column != 0 && !FieldOf(column)) {
                Put(field, column);
            }
        }
    }

    int Of(std::size_t field) const noexcept {
        return field < ofField_.size() ? ofField_[field] : 0;
    }
    std::optional<std::size_t> FieldOf(int column) const noexcept {
        return fieldOf_[static_cast<std::size_t>(column)];
    }
    // The fields that a line needs to reach every typed column.
    std::size_t TypedFieldsNeeded() const noexcept {
        std::size_t needed = 0;
        for (int column = FirstTypedColumn; column <= LastTypedColumn; ++column) {
            needed = std::max(needed, FieldOf(column).value_or(0) + 1);
        }
        return needed;
    }

  private:
    void Put(std::size_t field, int column) {
        ofField_.resize(std::max(ofField_.size(), field + 1));
        ofField_[field] = column;
        fieldOf_[static_cast<std::size_t>(column)] = field;
    }

    std::vector<int> ofField_;
    std::array<std::optional<std::size_t>, LastDetailColumn + 1> fieldOf_{};
};

const std::string& FieldText(const TableRecord& record, std::size_t field) {
    static const std::string kNoField;
    return field < record.fields.size() ? record.fields[field] : kNoField;
}

CellKind KindOf(const TableRecord& record, std::size_t field) noexcept {
    return field < record.kinds.size() ? record.kinds[field] : CellKind::Text;
}

std::string PlaceOf(const TableRecord& record, std::optional<std::size_t> field) {
    return field && *field < record.places.size() ? record.places[*field] : std::string();
}

// The first title of `titles` that stands twice, as a refusal.
std::optional<CsvNote> TitleTwice(const TableRecord& titles) {
    std::array<bool, LastDetailColumn + 1> seen{};
    for (std::size_t field = 0; field < titles.fields.size(); ++field) {
        const int column = TitledColumn(titles.fields[field]);
        if (column == 0) {
            continue;
        }
        if (seen[static_cast<std::size_t>(column)]) {
            return CsvNote{.line = titles.line,
                           .message = std::string(kTitleTwice),
                           .column = column,
                           .place = PlaceOf(titles, field)};
        }
        seen[static_cast<std::size_t>(column)] = true;
    }
    return std::nullopt;
}

// The note that names the fields of the title line that no column takes: a
// title the register does not know, or no title over a field that holds text
// (the index that pandas writes first); nullopt when there is none.
std::optional<CsvNote> SkippedColumns(std::span<const TableRecord> records,
                                      const TableColumns& columns) {
    const TableRecord& titles = records.front();
    std::vector<bool> holdsText(titles.fields.size());
    for (const TableRecord& record : records.subspan(1)) {
        for (std::size_t field = 0; field < record.fields.size() && field < holdsText.size();
             ++field) {
            if (!TrimBlanks(record.fields[field]).empty()) {
                holdsText[field] = true;
            }
        }
    }
    std::string named;
    for (std::size_t field = 0; field < titles.fields.size(); ++field) {
        if (columns.Of(field) != 0 || TitledColumn(titles.fields[field]) != 0) {
            continue;
        }
        const std::string_view title = TrimBlanks(titles.fields[field]);
        if (title.empty() && !holdsText[field]) {
            continue;
        }
        named += named.empty() ? "" : ", ";
        named += title.empty() ? std::to_string(field + 1) + ". oszlop (cím nélkül)"
                               : QuotedForMessage(title);
    }
    if (named.empty()) {
        return std::nullopt;
    }
    return CsvNote{.line = titles.line, .message = std::string(kSkippedColumns) + named};
}

// The texts of `column` in the lines; with `textsOnly`, those of Text fields.
std::vector<std::string_view> ColumnTexts(std::span<const TableRecord> lines,
                                          const TableColumns& columns, int column, bool textsOnly) {
    std::vector<std::string_view> texts;
    if (const std::optional<std::size_t> field = columns.FieldOf(column)) {
        for (const TableRecord& record : lines) {
            if (!textsOnly || KindOf(record, *field) == CellKind::Text) {
                texts.push_back(FieldText(record, *field));
            }
        }
    }
    return texts;
}

// The digit group separator that every Text field of `column` that shows
// one shows; 0 when none shows one or they differ.
char DecidedDigitGroup(std::span<const std::string_view> texts, int column) {
    char decided = 0;
    for (const std::string_view text : texts) {
        const std::optional<char> shown = ShownDigitGroup(column, text);
        if (!shown) {
            continue;
        }
        if (decided != 0 && decided != *shown) {
            return 0;
        }
        decided = *shown;
    }
    return decided;
}

// A note line's fields joined by the separator, and what is missing.
std::string TooFewFields(const TableRecord& record, char separator, std::size_t needed) {
    std::string message;
    if (separator != 0) {
        std::string read;
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (i > 0) {
                read += separator;
            }
            read += record.fields[i];
        }
        message = QuotedForMessage(read) + ": ";
    }
    message += "A sorban " + std::to_string(record.fields.size()) + " mező áll";
    if (separator != 0) {
        message += separator == '\t' ? std::string(" (elválasztó: tabulátor)")
                                     : " (elválasztó: „" + std::string(1, separator) + "”)";
    }
    return message + ", de legalább " + std::to_string(needed) +
           " kell: Megnevezés, Névérték, Kamat, Hó, Indul!";
}

// How the lines of one table are read into the grid.
class TableReader {
  public:
    TableReader(RegisterGrid& grid, int currentYear,
                const std::function<void(const CsvNote&)>& inform, NameCharacters names,
                char separator)
        : grid_(grid),
          currentYear_(currentYear),
          inform_(inform),
          names_(names),
          separator_(separator) {}

    std::optional<CsvNote> Read(std::span<const TableRecord> records);

  private:
    void DecideColumns(std::span<const TableRecord> lines);
    std::string Typed(const TableRecord& record, std::size_t field) const;
    bool TypedFieldsEmpty(const TableRecord& record, int first) const;
    bool OnlyABlankName(const TableRecord& record) const;
    std::optional<CsvNote> ReadLine(const TableRecord& record, int row);
    std::optional<CsvNote> PutCell(const TableRecord& record, std::size_t field, int row);
    void TellRenamed() const;

    RegisterGrid& grid_;
    const int currentYear_;
    const std::function<void(const CsvNote&)>& inform_;
    const NameCharacters names_;
    const char separator_;
    TableColumns columns_;
    std::array<ImportedColumn, LastTypedColumn + 1> readings_{};
    // "Peña → Pe?a" for each name that the code page changed.
    std::vector<std::string> renamed_;
};

void TableReader::DecideColumns(std::span<const TableRecord> lines) {
    for (const int column : {ColFaceValue, ColMonths}) {
        const std::vector<std::string_view> texts = ColumnTexts(lines, columns_, column, true);
        readings_[static_cast<std::size_t>(column)].digitGroup = DecidedDigitGroup(texts, column);
    }
    const std::vector<std::string_view> interests =
        ColumnTexts(lines, columns_, ColInterest, false);
    if (const std::optional<std::string> example = InterestFractions(interests)) {
        readings_[ColInterest].fractions = true;
        inform_(CsvNote{.line = 0, .message = std::string(kFractions) + *example});
    }
}

// The field as its column's check is to read it: a CSV's guarded text without
// its guard.
std::string TableReader::Typed(const TableRecord& record, std::size_t field) const {
    const std::string& text = FieldText(record, field);
    return separator_ != 0 && IsGuardedColumn(columns_.Of(field)) ? UnguardFormula(text) : text;
}

// The typed fields from column `first` on are all empty.
bool TableReader::TypedFieldsEmpty(const TableRecord& record, int first) const {
    for (int column = first; column <= LastTypedColumn; ++column) {
        const std::optional<std::size_t> field = columns_.FieldOf(column);
        if (field && !FieldText(record, *field).empty()) {
            return false;
        }
    }
    return true;
}

// A line whose only typed text is a name that the name check empties (blanks
// and control characters): it would become an empty row.
bool TableReader::OnlyABlankName(const TableRecord& record) const {
    const std::optional<std::size_t> name = columns_.FieldOf(ColName);
    return name && TypedFieldsEmpty(record, ColFaceValue) &&
           CheckImportedCell(ColName, Typed(record, *name), currentYear_, names_).text.empty();
}

// Puts `field` of `record` into its column of `row` through the column's
// check; the refusal when the check refuses it.
std::optional<CsvNote> TableReader::PutCell(const TableRecord& record, std::size_t field, int row) {
    const int column = columns_.Of(field);
    std::string typed = Typed(record, field);
    ImportedColumn reading =
        column <= LastTypedColumn ? readings_[static_cast<std::size_t>(column)] : ImportedColumn{};
    if (KindOf(record, field) == CellKind::Number) {
        reading.digitGroup = ',';
    }
    CellCheckResult checked = CheckImportedCell(column, typed, currentYear_, names_, reading);
    if (checked.verdict == CellVerdict::Refused) {
        return CsvNote{.line = record.line,
                       .message = std::move(checked.message),
                       .column = column,
                       .place = PlaceOf(record, field)};
    }
    if (!checked.message.empty()) {
        inform_(CsvNote{.line = record.line, .message = std::move(checked.message)});
    }
    if (column == ColName && names_ == NameCharacters::CodePage &&
        ToRepresentable(typed) != typed) {
        renamed_.push_back(std::string(TrimBlanks(typed)) + " → " + checked.text);
    }
    grid_.SetCell(
        column, row,
        checked.verdict == CellVerdict::Rewritten ? std::move(checked.text) : std::move(typed));
    return std::nullopt;
}

std::optional<CsvNote> TableReader::ReadLine(const TableRecord& record, int row) {
    for (std::size_t field = 0; field < record.fields.size(); ++field) {
        if (!IsReadColumn(columns_.Of(field))) {
            continue;
        }
        if (std::optional<CsvNote> refusal = PutCell(record, field, row)) {
            return refusal;
        }
    }
    if (const std::optional<int> gap = FirstGapOfRow(grid_, row)) {
        return CsvNote{.line = record.line,
                       .message = std::string(kIncomplete),
                       .column = *gap,
                       .place = PlaceOf(record, columns_.FieldOf(*gap))};
    }
    return std::nullopt;
}

void TableReader::TellRenamed() const {
    if (renamed_.empty()) {
        return;
    }
    std::string listed;
    for (std::size_t i = 0; i < renamed_.size() && i < kListedNames; ++i) {
        listed += (i > 0 ? "; " : "") + renamed_[i];
    }
    if (renamed_.size() > kListedNames) {
        listed += " (és még " + std::to_string(renamed_.size() - kListedNames) + " név)";
    }
    inform_(CsvNote{.line = 0,
                    .message = std::string(kRenamed) + listed + std::string(kRenamedAdvice)});
}

std::optional<CsvNote> TableReader::Read(std::span<const TableRecord> records) {
    std::span<const TableRecord> lines = records;
    if (!records.empty() && IsTitleLine(records.front().fields)) {
        if (std::optional<CsvNote> refusal = TitleTwice(records.front())) {
            return refusal;
        }
        columns_ = TableColumns(records.front().fields);
        if (std::optional<CsvNote> skipped = SkippedColumns(records, columns_)) {
            inform_(*skipped);
        }
        lines = records.subspan(1);
    }
    DecideColumns(lines);

    const std::size_t needed = columns_.TypedFieldsNeeded();
    int rows = 0;
    for (const TableRecord& record : lines) {
        if (TypedFieldsEmpty(record, FirstTypedColumn)) {
            continue;
        }
        if (OnlyABlankName(record)) {
            inform_(CsvNote{.line = record.line,
                            .message = std::string(kBlankNameSkipped),
                            .column = ColName,
                            .place = PlaceOf(record, columns_.FieldOf(ColName))});
            continue;
        }
        if (record.fields.size() < needed) {
            return CsvNote{.line = record.line,
                           .message = TooFewFields(record, separator_, needed)};
        }
        if (rows == RowCount) {
            return CsvNote{.line = record.line, .message = std::string(kTooManyRows)};
        }
        if (std::optional<CsvNote> refusal = ReadLine(record, rows++)) {
            return refusal;
        }
    }
    TellRenamed();
    return std::nullopt;
}

}  // namespace

bool IsTitleLine(std::span<const std::string> fields) {
    std::array<bool, kTypedFields> found{};
    for (const std::string& field : fields) {
        const int column = TitledColumn(field);
        if (column >= FirstTypedColumn && column <= LastTypedColumn) {
            found[static_cast<std::size_t>(column - FirstTypedColumn)] = true;
        }
    }
    return std::all_of(found.begin(), found.end(), [](bool one) { return one; });
}

int ColumnOfField(std::span<const std::string> first, std::size_t field) {
    return IsTitleLine(first) ? TableColumns(first).Of(field) : TableColumns().Of(field);
}

std::optional<CsvNote> ReadRegisterRecords(std::span<const TableRecord> records, RegisterGrid& grid,
                                           int currentYear,
                                           const std::function<void(const CsvNote&)>& inform,
                                           NameCharacters names, char separator) {
    return TableReader(grid, currentYear, inform, names, separator).Read(records);
}

}  // namespace valdorinka
