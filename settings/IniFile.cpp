#include "settings/IniFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

[[noreturn]] void ThrowIoError(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

std::FILE* OpenFile(const fs::path& path, bool forWriting) {
#ifdef _WIN32
    return _wfopen(path.c_str(), forWriting ? L"wb" : L"rb");
#else
    return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
#endif
}

// Brings the written bytes to the disk before the rename makes them the file,
// so a crash can't leave the settings file empty.
bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

int LastError() noexcept {
    return errno != 0 ? errno : EIO;
}

void WriteWholeFile(const fs::path& path, std::string_view text) {
    errno = 0;
    std::FILE* file = OpenFile(path, true);
    if (file == nullptr) {
        ThrowIoError("cannot create the file", path, LastError());
    }
    int error = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || !FlushToDisk(file)) {
        error = LastError();
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = LastError();
    }
    if (error != 0) {
        std::error_code ignored;
        fs::remove(path, ignored);
        ThrowIoError("cannot write the file", path, error);
    }
}

// False, with the reason, when `path` exists and the user may not write it.
bool MayWrite(const fs::path& path, std::error_code& error) {
#ifdef _WIN32
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        error.clear();
        return true;
    }
    if (!error && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        error = std::make_error_code(std::errc::permission_denied);
    }
    return !error;
#else
    if (::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0 ||
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return true;
    }
    error = std::error_code(errno, std::generic_category());
    return false;
#endif
}

std::string ReadWholeFile(const fs::path& path) {
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, false));
    if (!file) {
        ThrowIoError("cannot open the file", path, LastError());
    }
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        text.append(buffer, count);
    }
    if (std::ferror(file.get()) != 0) {
        ThrowIoError("cannot read the file", path, LastError());
    }
    return text;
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
    if (text.starts_with(kByteOrderMark)) {
        ini.byteOrderMark_ = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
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

IniFile IniFile::Load(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return IniFile();
    }
    if (error) {
        throw fs::filesystem_error("cannot read the file", path, error);
    }
    if (status.type() != fs::file_type::regular) {
        ThrowIoError("not a regular file", path, EISDIR);
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        throw fs::filesystem_error("cannot read the file", path, error);
    }
    if (size > kMaxFileSize) {
        ThrowIoError("the file is too large", path, EFBIG);
    }
    return Parse(ReadWholeFile(path));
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

fs::path IniFile::TemporaryPathFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

void IniFile::Save(const fs::path& path) const {
    fs::path target = path;
    std::error_code error;
    if (fs::is_symlink(path, error)) {
        target = fs::weakly_canonical(path);
    }
    // The rename would replace a file that the user may not write.
    if (!MayWrite(target, error)) {
        throw fs::filesystem_error("cannot replace the file", target, error);
    }
    const fs::path temporary = TemporaryPathFor(target);
    WriteWholeFile(temporary, Text());

    // The replacement keeps the permissions that the user gave the file.
    const fs::file_status old = fs::status(target, error);
    if (!error && fs::is_regular_file(old)) {
        fs::permissions(temporary, old.permissions(), error);
    }
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw fs::filesystem_error("cannot replace the file", target, error);
    }
}

}  // namespace valdorinka
