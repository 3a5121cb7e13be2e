// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/Records.h"

#include <algorithm>

#include "register/CellFormat.h"
#include "register/Cp1250.h"

namespace valdorinka {
namespace {

static_assert(sizeof(std::int32_t) == 4 && sizeof(std::uint16_t) == 2 && sizeof(std::uint8_t) == 1);
static_assert(kNameOffset + kNameSize == kFaceValueOffset);
static_assert(kFaceValueOffset + sizeof(std::int32_t) == kInterestOffset);
static_assert(kInterestOffset + sizeof(std::uint16_t) == kMonthsOffset);
static_assert(kMonthsOffset + sizeof(std::uint8_t) == kStartDateOffset);
static_assert(kStartDateOffset + sizeof(std::int32_t) == kRecordSize);
static_assert(kMagic.size() == kMagicSize && kMagicOffset + kMagicSize == kCheckOffset);
static_assert(kCheckOffset + kCheckSize == kNameSize, "magic and check fill the name field");

void PutLe(RecordBytes& bytes, std::size_t offset, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

std::uint32_t GetLe(const RecordBytes& bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= std::uint32_t{bytes[offset + i]} << (8 * i);
    }
    return value;
}

}  // namespace

void EncodeRecord(const HoldingRecord& holding, RecordBytes& bytes) noexcept {
    std::copy(holding.Name.begin(), holding.Name.end(), bytes.begin() + kNameOffset);
    PutLe(bytes, kFaceValueOffset, static_cast<std::uint32_t>(holding.FaceValue), 4);
    PutLe(bytes, kInterestOffset, holding.Interest, 2);
    PutLe(bytes, kMonthsOffset, holding.Months, 1);
    PutLe(bytes, kStartDateOffset, static_cast<std::uint32_t>(holding.StartDate), 4);
}

void EncodeRecord(const HeaderRecord& header, RecordBytes& bytes) noexcept {
    bytes.fill(0);
    std::copy(header.Magic.begin(), header.Magic.end(), bytes.begin() + kMagicOffset);
    std::copy(header.Check.begin(), header.Check.end(), bytes.begin() + kCheckOffset);
}

HoldingRecord DecodeHoldingRecord(const RecordBytes& bytes) noexcept {
    HoldingRecord holding;
    std::copy_n(bytes.begin() + kNameOffset, kNameSize, holding.Name.begin());
    holding.FaceValue = static_cast<std::int32_t>(GetLe(bytes, kFaceValueOffset, 4));
    holding.Interest = static_cast<std::uint16_t>(GetLe(bytes, kInterestOffset, 2));
    holding.Months = static_cast<std::uint8_t>(GetLe(bytes, kMonthsOffset, 1));
    holding.StartDate = static_cast<std::int32_t>(GetLe(bytes, kStartDateOffset, 4));
    return holding;
}

HeaderRecord DecodeHeaderRecord(const RecordBytes& bytes) noexcept {
    HeaderRecord header;
    std::copy_n(bytes.begin() + kMagicOffset, kMagicSize, header.Magic.begin());
    std::copy_n(bytes.begin() + kCheckOffset, kCheckSize, header.Check.begin());
    return header;
}

HoldingRecord HoldingFromRow(const Grid& grid, int row, int currentYear) {
    HoldingRecord holding;
    // One byte per character, so 30 characters never take more than 30 bytes.
    const std::string name = Utf8ToCp1250(FirstChars(grid.Cell(ColName, row), kNameSize));
    std::copy(name.begin(), name.end(), holding.Name.begin());
    holding.FaceValue = ParseMoney(grid.Cell(ColFaceValue, row));
    holding.Interest = ParseInterest(grid.Cell(ColInterest, row));
    holding.Months = ParseMonths(grid.Cell(ColMonths, row));
    holding.StartDate = ParseDate(grid.Cell(ColStart, row) + ".", currentYear);
    return holding;
}

RowTexts HoldingTexts(const HoldingRecord& holding) {
    std::string name;
    for (const unsigned char byte : holding.Name) {
        if (byte != 0) {
            name.push_back(static_cast<char>(byte));
        }
    }
    RowTexts texts;
    texts[ColName - 1] = Cp1250ToUtf8(name);
    texts[ColFaceValue - 1] = FormatMoney(holding.FaceValue);
    texts[ColInterest - 1] = FormatInterest(holding.Interest);
    texts[ColMonths - 1] = FormatMonths(holding.Months);
    texts[ColStart - 1] = FormatDate(holding.StartDate);
    return texts;
}

}  // namespace valdorinka
