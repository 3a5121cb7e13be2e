// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include <span>
#include <system_error>

#include "files/AtomicReplace.h"
#include "register/Utf8.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) noexcept {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

// One past the last non-blank character of text[begin, end).
std::size_t TrimEnd(std::string_view text, std::size_t begin, std::size_t end) noexcept {
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return end;
}

constexpr char AsciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

bool SameName(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// What failed, for the filesystem_error of a failed save.
const char* StepWhat(ReplaceStep step) noexcept {
    switch (step) {
        case ReplaceStep::Check:
            return "the file may not be replaced";
        case ReplaceStep::Create:
            return "cannot create the temporary file";
        case ReplaceStep::Write:
        case ReplaceStep::Sync:
            return "cannot write the file";
        case ReplaceStep::Replace:
            return "cannot replace the file";
        case ReplaceStep::FolderSync:
            return "cannot sync the folder";
        case ReplaceStep::Locked:
            return "the file is locked by another program";
    }
    return "cannot write the file";
}

}  // namespace

IniFile::Line IniFile::ParseLine(std::string text, std::string ending) {
    Line line;
    line.text = std::move(text);
    line.ending = std::move(ending);
    const std::string_view s = line.text;
    const std::size_t first = SkipBlanks(s, 0);
    if (first == s.size() || s[first] == ';' || s[first] == '#') {
        return line;
    }
    if (s[first] == '[') {
        const std::size_t close = s.find(']', first + 1);
        if (close != std::string_view::npos) {
            const std::size_t nameBegin = SkipBlanks(s, first + 1);
            line.kind = LineKind::Section;
            line.name = s.substr(nameBegin, TrimEnd(s, nameBegin, close) - nameBegin);
        }
        return line;
    }
    const std::size_t equals = s.find('=', first);
    if (equals == std::string_view::npos) {
        return line;
    }
    line.kind = LineKind::Key;
    line.name = s.substr(first, TrimEnd(s, first, equals) - first);
    line.valueBegin = SkipBlanks(s, equals + 1);
    line.valueEnd = TrimEnd(s, line.valueBegin, s.size());
    return line;
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    if (SkipUtf8Bom(text)) {
        ini.byteOrderMark_ = kUtf8Bom;
    }
    bool newlineSeen = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t lineFeed = text.find('\n', pos);
        std::size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed;
        std::size_t next = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        if (lineFeed != std::string_view::npos && end > pos && text[end - 1] == '\r') {
            --end;
        }
        std::string ending(text.substr(end, next - end));
        if (!newlineSeen && !ending.empty()) {
            ini.newline_ = ending;
            newlineSeen = true;
        }
        ini.lines_.push_back(
            ParseLine(std::string(text.substr(pos, end - pos)), std::move(ending)));
        pos = next;
    }
    return ini;
}

IniFile IniFile::Load(const fs::path& path, FileSystem& files) {
    std::vector<unsigned char> bytes;
    // One byte past the limit tells a file that is too large.
    const std::error_code error = files.ReadFile(path, kMaxFileSize + 1, bytes);
    if (error == std::errc::no_such_file_or_directory) {
        return IniFile();
    }
    if (error) {
        throw fs::filesystem_error("cannot read the file", path, error);
    }
    if (bytes.size() > kMaxFileSize) {
        throw fs::filesystem_error("the file is too large", path,
                                   std::make_error_code(std::errc::file_too_large));
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string IniFile::Text() const {
    std::string text = byteOrderMark_;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.ending;
    }
    return text;
}

std::optional<std::pair<std::size_t, std::size_t>> IniFile::FindSection(
    std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section && SameName(lines_[i].name, section)) {
            std::size_t end = i + 1;
            while (end < lines_.size() && lines_[end].kind != LineKind::Section) {
                ++end;
            }
            return std::pair{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKey(std::size_t begin, std::size_t end,
                                            std::string_view key) const {
    for (std::size_t i = begin; i < end; ++i) {
        if (lines_[i].kind == LineKind::Key && SameName(lines_[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const auto range = FindSection(section);
    if (!range) {
        return std::nullopt;
    }
    const auto at = FindKey(range->first + 1, range->second, key);
    if (!at) {
        return std::nullopt;
    }
    const Line& line = lines_[*at];
    return line.text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
}

void IniFile::InsertLine(std::size_t at, std::string text) {
    std::string ending = newline_;
    // A last line without an ending keeps that shape: the new line becomes the
    // last one and the line before it gets an ending.
    if (at > 0 && lines_[at - 1].ending.empty()) {
        lines_[at - 1].ending = newline_;
        ending.clear();
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  ParseLine(std::move(text), std::move(ending)));
}

void IniFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
    auto range = FindSection(section);
    if (!range) {
        std::string header;
        header.reserve(section.size() + 2);
        header.append("[").append(section).append("]");
        InsertLine(lines_.size(), std::move(header));
        range = std::pair{lines_.size() - 1, lines_.size()};
    }
    if (const auto at = FindKey(range->first + 1, range->second, key)) {
        Line& line = lines_[*at];
        line.text.replace(line.valueBegin, std::string::npos, value);
        line.valueEnd = line.valueBegin + value.size();
        return;
    }
    // After the section's last key, so that blank lines and comments that lead
    // into the next section stay in front of it.
    std::size_t insertAt = range->first + 1;
    for (std::size_t i = range->first + 1; i < range->second; ++i) {
        if (lines_[i].kind == LineKind::Key) {
            insertAt = i + 1;
        }
    }
    std::string text(key);
    text += '=';
    text += value;
    InsertLine(insertAt, std::move(text));
}

void IniFile::Save(const fs::path& path, FileSystem& files) const {
    const std::string text = Text();
    const auto bytes = std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (const std::optional<ReplaceFailure> failure =
            ReplaceFileAtomically(path, bytes, ReplaceOptions{}, files)) {
        throw fs::filesystem_error(StepWhat(failure->step), failure->path, failure->error);
    }
}

}  // namespace valdorinka
