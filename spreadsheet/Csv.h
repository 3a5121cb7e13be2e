// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// CSV as spreadsheets exchange it: UTF-8 text, ";" between fields (or ","),
// records ended by CRLF (LF alone is read too). A field that holds ";", ",",
// a tab, a double quote, CR or LF is written in double quotes, with every
// double quote doubled, so that a spreadsheet that takes any of ";", "," and
// tab for a separator finds the same fields.

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace valdorinka {

inline constexpr char kCsvSeparator = ';';
inline constexpr std::string_view kCsvLineEnd = "\r\n";

// The field as it is written: quoted where needed.
std::string CsvField(std::string_view text);
// The fields joined by the separator and ended with CRLF.
std::string CsvRecordLine(std::span<const std::string> fields, char separator = kCsvSeparator);

// A spreadsheet runs a cell that begins with "=", "+", "-", "@", a tab or a
// carriage return as a formula. Such a text is written with a leading "'",
// and so is a text that begins with "'" itself, so that UnguardFormula can
// tell the two apart and every text survives the round trip.
std::string GuardFormula(std::string_view text);
// Takes off the "'" that GuardFormula put on; any other text stays as it is.
std::string UnguardFormula(std::string_view text);

// The offset of the first byte that is not valid UTF-8 (a stray continuation
// byte, a truncated, overlong or surrogate sequence, a code point past
// U+10FFFF); nullopt when the whole text is valid.
std::optional<std::size_t> FirstInvalidUtf8Byte(std::string_view text) noexcept;
// The line (from 1) that holds text[at]: one more than the LF characters before it.
std::size_t LineOfOffset(std::string_view text, std::size_t at) noexcept;

// A record that breaks the quoting rules, with the line where it stands, the
// field (from 0 in its record) and the offset in the text where that field
// begins.
class CsvSyntaxError : public std::runtime_error {
  public:
    CsvSyntaxError(std::size_t line, const std::string& message, std::size_t field,
                   std::size_t fieldBegin)
        : std::runtime_error(message), line_(line), field_(field), fieldBegin_(fieldBegin) {}
    std::size_t line() const noexcept { return line_; }
    std::size_t field() const noexcept { return field_; }
    std::size_t fieldBegin() const noexcept { return fieldBegin_; }

  private:
    std::size_t line_;
    std::size_t field_;
    std::size_t fieldBegin_;
};

struct CsvRecord {
    std::vector<std::string> fields;
    std::size_t line = 0;  // where the record begins, from 1
};

// Reads records one by one from a text held elsewhere, its fields separated by
// `separator` (";", "," or a tab). A quoted field may span
// lines; the line numbers count the text's LF characters. A CR that does not
// end a line is an ordinary character.
class CsvReader {
  public:
    explicit CsvReader(std::string_view text, char separator = kCsvSeparator) noexcept
        : text_(text), separator_(separator) {}

    // False at the end of the text. Throws CsvSyntaxError for an unclosed
    // quoted field, or a double quote inside an unquoted field or after the
    // closing quote of a quoted one.
    bool Next(CsvRecord& record);

  private:
    std::string ReadField(std::size_t recordLine, std::size_t field);
    // A line end: CRLF, LF, or a CR that ends the text.
    bool AtLineEnd() const noexcept;
    void TakeLineEnd() noexcept;

    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
};

}  // namespace valdorinka
