// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/Csv.h"

#include <algorithm>

#include "register/Utf8.h"

namespace valdorinka {
namespace {

// Turns fields into CSV text and CSV text back into fields. Writing goes through CsvRecordLine,
// which has CsvField quote each field; GuardFormula and UnguardFormula are a separate step left to
// the caller. Reading is one forward pass: CsvReader::Next calls ReadField field by field, and
// both advance the shared at_ and line_. ReadField stops before the separator or line end, and
// Next decides from that character whether the record goes on.
constexpr std::string_view kUnclosedQuote = "Lezáratlan idézőjeles mező!";
constexpr std::string_view kStrayQuote = "Hibás idézőjelezés!";

bool StartsFormula(char c) noexcept {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r' || c == '\'';
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(";,\t\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvRecordLine(std::span<const std::string> fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += separator;
        }
        line += CsvField(fields[i]);
    }
    line += kCsvLineEnd;
    return line;
}

std::string GuardFormula(std::string_view text) {
    std::string guarded;
    if (!text.empty() && StartsFormula(text.front())) {
        guarded.reserve(text.size() + 1);
        guarded += '\'';
    }
    guarded += text;
    return guarded;
}

// "'=1" becomes "=1", but "'abc" and a lone "'" keep their apostrophe, because GuardFormula never
// produces them.
std::string UnguardFormula(std::string_view text) {
    if (text.size() >= 2 && text[0] == '\'' && StartsFormula(text[1])) {
        text.remove_prefix(1);
    }
    return std::string(text);
}

std::optional<std::size_t> FirstInvalidUtf8Byte(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const Utf8Sequence sequence = DecodeUtf8(text, i);
        if (sequence.length == 0) {
            return i;
        }
        i += sequence.length;
    }
    return std::nullopt;
}

// `at` may be at most text.size(): substr throws past that, which ends the program in a noexcept
// function.
std::size_t LineOfOffset(std::string_view text, std::size_t at) noexcept {
    const std::string_view before = text.substr(0, at);
    return 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
}

bool CsvReader::AtLineEnd() const noexcept {
    if (at_ >= text_.size()) {
        return false;
    }
    return text_[at_] == '\n' ||
           (text_[at_] == '\r' && (at_ + 1 == text_.size() || text_[at_ + 1] == '\n'));
}

// Call only where AtLineEnd() holds, since text_[at_] is read unchecked. A CR that ends the text
// has no LF after it, so line_ stays.
void CsvReader::TakeLineEnd() noexcept {
    if (text_[at_] == '\r') {
        ++at_;
    }
    if (at_ < text_.size()) {
        ++at_;  // the LF
        ++line_;
    }
}

std::string CsvReader::ReadField(std::size_t recordLine, std::size_t index) {
    const std::size_t begin = at_;
    std::string field;
    if (at_ < text_.size() && text_[at_] == '"') {
        // line_ moves on with every LF inside the quotes, so the opening line is kept for the
        // unclosed-quote error.
        const std::size_t fieldLine = line_;
        ++at_;
        for (;;) {
            if (at_ == text_.size()) {
                throw CsvSyntaxError(fieldLine, std::string(kUnclosedQuote), index, begin);
            }
            const char c = text_[at_++];
            if (c == '"') {
                if (at_ < text_.size() && text_[at_] == '"') {
                    field += '"';
                    ++at_;
                    continue;
                }
                break;
            }
            // Line ends inside quotes never reach TakeLineEnd, so they are counted here.
            line_ += c == '\n' ? 1 : 0;
            field += c;
        }
        if (at_ < text_.size() && text_[at_] != separator_ && !AtLineEnd()) {
            throw CsvSyntaxError(line_, std::string(kStrayQuote), index, begin);
        }
        return field;
    }
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == separator_ || AtLineEnd()) {
            break;
        }
        if (c == '"') {
            throw CsvSyntaxError(recordLine, std::string(kStrayQuote), index, begin);
        }
        field += c;
        ++at_;
    }
    return field;
}

// A separator always promises another field: "a;" gives "a" and an empty field, even at the end of
// the text. A blank line gives one empty field, while a final line end starts no further record.
bool CsvReader::Next(CsvRecord& record) {
    if (at_ >= text_.size()) {
        return false;
    }
    record.fields.clear();
    record.line = line_;
    for (;;) {
        record.fields.push_back(ReadField(record.line, record.fields.size()));
        if (at_ < text_.size() && text_[at_] == separator_) {
            ++at_;
            continue;
        }
        // Otherwise the field stopped at a line end or at the end of the text.
        if (AtLineEnd()) {
            TakeLineEnd();
        }
        return true;
    }
}

}  // namespace valdorinka
