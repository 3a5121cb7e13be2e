// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli with its standard input taken from the null device, which is
// a character device but no terminal: there is no one to ask for a password.

#include <gtest/gtest.h>

#include <string>

#include "CliTestSupport.h"

namespace valdorinka::clitest {
namespace {

TEST(CliNullInput, IsNoTerminalToAskThePasswordOn) {
    TempFolder folder;
    PlaceCli(folder.path());
    WriteDataFile(folder / "p.dat", {{"Kincstárjegy", "1000", "3,66", "12", "2024.01.01"}},
                  "titok");
#ifdef _WIN32
    const RunResult result =
        RunProgram({"cmd.exe", "/c", "valdorinka-cli.exe export p.dat < NUL"}, folder.path());
#else
    const RunResult result =
        RunProgram({"/bin/sh", "-c", "./valdorinka-cli export p.dat < /dev/null"}, folder.path());
#endif
    EXPECT_EQ(result.err,
              "A fájl jelszóval védett, de a jelszó nem kérhető be, mert a szabványos bemenet "
              "nem terminál: adja meg a --password-stdin kapcsolóval!\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.exitCode, 1);
}

}  // namespace
}  // namespace valdorinka::clitest
