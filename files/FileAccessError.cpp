// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileAccessError.h"

namespace valdorinka {
namespace {

std::string Compose(std::string_view what, const std::filesystem::path& path,
                    std::string_view reason) {
    const std::u8string utf8 = path.u8string();
    std::string message(what);
    message += ": ";
    message.append(utf8.begin(), utf8.end());
    if (!reason.empty()) {
        message += ": ";
        message += reason;
    }
    return message;
}

}  // namespace

FileAccessError::FileAccessError(std::string_view what, const std::filesystem::path& path,
                                 std::error_code reason)
    : std::runtime_error(Compose(what, path, reason.message())), path_(path), code_(reason) {}

FileAccessError::FileAccessError(std::string_view what, const std::filesystem::path& path,
                                 std::string_view reason)
    : std::runtime_error(Compose(what, path, reason)), path_(path) {}

}  // namespace valdorinka
