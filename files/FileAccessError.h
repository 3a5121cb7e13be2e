// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace valdorinka {

// The "<what>" of a file that can't be read, for every reader of the program's files.
inline constexpr std::string_view kReadFailed = "A fájl nem olvasható";

// A file that can't be created, written, synced, renamed or read. The message
// names what failed, the path and the reason: "<what>: <path>: <reason>", or
// "<what>: <path>" where the reason's text is empty.
class FileAccessError : public std::runtime_error {
  public:
    FileAccessError(std::string_view what, const std::filesystem::path& path,
                    std::error_code reason);
    FileAccessError(std::string_view what, const std::filesystem::path& path,
                    std::string_view reason);

    const std::filesystem::path& path() const noexcept { return path_; }
    // Empty for a reason that is not the system's.
    std::error_code code() const noexcept { return code_; }

  private:
    std::filesystem::path path_;
    std::error_code code_;
};

}  // namespace valdorinka
