// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet of an .ods file: a table of content.xml, its rows and cells with
// their repetitions, each cell's type and value in its attributes and its
// text in its paragraphs.

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/WorkbookCells.h"
#include "spreadsheet/WorkbookFormats.h"
#include "spreadsheet/WorkbookXml.h"

namespace valdorinka {
namespace {

constexpr std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
// LibreOffice's own attributes: the error that a formula gives.
constexpr std::string_view kCalcExtension =
    "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

constexpr std::string_view kContent = "content.xml";
constexpr std::string_view kManifest = "META-INF/manifest.xml";
constexpr std::string_view kProtected =
    "A munkafüzet jelszóval védett: mentse jelszó nélkül, és úgy importálja!";
constexpr std::string_view kNoTable = "A munkafüzetben nincs munkalap.";

bool IsTableElement(XmlName name, std::string_view local) noexcept {
    return name.Is(kTable, local);
}

// A repetition count: 1 where it is missing or no number; past kMaxSheetRows
// it counts as kMaxSheetRows + 1, which ends any sheet.
std::uint64_t Repeated(const XmlAttributes& attributes, std::string_view local) {
    const std::string_view text = attributes.Find(kTable, local).value_or("1");
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (error == std::errc::result_out_of_range) {
        return std::uint64_t{kMaxSheetRows} + 1;
    }
    if (error != std::errc{} || end != text.data() + text.size() || count == 0) {
        return 1;
    }
    return std::min<std::uint64_t>(count, std::uint64_t{kMaxSheetRows} + 1);
}

// The names of the tables, in their order.
class TableNamesReader : public XmlReader {
  public:
    void Start(XmlName name, const XmlAttributes& attributes) override {
        if (name.Is(kOffice, "spreadsheet")) {
            inSpreadsheet_ = true;
        } else if (inSpreadsheet_ && IsTableElement(name, "table") && tableDepth_++ == 0) {
            names.emplace_back(attributes.Find(kTable, "name").value_or(""));
        }
    }
    void End(XmlName name) override {
        if (IsTableElement(name, "table")) {
            --tableDepth_;
        } else if (name.Is(kOffice, "spreadsheet")) {
            inSpreadsheet_ = false;
        }
    }
    void Text(std::string_view) override {}

    std::vector<std::string> names;

  private:
    bool inSpreadsheet_ = false;
    int tableDepth_ = 0;
};

// What a cell's start says of it.
struct CellStart {
    std::uint64_t repeated = 1;
    std::string type;     // office:value-type
    std::string result;   // calcext:value-type: "error" for a formula's error
    std::string formula;  // table:formula
    bool hasFormula = false;
    std::optional<std::string> value;         // office:value
    std::optional<std::string> dateValue;     // office:date-value
    std::optional<std::string> timeValue;     // office:time-value
    std::optional<std::string> booleanValue;  // office:boolean-value
    std::optional<std::string> stringValue;   // office:string-value
};

std::optional<std::string> Attribute(const XmlAttributes& attributes, std::string_view space,
                                     std::string_view local) {
    const std::optional<std::string_view> value = attributes.Find(space, local);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// The cells of the table at `index`.
class TableReader : public XmlReader {
  public:
    TableReader(Sheet& sheet, std::size_t index) : sheet_(sheet), index_(index) {}

    void Start(XmlName name, const XmlAttributes& attributes) override {
        if (inCell_) {
            StartInCell(name, attributes);
            return;
        }
        if (name.Is(kOffice, "spreadsheet")) {
            inSpreadsheet_ = true;
        } else if (inSpreadsheet_ && IsTableElement(name, "table")) {
            if (tableDepth_++ == 0) {
                inTarget_ = tables_++ == index_;
            }
        } else if (inTarget_ && IsTableElement(name, "table-row")) {
            rowRepeated_ = Repeated(attributes, "number-rows-repeated");
            rowCells_.clear();
            column_ = 1;
        } else if (inTarget_ && (IsTableElement(name, "table-cell") ||
                                 IsTableElement(name, "covered-table-cell"))) {
            StartCell(attributes);
        }
    }

    void End(XmlName name) override {
        if (inCell_) {
            if (--cellDepth_ == 0) {
                inCell_ = false;
                EndCell();
            } else {
                EndInCell(name);
            }
            return;
        }
        if (IsTableElement(name, "table")) {
            if (--tableDepth_ == 0 && inTarget_) {
                inTarget_ = false;
                done_ = true;
            }
        } else if (inTarget_ && IsTableElement(name, "table-row")) {
            EndRow();
        }
    }

    void Text(std::string_view text) override {
        if (inCell_ && inParagraph_ && skipped_ == 0) {
            text_ += text;
        }
    }

    bool Done() const noexcept override { return done_; }

  private:
    // Depth inside a cell: 1 for its own elements, its paragraphs' children deeper.
    void StartInCell(XmlName name, const XmlAttributes& attributes) {
        ++cellDepth_;
        if (skipped_ > 0) {
            ++skipped_;  // inside what is not the cell's own text
            return;
        }
        if (!inParagraph_) {
            if (name.Is(kText, "p") || name.Is(kText, "h")) {
                inParagraph_ = true;
                if (paragraphs_++ > 0) {
                    text_ += '\n';
                }
            } else {
                ++skipped_;  // an annotation, a frame
            }
            return;
        }
        if (name.Is(kText, "s")) {
            const std::string_view count = attributes.Find(kText, "c").value_or("1");
            std::size_t spaces = 1;
            std::from_chars(count.data(), count.data() + count.size(), spaces);
            text_.append(std::min<std::size_t>(spaces, 1024), ' ');
        } else if (name.Is(kText, "tab")) {
            text_ += '\t';
        } else if (name.Is(kText, "line-break")) {
            text_ += '\n';
        } else if (name.Is(kText, "note") || name.Is(kOffice, "annotation")) {
            ++skipped_;
        }
    }

    void EndInCell(XmlName) {
        if (skipped_ > 0) {
            --skipped_;
        } else if (cellDepth_ == 1) {
            inParagraph_ = false;  // the end of a paragraph of the cell
        }
    }

    void StartCell(const XmlAttributes& attributes) {
        inCell_ = true;
        cellDepth_ = 1;
        skipped_ = 0;
        inParagraph_ = false;
        paragraphs_ = 0;
        text_.clear();
        cell_ = CellStart{};
        cell_.repeated = Repeated(attributes, "number-columns-repeated");
        cell_.type = attributes.Find(kOffice, "value-type").value_or("");
        cell_.result = attributes.Find(kCalcExtension, "value-type").value_or("");
        if (const auto formula = attributes.Find(kTable, "formula")) {
            cell_.hasFormula = true;
            // "of:=[.A1]+[.A2]": the formula's language before its "=".
            const std::size_t equals = formula->find('=');
            cell_.formula = equals == std::string_view::npos ? std::string(*formula)
                                                             : std::string(formula->substr(equals));
        }
        cell_.value = Attribute(attributes, kOffice, "value");
        cell_.dateValue = Attribute(attributes, kOffice, "date-value");
        cell_.timeValue = Attribute(attributes, kOffice, "time-value");
        cell_.booleanValue = Attribute(attributes, kOffice, "boolean-value");
        cell_.stringValue = Attribute(attributes, kOffice, "string-value");
    }

    // Within the sheet's rows and columns, or just past them.
    CellPosition At() const noexcept {
        return {.row = static_cast<std::uint32_t>(std::min<std::uint64_t>(row_, kMaxSheetRows + 1)),
                .column = static_cast<std::uint32_t>(
                    std::min<std::uint64_t>(column_, kMaxSheetColumns + 1))};
    }

    [[noreturn]] void Refuse(std::string_view text, std::string_view reason) const {
        throw SpreadsheetError(CellRefusal(sheet_.name, At(), text, reason));
    }

    [[noreturn]] void BeyondTheSheet(std::string_view where) const {
        throw SpreadsheetError(sheet_.name + " munkalap, " + std::to_string(At().row) +
                               ". sor: a kitöltött cellák a munkalap " + std::string(where) +
                               " után is folytatódnak, a munkafüzet sérült!");
    }

    // The number of an office:value; refused where it is none.
    double Number() const {
        const std::optional<double> number = ReadXmlNumber(cell_.value.value_or(""));
        if (!number) {
            Refuse(cell_.value.value_or(text_), kDamagedCell);
        }
        return *number;
    }

    // The cell's field, or its refusal.
    SheetCell Field() const {
        if (cell_.result == "error") {
            Refuse(text_, kErrorCell);
        }
        SheetCell cell;
        const std::string& type = cell_.type;
        if (type.empty()) {
            if (cell_.hasFormula) {
                Refuse(cell_.formula, kUncachedFormula);
            }
            cell.text = text_;
        } else if (type == "float" || type == "currency") {
            cell.text = NumberField(Number());
            cell.kind = CellKind::Number;
        } else if (type == "percentage") {
            cell.text = PercentField(Number());
            cell.kind = CellKind::Number;
        } else if (type == "date") {
            FieldOrReason date = IsoDateField(cell_.dateValue.value_or(""));
            if (!date.reason.empty()) {
                Refuse(cell_.dateValue.value_or(text_), date.reason);
            }
            cell.text = std::move(date.field);
        } else if (type == "time") {
            std::optional<std::string> time = IsoDurationField(cell_.timeValue.value_or(""));
            if (!time) {
                Refuse(cell_.timeValue.value_or(text_), kDamagedCell);
            }
            cell.text = std::move(*time);
        } else if (type == "boolean") {
            const std::string shown = !text_.empty()                 ? text_
                                      : cell_.booleanValue == "true" ? std::string("IGAZ")
                                                                     : std::string("HAMIS");
            Refuse(shown, kBooleanCell);
        } else if (type == "string") {
            cell.text = cell_.stringValue.value_or(text_);
        } else if (type != "void") {
            Refuse(type, "típusú cella ismeretlen: a munkafüzet sérült.");
        }
        return cell;
    }

    void EndCell() {
        SheetCell cell = Field();
        const std::uint64_t repeated = cell_.repeated;
        if (!cell.text.empty()) {
            if (column_ + repeated - 1 > kMaxSheetColumns) {
                BeyondTheSheet("utolsó oszlopa (XFD)");
            }
            CheckCellCount(sheet_, rowCells_.size() + repeated);
            for (std::uint64_t i = 0; i < repeated; ++i) {
                cell.at.column = static_cast<std::uint32_t>(column_ + i);
                rowCells_.push_back(cell);
            }
        }
        column_ += repeated;
    }

    void EndRow() {
        if (!rowCells_.empty()) {
            if (row_ + rowRepeated_ - 1 > kMaxSheetRows) {
                BeyondTheSheet("utolsó sora");
            }
            CheckCellCount(sheet_, rowCells_.size() * rowRepeated_);
            for (std::uint64_t i = 0; i < rowRepeated_; ++i) {
                for (const SheetCell& cell : rowCells_) {
                    SheetCell placed = cell;
                    placed.at.row = static_cast<std::uint32_t>(row_ + i);
                    sheet_.cells.push_back(std::move(placed));
                }
            }
        }
        row_ += rowRepeated_;
    }

    Sheet& sheet_;
    std::size_t index_;
    bool inSpreadsheet_ = false;
    int tableDepth_ = 0;
    std::size_t tables_ = 0;
    bool inTarget_ = false;
    bool done_ = false;

    std::uint64_t row_ = 1;
    std::uint64_t rowRepeated_ = 1;
    std::uint64_t column_ = 1;
    std::vector<SheetCell> rowCells_;

    bool inCell_ = false;
    int cellDepth_ = 0;
    int skipped_ = 0;
    bool inParagraph_ = false;
    int paragraphs_ = 0;
    std::string text_;
    CellStart cell_;
};

}  // namespace

Sheet ReadOdsSheet(ZipArchive& archive) {
    if (const std::optional<std::string> manifest = archive.Read(kManifest);
        manifest && manifest->find("encryption-data") != std::string::npos) {
        throw SpreadsheetError(std::string(kProtected));
    }
    const std::optional<std::string> content = archive.Read(kContent);
    if (!content) {
        ThrowMissingPart(kContent);
    }
    TableNamesReader names;
    ParseXml(*content, kContent, names);
    if (names.names.empty()) {
        throw SpreadsheetError(std::string(kNoTable));
    }
    const auto named = std::find(names.names.begin(), names.names.end(), kRegisterSheetName);
    const std::size_t index =
        named == names.names.end() ? 0 : static_cast<std::size_t>(named - names.names.begin());
    Sheet sheet{.name = names.names[index], .cells = {}};
    TableReader reader(sheet, index);
    ParseXml(*content, kContent, reader);
    return sheet;
}

}  // namespace valdorinka
