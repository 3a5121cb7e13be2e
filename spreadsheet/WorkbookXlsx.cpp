// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet of an .xlsx file: the package's relationships lead to the
// workbook part, its relationships to the sheets, the shared strings and the
// styles; a number's style says whether it is a date, a time or a percentage.

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "spreadsheet/SpreadsheetError.h"
#include "spreadsheet/WorkbookCells.h"
#include "spreadsheet/WorkbookFormats.h"
#include "spreadsheet/WorkbookXml.h"

namespace valdorinka {
namespace {

// The namespaces of the workbook's own elements and of its relationship
// attributes, in the transitional form that every spreadsheet writes and in
// the strict one.
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kStrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr std::string_view kRelationshipIds =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kStrictRelationshipIds =
    "http://purl.oclc.org/ooxml/officeDocument/relationships";
constexpr std::string_view kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";

constexpr std::string_view kBinaryWorkbook =
    "A fájl bináris Excel-munkafüzet (.xlsb), amelyet a program nem olvas. Mentse .xlsx vagy "
    ".ods formában!";
constexpr std::string_view kNoSpreadsheet =
    "A fájl Office-dokumentum, de nem munkafüzet (nem .xlsx fájl).";
constexpr std::string_view kNoWorksheet = "A munkafüzetben nincs munkalap.";

// The namespace has to match as well as the local name, so an element of another vocabulary that
// is also called "sheet" or "row" is passed over.
bool IsMain(XmlName name, std::string_view local) noexcept {
    return name.local == local && (name.space == kMain || name.space == kStrictMain);
}

std::optional<std::string_view> RelationshipId(const XmlAttributes& attributes) noexcept {
    if (const auto id = attributes.Find(kRelationshipIds, "id")) {
        return id;
    }
    return attributes.Find(kStrictRelationshipIds, "id");
}

// Accepts only a whole string of decimal digits that fits 32 bits: "12" gives 12, while "", "-1",
// " 12", "12a" and "4294967296" give nothing. Callers decide whether that is an error or a
// default.
std::optional<std::uint32_t> ReadIndex(std::string_view text) noexcept {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string Folder(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    // The slash is kept, so a relative target can be appended directly: "xl/workbook.xml" gives
    // "xl/", and a part at the root gives an empty folder.
    return std::string(slash == std::string_view::npos ? std::string_view()
                                                       : part.substr(0, slash + 1));
}

// The part that `target` names from a part in `folder`: "/xl/x.xml" from the
// root, "worksheets/sheet1.xml" or "../x.xml" from the folder.
std::string ResolveTarget(std::string_view folder, std::string_view target) {
    std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                               : std::string(folder) + std::string(target);
    std::vector<std::string> segments;
    std::size_t begin = 0;
    // The bound is inclusive, so an empty last segment is visited too and dropped below. At the
    // last segment `end` is the path's size, which moves `begin` past it and ends the loop.
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string segment = path.substr(begin, end - begin);
        // From "xl/", the target "../x.xml" becomes "xl", "..", "x.xml" and resolves to "x.xml". A
        // ".." with nothing left to remove is ignored, so the result stays within the package
        // root.
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        begin = end + 1;
    }
    std::string resolved;
    for (const std::string& segment : segments) {
        // The separator goes only between segments, so the result has no leading slash, the form
        // in which parts are looked up in the archive.
        resolved += (resolved.empty() ? "" : "/") + segment;
    }
    return resolved;
}

// A part's relationships: its targets by id, and by type.
struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // resolved
};

// Collects the entries of one ".rels" part, resolving each target against the folder of the part
// that owns the relationships, not the "_rels" folder in which they are stored.
class RelationshipsReader : public XmlReader {
  public:
    explicit RelationshipsReader(std::string folder) : folder_(std::move(folder)) {}
    void Start(XmlName name, const XmlAttributes& attributes) override {
        // An external target is an address outside the package, so it must not be resolved to a
        // part name.
        if (!name.Is(kPackageRelationships, "Relationship") ||
            attributes.Find({}, "TargetMode") == "External") {
            return;
        }
        const auto target = attributes.Find({}, "Target");
        if (!target) {
            return;
        }
        relationships.push_back({.id = std::string(attributes.Find({}, "Id").value_or("")),
                                 .type = std::string(attributes.Find({}, "Type").value_or("")),
                                 .target = ResolveTarget(folder_, *target)});
    }
    void End(XmlName) override {}
    void Text(std::string_view) override {}

    std::vector<Relationship> relationships;

  private:
    std::string folder_;
};

// The relationships of `part`, from its ".rels" part beside it; none where
// there is no such part.
std::vector<Relationship> RelationshipsOf(ZipArchive& archive, std::string_view part) {
    const std::string folder = Folder(part);
    // "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels". The empty part name stands for the
    // package itself and leads to "_rels/.rels".
    const std::string rels = folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
    RelationshipsReader reader(folder);
    if (const std::optional<std::string> xml = archive.Read(rels)) {
        ParseXml(*xml, rels, reader);
    }
    return reader.relationships;
}

// Whether the relationship's type ends in "/<kind>": the type's namespace
// differs between the transitional and the strict form.
bool IsOfType(const Relationship& relationship, std::string_view kind) noexcept {
    const std::string_view type = relationship.type;
    // The size test comes first because the index of the slash would wrap around for a type no
    // longer than `kind`. The slash ensures that the whole last segment matches, not just its
    // ending.
    return type.size() > kind.size() && type.ends_with(kind) &&
           type[type.size() - kind.size() - 1] == '/';
}

// The first relationship of the type "/<kind>".
const Relationship* OfType(const std::vector<Relationship>& relationships, std::string_view kind) {
    for (const Relationship& relationship : relationships) {
        if (IsOfType(relationship, kind)) {
            // The pointer leads into the caller's vector, which must outlive it and stay unchanged
            // while it is used.
            return &relationship;
        }
    }
    return nullptr;
}

// The sheets of the workbook part, in their order, and its date system.
class WorkbookReader : public XmlReader {
  public:
    struct SheetEntry {
        std::string name;
        std::string relationship;
    };

    void Start(XmlName name, const XmlAttributes& attributes) override {
        // Only the first element is tested as the root. An Office package of another kind, such as
        // a text document, has a different root and is refused here.
        if (!rootSeen_) {
            rootSeen_ = true;
            if (!IsMain(name, "workbook")) {
                throw SpreadsheetError(std::string(kNoSpreadsheet));
            }
        } else if (IsMain(name, "workbookPr")) {
            // An XML boolean may be written "1" or "true". Any other value, or none, selects the
            // 1900 system, on which the reading of every date serial in the sheet depends.
            const std::string_view date1904 = attributes.Find({}, "date1904").value_or("");
            system =
                date1904 == "1" || date1904 == "true" ? DateSystem::From1904 : DateSystem::From1900;
        } else if (IsMain(name, "sheet")) {
            sheets.push_back(
                {.name = std::string(attributes.Find({}, "name").value_or("")),
                 .relationship = std::string(RelationshipId(attributes).value_or(""))});
        }
    }
    void End(XmlName) override {}
    void Text(std::string_view) override {}

    std::vector<SheetEntry> sheets;
    DateSystem system = DateSystem::From1900;

  private:
    bool rootSeen_ = false;
};

// The kind of number format of each cell style, by the style's index.
class StylesReader : public XmlReader {
  public:
    void Start(XmlName name, const XmlAttributes& attributes) override {
        if (IsMain(name, "numFmts")) {
            // The two flags limit where "numFmt" and "xf" count. Both elements also occur
            // elsewhere in a styles part: "xf" in "cellStyleXfs", for instance, whose entries
            // would shift the indexes that cells use.
            inFormats_ = true;
        } else if (IsMain(name, "cellXfs")) {
            inCellStyles_ = true;
        } else if (inFormats_ && IsMain(name, "numFmt")) {
            if (const auto id = ReadIndex(attributes.Find({}, "numFmtId").value_or(""))) {
                formats_[*id] = FormatCodeKind(attributes.Find({}, "formatCode").value_or(""));
            }
        } else if (inCellStyles_ && IsMain(name, "xf")) {
            // A cell names its style by position in this list, so each "xf" must add an entry. A
            // missing or unreadable format id becomes 0 rather than being skipped, which keeps
            // later styles at their index.
            styleFormats_.push_back(
                ReadIndex(attributes.Find({}, "numFmtId").value_or("0")).value_or(0));
        }
    }
    void End(XmlName name) override {
        if (IsMain(name, "numFmts")) {
            inFormats_ = false;
        } else if (IsMain(name, "cellXfs")) {
            inCellStyles_ = false;
        }
    }
    void Text(std::string_view) override {}

    // A format that the file defines takes the place of a built-in one.
    std::vector<NumberFormatKind> Kinds() const {
        std::vector<NumberFormatKind> kinds;
        kinds.reserve(styleFormats_.size());
        for (const std::uint32_t id : styleFormats_) {
            const auto format = formats_.find(id);
            // With styleFormats_ {0, 164} and a definition for 164 only, style 0 takes the
            // built-in kind of format 0 and style 1 the kind of the file's own code.
            kinds.push_back(format != formats_.end() ? format->second : BuiltinFormatKind(id));
        }
        return kinds;
    }

  private:
    bool inFormats_ = false;
    bool inCellStyles_ = false;
    std::map<std::uint32_t, NumberFormatKind> formats_;
    std::vector<std::uint32_t> styleFormats_;
};

// The text of a string item ("si" of the shared strings, "is" of an inline
// string): its "t", or the "t" of each of its runs joined; its phonetic
// runs ("rPh") left out.
class RichText {
  public:
    void Start(XmlName name) {
        if (IsMain(name, "rPh")) {
            // A depth, not a flag: a "t" opened while it is above zero does not turn text
            // collection on, so pronunciation hints stay out of the cell's text.
            ++phonetic_;
        } else if (IsMain(name, "t") && phonetic_ == 0) {
            inText_ = true;
        }
    }
    void End(XmlName name) {
        if (IsMain(name, "rPh")) {
            --phonetic_;
        } else if (IsMain(name, "t")) {
            inText_ = false;
        }
    }
    void Text(std::string_view text) {
        if (inText_) {
            text_ += text;
        }
    }
    std::string Take() {
        // Escapes are decoded on the joined text, so one that arrived split over several Text
        // calls is whole by now. Clearing text_ readies the object for the next item.
        std::string text = DecodeXlsxEscapes(text_);
        text_.clear();
        return text;
    }

  private:
    int phonetic_ = 0;
    bool inText_ = false;
    std::string text_;
};

// Builds the list that cells of type "s" index. The "si" tags themselves only open and close an
// item; what lies between them goes to the RichText.
class SharedStringsReader : public XmlReader {
  public:
    void Start(XmlName name, const XmlAttributes&) override {
        if (IsMain(name, "si")) {
            inItem_ = true;
        } else if (inItem_) {
            item_.Start(name);
        }
    }
    void End(XmlName name) override {
        if (IsMain(name, "si")) {
            inItem_ = false;
            // An item without text is stored as an empty string too, because cells refer to
            // strings by position and a gap would shift all that follow.
            strings.push_back(item_.Take());
        } else if (inItem_) {
            item_.End(name);
        }
    }
    void Text(std::string_view text) override {
        if (inItem_) {
            item_.Text(text);
        }
    }

    std::vector<std::string> strings;

  private:
    bool inItem_ = false;
    RichText item_;
};

// The cells of the sheet part.
class SheetReader : public XmlReader {
  public:
    // Only references are kept to the sheet, the strings and the styles, so these must outlive the
    // reader, and the last two must be filled before parsing starts.
    SheetReader(Sheet& sheet, const std::vector<std::string>& strings,
                const std::vector<NumberFormatKind>& styles, DateSystem system)
        : sheet_(sheet), strings_(strings), styles_(styles), system_(system) {}

    void Start(XmlName name, const XmlAttributes& attributes) override {
        // Inside a cell every element goes to StartInCell, so sheetData, row and c are recognised
        // only outside one.
        if (inCell_) {
            StartInCell(name);
        } else if (IsMain(name, "sheetData")) {
            inData_ = true;
        } else if (inData_ && IsMain(name, "row")) {
            StartRow(attributes);
        } else if (inData_ && IsMain(name, "c")) {
            StartCell(attributes);
        }
    }
    void End(XmlName name) override {
        if (!inCell_) {
            if (IsMain(name, "sheetData")) {
                inData_ = false;
                // The cells stand inside sheetData, so once it closes Done() reports that the rest
                // of the part is not needed.
                done_ = true;
            }
            return;
        }
        if (IsMain(name, "c")) {
            inCell_ = false;
            // The cell is judged at its end tag because its value, formula and inline text are
            // complete only then.
            EndCell();
        } else if (IsMain(name, "v")) {
            inValue_ = false;
        } else if (IsMain(name, "f")) {
            inFormula_ = false;
        } else if (IsMain(name, "is")) {
            inInline_ = false;
        } else if (inInline_) {
            inline_.End(name);
        }
    }
    void Text(std::string_view text) override {
        if (inValue_) {
            // Text is appended, not assigned, since the content of one element may arrive in
            // several pieces.
            value_ += text;
        } else if (inFormula_) {
            formula_ += text;
        } else if (inInline_) {
            inline_.Text(text);
        }
    }
    bool Done() const noexcept override { return done_; }

  private:
    void StartRow(const XmlAttributes& attributes) {
        // The row number is optional: a row without one follows the previous row, so after r="5"
        // it is row 6, and a first row without one is row 1. Row 0 is refused because rows count
        // from 1.
        if (const auto r = attributes.Find({}, "r")) {
            const std::optional<std::uint32_t> number = ReadIndex(*r);
            if (!number || *number == 0 || *number > kMaxSheetRows) {
                Damaged("a(z) „" + std::string(*r) + "” sorszám érvénytelen");
            }
            row_ = *number;
        } else if (++row_ > kMaxSheetRows) {
            Damaged("a sorai a munkalap utolsó sora után is folytatódnak");
        }
        // Cells without a reference are counted from the first column again in each row.
        nextColumn_ = 1;
    }

    void StartCell(const XmlAttributes& attributes) {
        inCell_ = true;
        if (const auto r = attributes.Find({}, "r")) {
            const std::optional<CellPosition> position = ReadCellReference(*r);
            if (!position) {
                Damaged("a(z) „" + std::string(*r) + "” cellahivatkozás érvénytelen");
            }
            // A given reference supplies both row and column, and row_ is not consulted for this
            // cell.
            at_ = *position;
        } else {
            // row_ is still 0 when a cell without a reference comes before any row, which leaves
            // it no position.
            if (row_ == 0 || nextColumn_ > kMaxSheetColumns) {
                Damaged("egy cellája a munkalap sorain vagy oszlopain kívül áll");
            }
            at_ = {.row = row_, .column = nextColumn_};
        }
        // A cell without a reference takes the column after the previous cell: after "C5" in row 5
        // it stands at D5.
        nextColumn_ = at_.column + 1;
        // A cell without "t" is a number, and one without "s" has style 0, the first "xf" of
        // cellXfs. An unreadable style index counts as 0 too.
        type_ = std::string(attributes.Find({}, "t").value_or("n"));
        style_ = ReadIndex(attributes.Find({}, "s").value_or("0")).value_or(0);
        // One reader serves the whole sheet, so the value, the formula and their flags must not
        // carry over from the previous cell.
        value_.clear();
        formula_.clear();
        hasValue_ = false;
        hasFormula_ = false;
    }

    void StartInCell(XmlName name) {
        if (IsMain(name, "v")) {
            // hasValue_ stays set after the element closes, so EndCell can tell a missing "v" from
            // an empty one; inValue_ only directs the text. The formula's two flags work alike.
            inValue_ = hasValue_ = true;
        } else if (IsMain(name, "f")) {
            inFormula_ = hasFormula_ = true;
        } else if (IsMain(name, "is")) {
            inInline_ = true;
        } else if (inInline_) {
            inline_.Start(name);
        }
    }

    // For damage to the sheet's structure, where there may be no valid cell to name; Refuse below
    // names the cell at at_, so it needs StartCell to have set the position.
    [[noreturn]] void Damaged(const std::string& what) const {
        throw SpreadsheetError(sheet_.name + " munkalap: " + what + ", a munkafüzet sérült!");
    }

    [[noreturn]] void Refuse(std::string_view text, std::string_view reason) const {
        throw SpreadsheetError(CellRefusal(sheet_.name, at_, text, reason));
    }

    // Turns the collected cell into text according to its type and adds it to the sheet. Each
    // branch fills cell.text, returns early for a cell that holds nothing, or throws a refusal
    // that names the cell.
    void EndCell() {
        // A formula with no stored result: no "v", or an empty one where the
        // result would be a number.
        if (hasFormula_ && (!hasValue_ || (value_.empty() && type_ != "str"))) {
            // The formula is quoted with its equals sign. A formula element can be empty, as in
            // cells that share another cell's formula, and then the message goes without a
            // quotation.
            Refuse(formula_.empty() ? std::string() : "=" + formula_, kUncachedFormula);
        }
        SheetCell cell{.at = at_, .text = {}, .kind = CellKind::Text};
        if (type_ == "s") {
            if (!hasValue_) {
                return;
            }
            const std::optional<std::uint32_t> index = ReadIndex(value_);
            // Indexes count from 0: with 3 shared strings, "2" is the last valid one and "3" is
            // refused, as is a value that is not a plain number.
            if (!index || *index >= strings_.size()) {
                Refuse(value_, "sorszámú szöveg nincs a munkafüzetben: a munkafüzet sérült.");
            }
            cell.text = strings_[*index];
        } else if (type_ == "inlineStr") {
            cell.text = inline_.Take();
        } else if (type_ == "str") {
            cell.text = DecodeXlsxEscapes(value_);
        } else if (type_ == "b") {
            // "1" and "0" are shown as the words a user sees in the sheet; any other content is
            // quoted as it stands.
            Refuse(value_ == "1" ? "IGAZ" : value_ == "0" ? "HAMIS" : value_, kBooleanCell);
        } else if (type_ == "e") {
            Refuse(value_, kErrorCell);
        } else if (type_ == "d") {
            FieldOrReason date = IsoDateField(value_);
            // A non-empty reason means that the value could not be converted, so the field is used
            // only when the reason is empty.
            if (!date.reason.empty()) {
                Refuse(value_, date.reason);
            }
            cell.text = std::move(date.field);
        } else if (type_ == "n") {
            // The search finds no position both for an empty string and for one of blanks only, so
            // either counts as no value.
            if (!hasValue_ || value_.find_first_not_of(" \t\r\n") == std::string::npos) {
                return;  // an empty cell with a style, or an empty value
            }
            NumberCell(cell);
        } else {
            Refuse(type_, "típusú cella ismeretlen: a munkafüzet sérült.");
        }
        // A cell whose text came out empty is not stored, so it neither widens the table in
        // SheetRecords nor makes a row there.
        if (!cell.text.empty()) {
            // The limit is tested before the cell is added, so a sheet that claims too many cells
            // is refused while it is being read, not after it has filled memory.
            CheckCellCount(sheet_);
            sheet_.cells.push_back(std::move(cell));
        }
    }

    void NumberCell(SheetCell& cell) const {
        const std::optional<double> number = ReadXmlNumber(value_);
        if (!number) {
            Refuse(value_, kDamagedCell);
        }
        // A style index past the list falls back to a plain number. This also covers a workbook
        // without a styles part, where the list is empty.
        const NumberFormatKind kind =
            style_ < styles_.size() ? styles_[style_] : NumberFormatKind::Number;
        // Number and Percent leave the reason empty, so the refusal after the switch can arise
        // only from dates and times.
        FieldOrReason result;
        switch (kind) {
            case NumberFormatKind::Number:
                result.field = NumberField(*number);
                cell.kind = CellKind::Number;
                break;
            case NumberFormatKind::Percent:
                result.field = PercentField(*number);
                cell.kind = CellKind::Number;
                break;
            case NumberFormatKind::Date:
                // The same serial means different days in the two date systems, hence system_.
                // Dates and times keep the kind Text, unlike the two branches above.
                result = SerialDateField(*number, system_);
                break;
            case NumberFormatKind::Time:
            case NumberFormatKind::ElapsedTime:
                // Both time kinds share the conversion; the flag is true only for elapsed time.
                result = SerialTimeField(*number, kind == NumberFormatKind::ElapsedTime);
                break;
        }
        if (!result.reason.empty()) {
            Refuse(NumberField(*number), result.reason);
        }
        cell.text = std::move(result.field);
    }

    Sheet& sheet_;
    const std::vector<std::string>& strings_;
    const std::vector<NumberFormatKind>& styles_;
    DateSystem system_;

    bool inData_ = false;
    bool done_ = false;
    std::uint32_t row_ = 0;
    std::uint32_t nextColumn_ = 1;

    bool inCell_ = false;
    CellPosition at_;
    std::string type_;
    std::uint32_t style_ = 0;
    bool inValue_ = false;
    bool hasValue_ = false;
    std::string value_;
    bool inFormula_ = false;
    bool hasFormula_ = false;
    std::string formula_;
    bool inInline_ = false;
    RichText inline_;
};

// The workbook part: the package's officeDocument, else where every
// spreadsheet puts it.
std::string WorkbookPart(ZipArchive& archive) {
    // The empty part name asks for the relationships of the package itself.
    const std::vector<Relationship> package = RelationshipsOf(archive, "");
    const Relationship* document = OfType(package, "officeDocument");
    std::string part = document != nullptr ? document->target : "xl/workbook.xml";
    // Tested before the part is looked up, so a binary workbook, whose main part is for example
    // "xl/workbook.bin", gets the message that tells the user how to save it.
    if (part.ends_with(".bin")) {
        throw SpreadsheetError(std::string(kBinaryWorkbook));
    }
    if (!archive.Has(part)) {
        // A part that the package names but does not hold is reported as missing. If nothing was
        // named and the usual place is empty too, the file is taken for another kind of document.
        if (document != nullptr) {
            ThrowMissingPart(part);
        }
        throw SpreadsheetError(std::string(kNoSpreadsheet));
    }
    return part;
}

// For parts that a workbook may lack: with no relationship or no such part, the reader simply
// stays empty. Numbers then get their kind from the fallback in NumberCell, and a cell that refers
// to a shared string is refused.
template <typename Reader>
void ParsePart(ZipArchive& archive, const Relationship* relationship, Reader& reader) {
    if (relationship == nullptr) {
        return;
    }
    if (const std::optional<std::string> xml = archive.Read(relationship->target)) {
        ParseXml(*xml, relationship->target, reader);
    }
}

}  // namespace

// The workbook part comes first, as it gives the sheet order and the date system. Styles and
// shared strings must then be read before the sheet, because SheetReader resolves each cell as it
// ends.
Sheet ReadXlsxSheet(ZipArchive& archive) {
    const std::string workbookPart = WorkbookPart(archive);
    WorkbookReader workbook;
    ParseXml(archive.Read(workbookPart).value(), workbookPart, workbook);
    // The targets are resolved from the workbook's own folder: "worksheets/sheet1.xml" beside
    // "xl/workbook.xml" becomes "xl/worksheets/sheet1.xml".
    const std::vector<Relationship> relationships = RelationshipsOf(archive, workbookPart);

    // The register's sheet, else the first: sheets only, no chart sheets.
    const Relationship* chosen = nullptr;
    std::string name;
    for (const WorkbookReader::SheetEntry& entry : workbook.sheets) {
        const Relationship* found = nullptr;
        for (const Relationship& relationship : relationships) {
            if (relationship.id == entry.relationship) {
                found = &relationship;
            }
        }
        // An entry whose id leads nowhere, or to something other than a worksheet, is passed over,
        // so it cannot become the default choice either.
        if (found == nullptr || !IsOfType(*found, "worksheet")) {
            continue;
        }
        // The first worksheet is taken provisionally and replaced only by the one named
        // kRegisterSheetName: if that one stands third, the first is chosen, the second ignored
        // and the third takes over and ends the search.
        if (chosen == nullptr || entry.name == kRegisterSheetName) {
            chosen = found;
            name = entry.name;
        }
        if (entry.name == kRegisterSheetName) {
            break;
        }
    }
    if (chosen == nullptr) {
        throw SpreadsheetError(std::string(kNoWorksheet));
    }

    StylesReader styles;
    ParsePart(archive, OfType(relationships, "styles"), styles);
    SharedStringsReader strings;
    ParsePart(archive, OfType(relationships, "sharedStrings"), strings);

    const std::optional<std::string> xml = archive.Read(chosen->target);
    // Unlike styles and strings, the chosen sheet's part is required, so its absence is an error.
    if (!xml) {
        ThrowMissingPart(chosen->target);
    }
    Sheet sheet{.name = name, .cells = {}};
    // Kept in a local variable because the reader holds a reference to the list for the whole
    // parse.
    const std::vector<NumberFormatKind> kinds = styles.Kinds();
    SheetReader reader(sheet, strings.strings, kinds, workbook.system);
    ParseXml(*xml, chosen->target, reader);
    return sheet;
}

}  // namespace valdorinka
