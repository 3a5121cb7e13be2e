// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How an input of the data-file fuzz target is read: eight bytes of settings,
// then the bytes of the data file.
//
//   byte 0     the interest tax percent, 0 to 255
//   byte 1     flags: bit 0 the password prompt cancels; bit 1 PasswordSet is
//              on before the read; bit 2 the register holds rows before the
//              read; bit 3 the register is saved again with a backup copy;
//              bit 4 the holding records are repeated until there are
//              996 + (bits 5 to 7) of them, so that the 999-holding limit is
//              reached by a small input
//   bytes 2-3  the current year, 1 + (little-endian value mod 9999)
//   bytes 4-7  the prompt's answer: the bytes before the first 0
//   bytes 8-   the data file

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/Records.h"

namespace valdorinka::fuzz {

inline constexpr std::size_t kSettingsSize = 8;
inline constexpr std::size_t kAnswerSize = 4;
inline constexpr std::size_t kStretchBase = 996;

enum DataFileFlags : std::uint8_t {
    kCancelPrompt = 1 << 0,
    kPasswordSetBefore = 1 << 1,
    kFilledBefore = 1 << 2,
    kSaveWithBackup = 1 << 3,
    kStretch = 1 << 4,
};

struct DataFileCase {
    std::uint8_t interestTaxPercent = 0;
    std::uint8_t flags = 0;
    int currentYear = 1;
    std::string answer;
    std::vector<unsigned char> file;
};

inline DataFileCase DecodeDataFileCase(const std::uint8_t* data, std::size_t size) {
    DataFileCase input;
    std::uint8_t settings[kSettingsSize] = {};
    std::copy_n(data, std::min(size, kSettingsSize), settings);
    input.interestTaxPercent = settings[0];
    input.flags = settings[1];
    input.currentYear = 1 + (settings[2] | settings[3] << 8) % 9999;
    for (std::size_t i = 0; i < kAnswerSize && settings[4 + i] != 0; ++i) {
        input.answer.push_back(static_cast<char>(settings[4 + i]));
    }
    if (size > kSettingsSize) {
        input.file.assign(data + kSettingsSize, data + size);
    }
    if ((input.flags & kStretch) != 0) {
        const std::size_t holdings = kStretchBase + (input.flags >> 5);
        std::vector<unsigned char> records(
            input.file.begin() +
                static_cast<std::ptrdiff_t>(std::min(input.file.size(), kRecordSize)),
            input.file.end());
        if (records.empty()) {
            records.assign(kRecordSize, 0);
        }
        input.file.resize(kRecordSize * (1 + holdings));
        for (auto at = input.file.begin() + kRecordSize; at != input.file.end();) {
            const auto count =
                std::min(records.size(), static_cast<std::size_t>(input.file.end() - at));
            at = std::copy_n(records.begin(), count, at);
        }
    }
    return input;
}

// The settings bytes for a case; the seed maker writes them before a data file.
inline std::vector<unsigned char> EncodeSettings(std::uint8_t interestTaxPercent,
                                                 std::uint8_t flags, int currentYear,
                                                 std::string_view answer) {
    const auto year = static_cast<unsigned>(currentYear - 1);
    std::vector<unsigned char> settings = {interestTaxPercent, flags,
                                           static_cast<unsigned char>(year & 0xFF),
                                           static_cast<unsigned char>(year >> 8)};
    for (std::size_t i = 0; i < kAnswerSize; ++i) {
        settings.push_back(i < answer.size() ? static_cast<unsigned char>(answer[i]) : 0);
    }
    return settings;
}

}  // namespace valdorinka::fuzz
