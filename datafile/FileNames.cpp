// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/FileNames.h"

#include <string>

namespace valdorinka {

std::filesystem::path ReplaceExtension(const std::filesystem::path& path,
                                       std::string_view extension) {
    // std::filesystem's extension() reads a name that starts with "." as a
    // stem without an extension; here ".dat" has one.
    const std::filesystem::path::string_type name = path.filename().native();
    const auto dot = name.rfind(std::filesystem::path::value_type('.'));
    std::filesystem::path result = path;
    result.replace_filename(name.substr(0, dot));
    result += std::string(extension);
    return result;
}

}  // namespace valdorinka
