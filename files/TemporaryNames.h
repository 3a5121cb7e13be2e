// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the system's FileSystems share beyond FileSystem.h.

#include <filesystem>
#include <vector>

namespace valdorinka {

// The names in `folder` that are TemporaryFileNames, but for the name of
// `target` (the file being saved, which is never a temporary of ours,
// whatever its name); errors end the listing early.
std::vector<std::filesystem::path> TemporaryNamesIn(const std::filesystem::path& folder,
                                                    const std::filesystem::path& target);

}  // namespace valdorinka
