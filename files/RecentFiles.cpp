// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/RecentFiles.h"

#include <algorithm>

#include "files/StateFolder.h"

namespace valdorinka {

namespace fs = std::filesystem;

namespace {

// The longest list file read: ten paths of the longest length a system
// allows, with room to spare.
constexpr std::size_t kRecentFileLimit = 256 * 1024;

fs::path Canonical(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

}  // namespace

bool SameRecentFile(const fs::path& a, const fs::path& b) {
    return a == b || Canonical(a) == Canonical(b);
}

RecentFileList WithRecentFile(RecentFileList list, const fs::path& file, std::size_t count) {
    list = WithoutRecentFile(std::move(list), file);
    list.insert(list.begin(), file);
    if (list.size() > count) {
        list.resize(count);
    }
    return list;
}

RecentFileList WithoutRecentFile(RecentFileList list, const fs::path& file) {
    std::erase_if(list, [&file](const fs::path& entry) { return SameRecentFile(entry, file); });
    return list;
}

RecentFileList ParseRecentFiles(std::string_view text, std::size_t count) {
    RecentFileList list;
    while (!text.empty() && list.size() < count) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const fs::path path(std::u8string(line.begin(), line.end()));
        if (line.empty() || !path.is_absolute()) {
            continue;
        }
        // Compared by their text alone: the list is read at start, where a
        // path on a network share that has gone must not hold the window up.
        if (std::find(list.begin(), list.end(), path) == list.end()) {
            list.push_back(path);
        }
    }
    return list;
}

std::string RecentFilesText(const RecentFileList& list) {
    std::string text;
    for (const fs::path& path : list) {
        const std::u8string name = path.u8string();
        // A name with a line break in it can't be kept in a line.
        if (name.find(u8'\n') != std::u8string::npos) {
            continue;
        }
        text.append(name.begin(), name.end());
        text += '\n';
    }
    return text;
}

RecentFileList ReadRecentFiles(const fs::path& file, FileSystem& files) {
    const std::optional<std::string> text = ReadStateFile(file, kRecentFileLimit, files);
    return text ? ParseRecentFiles(*text) : RecentFileList();
}

std::optional<ReplaceFailure> WriteRecentFiles(const fs::path& file, const RecentFileList& list,
                                               FileSystem& files) {
    return WriteStateFile(file, RecentFilesText(list), files);
}

}  // namespace valdorinka
