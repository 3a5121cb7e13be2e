// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/OutputFile.h"

#include <algorithm>
#include <vector>

#include "files/AtomicReplace.h"
#include "files/FileAccessError.h"

namespace valdorinka {
namespace {

std::string OwnFileMessage(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return "A(z) " + std::string(utf8.begin(), utf8.end()) +
           " a program saját fájlja, exporttal nem írható felül.";
}

bool BeginsWithOneOf(std::span<const unsigned char> bytes,
                     std::span<const std::string_view> starts) {
    return std::any_of(starts.begin(), starts.end(), [&](std::string_view start) {
        return !start.empty() && bytes.size() >= start.size() &&
               std::equal(start.begin(), start.end(), bytes.begin(), [](char s, unsigned char b) {
                   return static_cast<unsigned char>(s) == b;
               });
    });
}

}  // namespace

OwnFileError::OwnFileError(const std::filesystem::path& path)
    : std::runtime_error(OwnFileMessage(path)) {}

void CheckOutputTarget(const std::filesystem::path& path, const OutputRules& rules,
                       FileSystem& files) {
    std::size_t longest = 0;
    for (const std::string_view start : rules.ownStarts) {
        longest = std::max(longest, start.size());
    }
    std::vector<unsigned char> bytes;
    if (const std::error_code error = files.ReadFile(path, longest, bytes)) {
        if (error == std::errc::no_such_file_or_directory || error == FileError::NotRegularFile) {
            return;
        }
        throw FileAccessError(kReadFailed, path, error);
    }
    if (BeginsWithOneOf(bytes, rules.ownStarts)) {
        throw OwnFileError(path);
    }
    if (!rules.source.empty()) {
        bool same = false;
        if (const std::error_code error = files.IsSameFile(path, rules.source, same)) {
            throw FileAccessError(kReadFailed, path, error);
        }
        if (same) {
            throw OwnFileError(path);
        }
    }
}

void ReplaceOutputFile(const std::filesystem::path& path, std::span<const unsigned char> bytes,
                       const OutputRules& rules, FileSystem& files) {
    CheckOutputTarget(path, rules, files);
    ReplaceOptions options;
    if (rules.ownerOnly) {
        options.rights = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    }
    ReplaceFileOrThrow(path, bytes, options, files);
}

}  // namespace valdorinka
