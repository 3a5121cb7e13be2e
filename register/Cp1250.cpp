// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Cp1250.h"

#include <algorithm>
#include <array>

#include "register/Utf8.h"

namespace valdorinka {
namespace {

// Unicode code points of the bytes 0x80 to 0xFF; below 0x80 the code page is ASCII.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The bytes of one character: a malformed sequence counts as one character of
// one byte.
std::size_t BytesOf(Utf8Sequence sequence) noexcept {
    return sequence.length == 0 ? 1 : sequence.length;
}

// The bytes 0x80 to 0xFF by their code points, in code-point order, for the
// search from a code point to its byte (every code point stands there once).
struct CodePointByte {
    char32_t code;
    unsigned char byte;
};
constexpr std::array<CodePointByte, 128> kByteOfCodePoint = [] {
    std::array<CodePointByte, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
    }
    std::sort(table.begin(), table.end(),
              [](const CodePointByte& a, const CodePointByte& b) { return a.code < b.code; });
    return table;
}();
static_assert(std::adjacent_find(kByteOfCodePoint.begin(), kByteOfCodePoint.end(),
                                 [](const CodePointByte& a, const CodePointByte& b) {
                                     return a.code == b.code;
                                 }) == kByteOfCodePoint.end());

// The code-page byte of a UTF-8 sequence, or the replacement byte.
unsigned char ByteFor(Utf8Sequence sequence) noexcept {
    const char32_t cp = sequence.code;
    if (sequence.length == 0) {
        return kReplacementByte;
    }
    if (cp < 0x80) {
        return static_cast<unsigned char>(cp);
    }
    const auto found = std::lower_bound(
        kByteOfCodePoint.begin(), kByteOfCodePoint.end(), cp,
        [](const CodePointByte& entry, char32_t code) { return entry.code < code; });
    if (found == kByteOfCodePoint.end() || found->code != cp) {
        return kReplacementByte;
    }
    return found->byte;
}

void AppendUtf8(std::string& out, char16_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

constexpr std::array<unsigned char, 256> MakeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = static_cast<unsigned char>(b);
    }
    for (int b = 'A'; b <= 'Z'; ++b) {
        table[b] = static_cast<unsigned char>(b + 0x20);
    }
    // Š Ś Ť Ž Ź, then Ł Ą Ş Ľ Ż: capitals whose small letters lie elsewhere.
    constexpr std::array<std::array<unsigned char, 2>, 10> kPairs = {{
        {0x8A, 0x9A},
        {0x8C, 0x9C},
        {0x8D, 0x9D},
        {0x8E, 0x9E},
        {0x8F, 0x9F},
        {0xA3, 0xB3},
        {0xA5, 0xB9},
        {0xAA, 0xBA},
        {0xBC, 0xBE},
        {0xAF, 0xBF},
    }};
    for (const auto& [upper, lower] : kPairs) {
        table[upper] = lower;
    }
    // Ŕ to Ţ, except the multiplication sign 0xD7; 0xDF ß has no capital.
    for (int b = 0xC0; b <= 0xDE; ++b) {
        if (b != 0xD7) {
            table[b] = static_cast<unsigned char>(b + 0x20);
        }
    }
    return table;
}

constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

}  // namespace

std::string Utf8ToCp1250(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const Utf8Sequence sequence = DecodeUtf8(utf8, pos);
        out.push_back(static_cast<char>(ByteFor(sequence)));
        pos += BytesOf(sequence);
    }
    return out;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        AppendUtf8(out, b < 0x80 ? char16_t{b} : kHighHalf[b - 0x80]);
    }
    return out;
}

std::string Cp1250SortKey(std::string_view utf8) {
    std::string key = Utf8ToCp1250(utf8);
    for (char& c : key) {
        c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
    }
    return key;
}

std::size_t CharCount(std::string_view utf8) noexcept {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        pos += BytesOf(DecodeUtf8(utf8, pos));
        ++count;
    }
    return count;
}

std::string_view FirstChars(std::string_view utf8, std::size_t count) noexcept {
    std::size_t pos = 0;
    while (pos < utf8.size() && count > 0) {
        pos += BytesOf(DecodeUtf8(utf8, pos));
        --count;
    }
    return utf8.substr(0, pos);
}

std::string ToRepresentable(std::string_view utf8) {
    return Cp1250ToUtf8(Utf8ToCp1250(utf8));
}

}  // namespace valdorinka
