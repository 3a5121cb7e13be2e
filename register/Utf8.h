// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8, the encoding of every text the program holds and of the text files it
// reads: the decoding and encoding of one sequence and the byte-order mark.

#include <cstddef>
#include <string>
#include <string_view>

namespace valdorinka {

// U+FEFF, with which an editor may begin a UTF-8 text file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Takes a leading byte-order mark off `text`; true when there was one.
bool SkipUtf8Bom(std::string_view& text) noexcept;

// One UTF-8 sequence: its code point and its number of bytes.
struct Utf8Sequence {
    char32_t code = 0;
    std::size_t length = 0;  // 1 to 4; 0 when no valid sequence begins there
};

// The bytes of the sequence that `lead` begins as the decoder reads it: 1 for
// ASCII, 2 to 4 for C2..F4, 0 for a continuation byte, C0, C1 or F5..FF.
std::size_t Utf8SequenceLength(unsigned char lead) noexcept;

// The sequence that begins at text[at] (at < text.size()). Invalid (length 0):
// a continuation byte, C0, C1 or F5..FF in lead position, a sequence cut short,
// an overlong form, a surrogate, a code point past U+10FFFF.
Utf8Sequence DecodeUtf8(std::string_view text, std::size_t at) noexcept;

// Appends the UTF-8 sequence of `code`, a code point up to U+10FFFF that is no
// surrogate.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace valdorinka
