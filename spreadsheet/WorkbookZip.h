// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ZIP container of an .xlsx or .ods file, read with libzip from the
// file's bytes in memory. What its parts unpack to is limited, so that a
// small file that claims or unpacks to gigabytes (a "zip bomb") is refused
// before it fills the memory.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct zip;

namespace valdorinka {

// The most bytes that the parts read from one workbook unpack to, together.
inline constexpr std::size_t kMaxUnpackedBytes = std::size_t{64} << 20;

class ZipArchive {
  public:
    // Opens the archive in `bytes`, which must outlive it. Throws
    // SpreadsheetError where they are no ZIP archive that can be read.
    explicit ZipArchive(std::span<const unsigned char> bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Whether the archive holds a part of that name, in any letter case.
    [[nodiscard]] bool Has(std::string_view name) const;
    // The part `name` (in any letter case) unpacked; nullopt where there is
    // none. Throws SpreadsheetError for a part that can't be unpacked (damaged,
    // encrypted, of an unknown compression) and for one that would take the
    // parts read past kMaxUnpackedBytes.
    [[nodiscard]] std::optional<std::string> Read(std::string_view name);

  private:
    zip* archive_ = nullptr;
    std::size_t unpacked_ = 0;
};

}  // namespace valdorinka
