// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small INI file editor: sections "[name]" and lines "key=value", read and
// changed in place. Every line that is not changed keeps its bytes, line ending
// included: other sections, other keys, comments, blank lines and the order of
// the lines all stay as they were.
//
// Section and key names match without regard to ASCII case; spaces and tabs
// around a name and around a value are not part of it. Where a section or a
// key occurs more than once, the first occurrence is the one read and written.
// Lines whose first non-blank character is ';' or '#' are comments.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileSystem.h"

namespace valdorinka {

class IniFile {
  public:
    // An empty document.
    IniFile() = default;

    static IniFile Parse(std::string_view text);

    // The largest file that Load reads.
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 20;

    // The document in the file at `path`; an empty one when there is no such
    // file. Throws std::filesystem::filesystem_error when something is there
    // that can't be read as a file (FileError::NotRegularFile for a folder, a
    // FIFO or a device, which is never waited for), and with
    // errc::file_too_large for a file larger than kMaxFileSize.
    static IniFile Load(const std::filesystem::path& path, FileSystem& files = SystemFileSystem());

    // The text of the document, byte for byte what was parsed where nothing
    // was changed.
    std::string Text() const;

    // The value of `key` in `section`, without the blanks around it.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    // Replaces the value of a present key, or adds the key at the end of the
    // section's keys, or the section with the key at the end of the document.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // Writes the document to `path` with ReplaceFileAtomically, as a data file
    // is saved but without a backup copy: a failed write leaves the previous
    // file whole, a symbolic link at `path` stays a link (the file it points
    // to is the one replaced), and a file that the user may not write is not
    // replaced. Throws std::filesystem::filesystem_error with the system's
    // reason.
    void Save(const std::filesystem::path& path, FileSystem& files = SystemFileSystem()) const;

  private:
    enum class LineKind { Other, Section, Key };

    struct Line {
        std::string text;    // without its line ending
        std::string ending;  // "\r\n", "\n", or empty on a last line without one
        LineKind kind = LineKind::Other;
        std::string name;            // the section's or the key's name
        std::size_t valueBegin = 0;  // where a key's value starts in `text`
        std::size_t valueEnd = 0;    // where it ends, blanks after it excluded
    };

    static Line ParseLine(std::string text, std::string ending);
    // The first line of the section, and one past its last line; nullopt when
    // the document has no such section.
    std::optional<std::pair<std::size_t, std::size_t>> FindSection(std::string_view section) const;
    std::optional<std::size_t> FindKey(std::size_t begin, std::size_t end,
                                       std::string_view key) const;
    void InsertLine(std::size_t at, std::string text);

    std::string byteOrderMark_;
    std::vector<Line> lines_;
    // The ending of new lines: the document's own, or CRLF, the usual one of
    // INI files, in a document that has none yet.
    std::string newline_ = "\r\n";
};

}  // namespace valdorinka
