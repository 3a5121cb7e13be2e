// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a file on disk is at one moment: which file (its device and inode), its
// size, its modification time and a hash of its bytes, so that a writer can
// tell whether someone else has replaced or changed the file since it last
// read or wrote it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "files/FileSystem.h"

namespace valdorinka {

struct FileVersion {
    FileStamp stamp;  // all zero where the system tells none
    std::uint64_t hash = 0;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The 64-bit FNV-1a hash of the bytes. It only tells a changed file from an
// unchanged one; it protects nothing against someone who wants a collision,
// and needs not: a file changed on purpose to look the same changes nothing
// that a copy would have kept.
std::uint64_t HashBytes(std::span<const unsigned char> bytes);

// The version of the file at `path` (through a symbolic link), taken with its
// bytes, read up to `limit`. Errors are those of FileSystem::ReadFile; a
// system that tells no stamp leaves it zero.
std::error_code ReadFileVersion(const std::filesystem::path& path, std::size_t limit,
                                FileSystem& files, std::vector<unsigned char>& bytes,
                                FileVersion& version);

// The version of the file at `path` whose bytes are known to be `bytes`, as
// after writing them.
FileVersion VersionOfWritten(const std::filesystem::path& path,
                             std::span<const unsigned char> bytes, FileSystem& files);

}  // namespace valdorinka
