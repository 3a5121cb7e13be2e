// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The list of recently opened and saved files that the program keeps in its
// state folder: most recent first, each file once (by its canonical path),
// at most kRecentFileCount. The file holds the paths in UTF-8, one a line.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/AtomicReplace.h"
#include "files/FileSystem.h"

namespace valdorinka {

inline constexpr std::size_t kRecentFileCount = 10;

using RecentFileList = std::vector<std::filesystem::path>;

// Whether `a` and `b` name one file: their canonical paths (as far as the
// files exist) are equal.
bool SameRecentFile(const std::filesystem::path& a, const std::filesystem::path& b);

// `list` with `file` in front, an earlier entry for the same file removed,
// and cut to `count` entries.
RecentFileList WithRecentFile(RecentFileList list, const std::filesystem::path& file,
                              std::size_t count = kRecentFileCount);
// `list` without the entries for `file`.
RecentFileList WithoutRecentFile(RecentFileList list, const std::filesystem::path& file);

// The list in a file's text and back: UTF-8 paths one a line; empty lines
// and relative paths are dropped, lines past the count too, and a repeated
// line (the file is not looked at: the written list holds each file once).
RecentFileList ParseRecentFiles(std::string_view text, std::size_t count = kRecentFileCount);
std::string RecentFilesText(const RecentFileList& list);

// The list kept in `file`; empty where it can't be read, as a lost list of
// recent files ends nothing.
RecentFileList ReadRecentFiles(const std::filesystem::path& file,
                               FileSystem& files = SystemFileSystem());
// Replaces `file` with the list, atomically; its folder is made (private)
// where missing. Nothing on success.
[[nodiscard]] std::optional<ReplaceFailure> WriteRecentFiles(
    const std::filesystem::path& file, const RecentFileList& list,
    FileSystem& files = SystemFileSystem());

}  // namespace valdorinka
