// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/EventUid.h"

#include <cstdio>
#include <map>
#include <utility>

#include "register/CellFormat.h"
#include "register/Register.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325u;
constexpr std::uint64_t kFnvPrime = 0x100000001b3u;
constexpr std::string_view kUidDomain = "@valdorinka";

// "20260115": the day that the start cell means, however it is written.
std::string StartDigits(const Grid& grid, int row, int currentYear) {
    const auto date = ToYmd(ParseDate(grid.Cell(ColStart, row), currentYear));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02u%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return digits;
}

std::string Hex16(std::uint64_t value) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string text(16, '0');
    for (std::size_t i = 16; i-- > 0; value >>= 4) {
        text[i] = kHex[value & 0xFu];
    }
    return text;
}

}  // namespace

std::uint64_t Fnv1a64(std::string_view bytes) noexcept {
    std::uint64_t hash = kFnvOffsetBasis;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kFnvPrime;
    }
    return hash;
}

std::vector<std::string> HoldingUids(const Grid& grid, int currentYear) {
    std::vector<std::string> uids;
    // How many holdings of each identity came before, by their hashed bytes.
    std::map<std::string, int, std::less<>> seen;
    for (int row = 0; row < RowCount; ++row) {
        if (!IsHolding(grid, row)) {
            continue;
        }
        std::string identity = grid.Cell(ColName, row);
        identity += '\0';
        identity += StartDigits(grid, row, currentYear);
        const int occurrence = ++seen[identity];
        uids.push_back(Hex16(Fnv1a64(identity)) + '-' + std::to_string(occurrence) +
                       std::string(kUidDomain));
    }
    return uids;
}

}  // namespace valdorinka
