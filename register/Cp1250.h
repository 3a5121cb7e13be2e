// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Windows-1250 (Central European) code page. Cell texts are held as UTF-8;
// this module is the one place that maps them to and from the single-byte code
// page that the data file, the name limit and the text sort order are defined in.
//
// A character that Windows-1250 cannot represent (and every byte of a malformed
// UTF-8 sequence) becomes '?' wherever a code-page byte is needed, so it always
// takes exactly one byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace valdorinka {

inline constexpr unsigned char kReplacementByte = '?';

// One code-page byte for each character of the UTF-8 text.
std::string Utf8ToCp1250(std::string_view utf8);

// UTF-8 text for code-page bytes. The five bytes that Windows-1250 leaves
// undefined (0x81, 0x83, 0x88, 0x90, 0x98) map to the C1 controls of the same
// value, so every byte string survives the round trip unchanged.
std::string Cp1250ToUtf8(std::string_view bytes);

// The lower-cased code-page bytes of a UTF-8 text (upper-case letters to
// their lower-case letters, accented ones included: 'Á' -> 0xE1 'á', 'Ő' ->
// 0xF5 'ő'; other bytes as they are): compared as unsigned bytes, these give
// the text order of the sort.
std::string Cp1250SortKey(std::string_view utf8);

// Characters of a UTF-8 text, each of which takes one code-page byte.
std::size_t CharCount(std::string_view utf8) noexcept;

// The first `count` characters of a UTF-8 text.
std::string_view FirstChars(std::string_view utf8, std::size_t count) noexcept;

// The text with every character that the code page cannot represent replaced
// by '?', so that what the grid shows is what the data file will hold.
std::string ToRepresentable(std::string_view utf8);

}  // namespace valdorinka
