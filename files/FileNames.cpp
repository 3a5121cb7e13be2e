// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileNames.h"

#include <algorithm>
#include <string>

namespace valdorinka {

std::filesystem::path ReplaceExtension(const std::filesystem::path& path,
                                       std::string_view extension, LeadingDot leadingDot) {
    std::filesystem::path result = path;
    if (leadingDot == LeadingDot::StartsName) {
        // std::filesystem's own rule: a name that starts with "." and has no
        // other has no extension.
        result.replace_extension(std::string(extension));
        return result;
    }
    const std::filesystem::path::string_type name = path.filename().native();
    const auto dot = name.rfind(std::filesystem::path::value_type('.'));
    result.replace_filename(name.substr(0, dot));
    result += std::string(extension);
    return result;
}

bool HasExtension(const std::filesystem::path& path, std::string_view extension) {
    // Compared in the system's own characters, where an ASCII letter is one
    // character whatever the encoding of the rest of the name.
    using Char = std::filesystem::path::value_type;
    const std::filesystem::path::string_type name = path.filename().native();
    const auto lower = [](Char c) {
        return c >= Char('A') && c <= Char('Z') ? Char(c - 'A' + 'a') : c;
    };
    return name.size() >= extension.size() &&
           std::equal(extension.begin(), extension.end(),
                      name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [&](char e, Char c) { return lower(static_cast<Char>(e)) == lower(c); });
}

std::filesystem::path AddExtension(const std::filesystem::path& path, std::string_view extension) {
    if (HasExtension(path, extension)) {
        return path;
    }
    std::filesystem::path extended = path;
    extended += std::string(extension);
    return extended;
}

}  // namespace valdorinka
