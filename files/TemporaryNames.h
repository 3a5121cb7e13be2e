// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the system's FileSystems and the replace share beyond FileSystem.h.

#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

namespace valdorinka {

// The names in `folder` that are TemporaryFileNames, but for the name of
// `target` (the file being saved, which is never a temporary of ours,
// whatever its name); errors end the listing early.
std::vector<std::filesystem::path> TemporaryNamesIn(const std::filesystem::path& folder,
                                                    const std::filesystem::path& target);

// Calls `make` with fresh TemporaryFileNames in `folder` until it makes
// something under one (enough tries to step past names that happen to exist:
// errc::file_exists), and puts that name in `name`, which is left as it was
// on a failure: `make`'s first other error, or the last errc::file_exists.
std::error_code MakeUnderTemporaryName(
    const std::filesystem::path& folder,
    const std::function<std::error_code(const std::filesystem::path& candidate)>& make,
    std::filesystem::path& name);

}  // namespace valdorinka
