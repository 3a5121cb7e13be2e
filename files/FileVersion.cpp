// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileVersion.h"

namespace valdorinka {

std::uint64_t HashBytes(std::span<const unsigned char> bytes) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001B3u;
    }
    return hash;
}

std::error_code ReadFileVersion(const std::filesystem::path& path, std::size_t limit,
                                FileSystem& files, std::vector<unsigned char>& bytes,
                                FileVersion& version) {
    version = {};
    if (const std::error_code error = files.ReadFile(path, limit, bytes)) {
        return error;
    }
    version.hash = HashBytes(bytes);
    // Stamped after the read: a change between the two leaves the hash of
    // the older bytes beside the stamp of the newer file, which no later
    // version matches, so the change is not missed.
    if (files.Stamp(path, version.stamp)) {
        version.stamp = {};
    }
    return {};
}

FileVersion VersionOfWritten(const std::filesystem::path& path,
                             std::span<const unsigned char> bytes, FileSystem& files) {
    FileVersion version;
    if (files.Stamp(path, version.stamp)) {
        version.stamp = {};
    }
    version.hash = HashBytes(bytes);
    return version;
}

}  // namespace valdorinka
