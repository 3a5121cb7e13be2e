// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File names that the program derives from the one it was given. Only the
// file-name part counts: the folder part stays as it is, dots included.

#include <filesystem>
#include <string_view>

namespace valdorinka {

// What a "." that starts a file name is: the start of its extension (".dat"
// is an extension alone), or a part of the name (".profile" has no extension,
// nor have "." and "..").
enum class LeadingDot { StartsExtension, StartsName };

// `path` with the extension of its file-name part, the part from the last "."
// on, replaced by `extension` (which starts with "."); `extension` is appended
// when the name has none.
std::filesystem::path ReplaceExtension(const std::filesystem::path& path,
                                       std::string_view extension, LeadingDot leadingDot);

// Whether the file-name part of `path` ends in `extension` (a "." and ASCII
// letters), in any letter case.
bool HasExtension(const std::filesystem::path& path, std::string_view extension);

// `path` with `extension` (a "." and ASCII letters) appended, unless its
// file-name part already ends in it, in any letter case.
std::filesystem::path AddExtension(const std::filesystem::path& path, std::string_view extension);

}  // namespace valdorinka
