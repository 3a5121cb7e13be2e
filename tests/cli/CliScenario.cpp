// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliScenario.h"

namespace valdorinka::clitest {

// Runs one Scenario from start to finish in a fresh temporary folder: the files are laid down
// first, then each step runs the program and has its output, errors and exit status compared, and
// last the folder itself is checked. The order of the preparation matters, because a copy can take
// a fixture or one of the scenario's files, appended bytes go onto the copied result, and the
// pandas script finds all of these in its working folder. The contents needed for the last
// comparison are read before the first step can change them.
TEST_P(CliOutput, GivesTheWholeOutput) {
    const Scenario& scenario = GetParam();
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    WriteDataFile(folder / "plain.dat", kPlain);
    // Holds just the third holding, Kincstárjegy, which is what kProtectedCsv expects after the
    // titles.
    WriteDataFile(folder / "protected.dat", {kPlain[2]}, kPassword);
    WriteDataFile(folder / "formulas.dat", kFormulas);
    for (const auto& [name, content] : scenario.files) {
        WriteText(folder / name, content);
    }
    for (const auto& [copy, original] : scenario.copies) {
        fs::copy_file(folder / original, folder / copy, fs::copy_options::overwrite_existing);
    }
    for (const auto& [name, bytes] : scenario.appended) {
        WriteText(folder / name, ReadText(folder / name) + bytes);
    }
    if (!scenario.pandas.empty()) {
#ifdef _WIN32
        GTEST_SKIP() << "pandas runs on the build machine; a test under Wine can't run it";
#endif
        const std::string python = "/usr/bin/python3";
        if (RunProgram({python, "-c", "import pandas"}, folder.path()).exitCode != 0) {
            GTEST_SKIP() << "pandas is missing (Debian: python3-pandas)";
        }
        const RunResult made = RunProgram({python, "-c", scenario.pandas}, folder.path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    if (!scenario.settings.empty()) {
        WriteText(folder / "valdorinka.ini", scenario.settings);
    }
    std::map<std::string, std::string> before;
    for (const auto& [after, was] : scenario.sameAsBefore) {
        // Keyed by the starting name, so several files at the end may be compared with the same
        // original.
        before[was] = ReadText(folder / was);
    }

    for (std::size_t i = 0; i < scenario.steps.size(); ++i) {
        const Step& step = scenario.steps[i];
        std::vector<std::string> argv = {cli.string()};
        argv.insert(argv.end(), step.args.begin(), step.args.end());
        const RunResult result = RunProgram(argv, folder.path(), step.input);
        SCOPED_TRACE("step " + std::to_string(i + 1));
        EXPECT_EQ(result.err, step.err);
        EXPECT_EQ(result.out, step.out);
        EXPECT_EQ(result.exitCode, step.exitCode);
        if (!step.saveOutAs.empty()) {
            WriteText(folder / step.saveOutAs, result.out);
        }
    }
    for (const std::string& name : scenario.absent) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const auto& [after, was] : scenario.sameAsBefore) {
        ASSERT_TRUE(fs::exists(folder / after)) << after;
        EXPECT_EQ(ReadText(folder / after), before[was])
            << after << " is not what " << was << " was";
    }
}

}  // namespace valdorinka::clitest
