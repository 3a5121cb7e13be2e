// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two 41-byte records of a data file and their byte layout. Every field is
// encoded explicitly, little-endian, at its fixed offset: the layout never
// depends on how the compiler lays out a struct.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "register/Grid.h"
#include "register/Register.h"

namespace valdorinka {

inline constexpr std::size_t kRecordSize = 41;
inline constexpr std::size_t kNameSize = 30;
inline constexpr std::size_t kMagicSize = 10;
inline constexpr std::size_t kCheckSize = 20;

// Offsets of the fields inside a record.
inline constexpr std::size_t kNameOffset = 0;
inline constexpr std::size_t kFaceValueOffset = 30;
inline constexpr std::size_t kInterestOffset = 34;
inline constexpr std::size_t kMonthsOffset = 36;
inline constexpr std::size_t kStartDateOffset = 37;
inline constexpr std::size_t kMagicOffset = 0;
inline constexpr std::size_t kCheckOffset = 10;

inline constexpr std::string_view kMagic = "VALDORINKA";

// The register has 999 rows, so a file holds at most 999 holding records and
// 41 x (1 + 999) bytes in all.
inline constexpr std::size_t kMaxHoldingRecords = 999;
inline constexpr std::size_t kMaxFileSize = kRecordSize * (1 + kMaxHoldingRecords);

// The bytes of one record as they stand in the file.
using RecordBytes = std::array<unsigned char, kRecordSize>;

// One holding: the five typed columns of a row.
struct HoldingRecord {
    // Code-page-1250 bytes from the start; every byte after the name's end is 0.
    // A 30-byte name has no terminator.
    std::array<unsigned char, kNameSize> Name{};
    std::int32_t FaceValue = 0;  // whole forints
    std::uint16_t Interest = 0;  // hundredths of a percent: 525 is 5,25 %
    std::uint8_t Months = 0;
    std::int32_t StartDate = 0;  // day number, day 0 is 1899-12-30

    friend bool operator==(const HoldingRecord&, const HoldingRecord&) = default;
};

// Record 0: the magic and the password check bytes; the numeric fields of the
// holding layout are 0 and ignored when reading.
struct HeaderRecord {
    std::array<unsigned char, kMagicSize> Magic{};
    std::array<unsigned char, kCheckSize> Check{};  // all 0: not protected

    friend bool operator==(const HeaderRecord&, const HeaderRecord&) = default;
};

void EncodeRecord(const HoldingRecord& holding, RecordBytes& bytes) noexcept;
void EncodeRecord(const HeaderRecord& header, RecordBytes& bytes) noexcept;
HoldingRecord DecodeHoldingRecord(const RecordBytes& bytes) noexcept;
HeaderRecord DecodeHeaderRecord(const RecordBytes& bytes) noexcept;

// The holding of one row from its cell texts: the first 30 characters of the
// name as code-page-1250 bytes, the money, interest and month readings, and the
// start date read with "." appended. Throws ConversionError for a text that
// does not convert.
HoldingRecord HoldingFromRow(const Grid& grid, int row, int currentYear);

// The texts of columns 1 to 5 for a holding (the computed columns 6 to 8 stay
// empty): every name byte that is not 0, in order; money, interest, months and
// date in the cell formats. Throws ConversionError for a day number outside the
// years 1 to 9999.
RowTexts HoldingTexts(const HoldingRecord& holding);

}  // namespace valdorinka
