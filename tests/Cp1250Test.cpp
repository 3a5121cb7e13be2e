// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "register/Cp1250.h"

namespace valdorinka {
namespace {

TEST(Cp1250, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = Cp1250ToUtf8(all);
    EXPECT_EQ(CharCount(utf8), 256u);
    EXPECT_EQ(Utf8ToCp1250(utf8), all);
}

TEST(Cp1250, MapsHungarianLettersAndTheNoBreakSpace) {
    EXPECT_EQ(Utf8ToCp1250("őŐűŰáÁ\xC2\xA0€"), "\xF5\xD5\xFB\xDB\xE1\xC1\xA0\x80");
    EXPECT_EQ(Cp1250ToUtf8("\xF5\xD5\xFB\xDB"), "őŐűŰ");
}

TEST(Cp1250, UnrepresentableCharactersBecomeOneQuestionMarkEach) {
    // A CJK character (3 bytes), an emoji (4 bytes), a lone continuation byte
    // and a truncated sequence each take exactly one byte.
    const std::string text =
        "a\xE6\x97\xA5"
        "b\xF0\x9F\x98\x80"
        "c\x80"
        "d\xC3";
    EXPECT_EQ(Utf8ToCp1250(text), "a?b?c?d?");
    EXPECT_EQ(CharCount(text), 8u);
    EXPECT_EQ(ToRepresentable(text), "a?b?c?d?");
    EXPECT_EQ(FirstChars(text, 2), "a\xE6\x97\xA5");
    EXPECT_EQ(ToRepresentable("Ősz"), "Ősz");
}

TEST(Cp1250, SortKeyLowersAccentedCapitals) {
    EXPECT_EQ(Cp1250SortKey("ÁRPÁD"), Cp1250SortKey("árpád"));
    EXPECT_EQ(Cp1250SortKey("ŐŰÖÜŠŁ"), Cp1250SortKey("őűöüšł"));
    EXPECT_EQ(Cp1250SortKey("×"), "\xD7");  // the multiplication sign has no case
    EXPECT_EQ(Cp1250SortKey("ß"), "\xDF");  // nor has ß
    // Code-page order: accented letters after z, ő (F5) before ö (F6).
    EXPECT_LT(Cp1250SortKey("zebra"), Cp1250SortKey("Ábel"));
    EXPECT_LT(Cp1250SortKey("ő"), Cp1250SortKey("ö"));
    EXPECT_LT(Cp1250SortKey("ű"), Cp1250SortKey("ü"));
    EXPECT_LT(Cp1250SortKey("1 a"), Cp1250SortKey("a"));
}

}  // namespace
}  // namespace valdorinka
