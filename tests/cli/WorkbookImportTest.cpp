// SPDX-License-Identifier: GPL-3.0-or-later
// The companion imports workbooks: its own .xlsx export comes back cell for
// cell, whatever the file is named; an old binary workbook is refused with
// what to do.

#include <gtest/gtest.h>

#include "CliTestSupport.h"

namespace valdorinka::clitest {
namespace {

TEST(WorkbookImport, TheCompanionsOwnWorkbookComesBack) {
#if defined(VALDORINKA_HAVE_XLSX) && defined(VALDORINKA_HAVE_WORKBOOK_READER)
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "be.dat",
                  {{"Állampapír", "1" NB "000" NB "000", "5,25", "12", "2026.01.15"},
                   {"Betét", "250" NB "000", "3,10", "6", "2025.03.01"}});
    const RunResult exported =
        RunProgram({cli.string(), "export", "be.dat", "--output", "lista.xlsx"}, folder.path());
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    const RunResult before = RunProgram({cli.string(), "export", "be.dat"}, folder.path());

    // Named .xlsx, and under another name: the bytes tell it is a workbook.
    fs::copy_file(folder / "lista.xlsx", folder / "lista.txt");
    for (const char* source : {"lista.xlsx", "lista.txt"}) {
        const RunResult imported =
            RunProgram({cli.string(), "import", source, "ki.dat", "--no-backup"}, folder.path());
        EXPECT_EQ(imported.exitCode, 0) << source << imported.err;
        EXPECT_EQ(imported.err, "") << source;
        const RunResult after = RunProgram({cli.string(), "export", "ki.dat"}, folder.path());
        EXPECT_EQ(after.out, before.out) << source;
    }

    WriteText(folder / "regi.xls",
              std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    const RunResult old =
        RunProgram({cli.string(), "import", "regi.xls", "ki2.dat"}, folder.path());
    EXPECT_EQ(old.exitCode, 1);
    EXPECT_NE(old.err.find("regi.xls: "), std::string::npos) << old.err;
    EXPECT_NE(old.err.find(".xlsx"), std::string::npos) << old.err;
    EXPECT_FALSE(fs::exists(folder / "ki2.dat"));
#else
    GTEST_SKIP() << "this build neither writes nor reads workbooks";
#endif
}

}  // namespace
}  // namespace valdorinka::clitest
