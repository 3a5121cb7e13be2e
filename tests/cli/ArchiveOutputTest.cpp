// SPDX-License-Identifier: GPL-3.0-or-later
// The companion and the archive of a register file of our own: export
// --archive prints the archived holdings instead of the grid's, taxyear
// counts them with the grid's, and --archive goes with neither a data file's
// salvage nor anything but export.

#include <gtest/gtest.h>

#include "CliTestSupport.h"
#include "FormFixtures.h"
#include "datafile/RegisterFile.h"
#include "register/Recalculation.h"

namespace valdorinka::clitest {
namespace {

// "lejart.vny": Alfa in the grid, Béta and Gamma (which paid out in 2024
// and 2025) in its archive, all at 10 % tax.
void WriteArchivedRegister(const fs::path& folder) {
    RegisterGrid grid;
    testing::PutHoldings(grid, {{"Béta", "100" NB "000", "5,00", "12", "2023.06.01"},
                                {"Gamma", "200" NB "000", "3,00", "6", "2025.01.01"},
                                {"Alfa", "50" NB "000", "4,00", "12", "2026.01.01"}});
    Recalculate(grid, 10, 2026);
    FileState state;
    state.Archived.holdings = {grid.Cells().Row(0), grid.Cells().Row(1)};
    RegisterGrid kept;
    kept.Cells().SetRow(0, grid.Cells().Row(2));
    state.CurrentFileName = folder / "lejart.vny";
    ASSERT_EQ(SaveRegister(state, kept, false, 2026), SaveOutcome::Saved);
}

TEST(ArchiveOutput, ExportAndTaxYearReadTheArchive) {
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteArchivedRegister(folder.path());

    const RunResult archived =
        RunProgram({cli.string(), "export", "lejart.vny", "--archive", "--plain", "--tax", "10"},
                   folder.path());
    EXPECT_EQ(archived.err, "");
    EXPECT_EQ(archived.exitCode, 0);
    EXPECT_NE(archived.out.find("Béta,100000,5.00,12,2023-06-01,2024-06-01,4500,104500"),
              std::string::npos)
        << archived.out;
    EXPECT_NE(archived.out.find("Gamma,"), std::string::npos);
    EXPECT_EQ(archived.out.find("Alfa"), std::string::npos);

    const RunResult grid =
        RunProgram({cli.string(), "export", "lejart.vny", "--plain"}, folder.path());
    EXPECT_NE(grid.out.find("Alfa,"), std::string::npos);
    EXPECT_EQ(grid.out.find("Béta"), std::string::npos);

    const RunResult years = RunProgram(
        {cli.string(), "taxyear", "lejart.vny", "--tax", "10", "--plain"}, folder.path());
    EXPECT_EQ(years.err, "");
    EXPECT_EQ(years.out,
              "Év,Tételek,Bruttó kamat,Kamatadó,Nettó hozam\r\n"
              "2024,1,5000,500,4500\r\n"
              "2024 (10.00 %),1,5000,500,4500\r\n"
              "2025,1,3000,300,2700\r\n"
              "2025 (10.00 %),1,3000,300,2700\r\n"
              "2027,1,2000,200,1800\r\n"
              "2027 (10.00 %),1,2000,200,1800\r\n");
}

TEST(ArchiveOutput, TheOptionGoesWithExportAlone) {
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteArchivedRegister(folder.path());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"export", "lejart.vny", "--archive", "--salvage"},
          std::vector<std::string>{"taxyear", "lejart.vny", "--archive"}}) {
        std::vector<std::string> argv = {cli.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        const RunResult result = RunProgram(argv, folder.path());
        EXPECT_EQ(result.exitCode, 2) << args[0];
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("--archive"), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace valdorinka::clitest
