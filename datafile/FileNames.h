// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File names that the program derives from the one it was given.

#include <filesystem>
#include <string_view>

namespace valdorinka {

// `path` with the extension of its file-name part, the part from the last
// "." on (also in a name that starts with "."), replaced by `extension`;
// `extension` is appended when the name has no ".". The folder part stays as
// it is, dots included.
std::filesystem::path ReplaceExtension(const std::filesystem::path& path,
                                       std::string_view extension);

}  // namespace valdorinka
