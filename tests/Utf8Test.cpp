// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "register/Utf8.h"

namespace valdorinka {
namespace {

// Checks the decoder on the edges of what UTF-8 allows, and the removal of a leading byte order
// mark. DecodeUtf8 reports a refusal through its result, with length 0, so a caller has to look at
// the length before using the code.
TEST(DecodeUtf8, DecodesWellFormedSequencesAndRefusesTheRest) {
    const struct {
        const char* what;
        // A std::string and not a literal pointer, so that the NUL case keeps its one byte.
        std::string text;
        std::size_t at;
        // NUL also decodes to 0, and only its length of 1 tells it from a refusal.
        char32_t code;  // 0 where the sequence is refused
        std::size_t length;
    } cases[] = {
        {"NUL", std::string(1, '\0'), 0, 0, 1},
        {"ASCII", "a", 0, U'a', 1},
        {"the sequence at an offset", "ab\xC5\x91", 2, U'ő', 2},
        {"the last two-byte code point", "\xDF\xBF", 0, 0x7FF, 2},
        {"a three-byte code point", "\xE2\x82\xAC", 0, U'€', 3},
        {"the last code point before the surrogates", "\xED\x9F\xBF", 0, 0xD7FF, 3},
        {"a four-byte code point", "\xF0\x9F\x98\x80", 0, 0x1F600, 4},
        {"the last code point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
        {"a continuation byte in lead position", "\x80", 0, 0, 0},
        {"in the middle of a sequence", "\xC5\x91", 1, 0, 0},
        {"C0 (overlong by its lead)", "\xC0\xAF", 0, 0, 0},
        {"C1 (overlong by its lead)", "\xC1\xBF", 0, 0, 0},
        {"overlong three bytes", "\xE0\x9F\xBF", 0, 0, 0},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", 0, 0, 0},
        {"the first surrogate", "\xED\xA0\x80", 0, 0, 0},
        {"the last surrogate", "\xED\xBF\xBF", 0, 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0, 0},
        {"F5 never leads", "\xF5\x80\x80\x80", 0, 0, 0},
        {"FF never leads", "\xFF", 0, 0, 0},
        {"cut short by the end", "\xE2\x82", 0, 0, 0},
        {"cut short by an ASCII byte", "\xE2\x82x", 0, 0, 0},
        {"cut short by a new lead", "\xC3\xC3\xA1", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // For example, C5 91 gives 5 × 64 + 17 = 0x151, the letter ő. E0 9F BF would give 0x7FF,
        // which fits two bytes as DF BF, so the longer form is refused.
        const Utf8Sequence sequence = DecodeUtf8(c.text, c.at);
        EXPECT_EQ(sequence.length, c.length) << c.what;
        EXPECT_EQ(sequence.code, c.code) << c.what;
    }
}

// The function shortens the view it is given and returns whether it did. An incomplete mark has to
// stay whole, since its bytes are then ordinary text.
TEST(SkipUtf8Bom, TakesOffOneLeadingMarkOnly) {
    const struct {
        const char* what;
        std::string_view text;
        bool skipped;
        std::string_view rest;
    } cases[] = {
        {"a mark", "\xEF\xBB\xBFx", true, "x"},
        {"only a mark", "\xEF\xBB\xBF", true, ""},
        {"two marks: the second is text", "\xEF\xBB\xBF\xEF\xBB\xBF", true, "\xEF\xBB\xBF"},
        {"a mark not at the start", "x\xEF\xBB\xBF", false, "x\xEF\xBB\xBF"},
        {"part of a mark", "\xEF\xBBx", false, "\xEF\xBBx"},
        {"empty", "", false, ""},
    };
    for (const auto& c : cases) {
        // A copy of the view, because the call moves its start and the cases are const.
        std::string_view text = c.text;
        EXPECT_EQ(SkipUtf8Bom(text), c.skipped) << c.what;
        EXPECT_EQ(text, c.rest) << c.what;
    }
}

}  // namespace
}  // namespace valdorinka
