// SPDX-License-Identifier: GPL-3.0-or-later
// The escaping of the companion's messages in-process: the edges of what a
// terminal would act on, and of what is no UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "RegisterFixtures.h"
#include "cli/Commands.h"

namespace valdorinka {
namespace {

TEST(EscapeControls, WritesOutWhatATerminalWouldActOn) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"letters, a no-break space and a four-byte character",
         "Ősz 2" NB "000 Ft \xF0\x9F\x92\xB0", "Ősz 2" NB "000 Ft \xF0\x9F\x92\xB0"},
        {"a Windows path", "C:\\Adatok\\reg.dat", "C:\\Adatok\\reg.dat"},
        {"NUL, tab, CR and LF", std::string("a\0b\tc\rd\ne", 9), "a\\x00b\\x09c\\x0dd\\x0ae"},
        {"ESC, DEL", "\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        {"the first and the last C1 control", "\xC2\x80-\xC2\x9F", "\\x80-\\x9f"},
        {"an overlong ESC", "\xC0\x9B[2J", "\\xc0\\x9b[2J"},
        {"a sequence cut short at the end", "Ő\xC5", "Ő\\xc5"},
        {"a sequence cut short by an ASCII byte", "\xE2\x82x", "\\xe2\\x82x"},
        {"a lone continuation byte", "\x80\xBF", "\\x80\\xbf"},
        {"an encoded surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"bytes that never begin a sequence", "\xF5\xFF", "\\xf5\\xff"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EscapeControls(c.text), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace valdorinka
