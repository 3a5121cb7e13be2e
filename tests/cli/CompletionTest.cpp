// SPDX-License-Identifier: GPL-3.0-or-later
// valdorinka-cli's bash completion, as `valdorinka-cli --completion bash`
// prints it, run by bash on the words of a command line: the commands, each
// command's own options, nothing after an option that wants a value of the
// user's own, and file names elsewhere and after "--".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliScenario.h"

namespace valdorinka::clitest {
namespace {

// The completions of the last word, one a line, sorted.
std::string Complete(const fs::path& folder, const fs::path& script,
                     const std::vector<std::string>& words) {
    std::vector<std::string> argv = {
        "bash", "-c",
        "source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _valdorinka_cli; "
        "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort",
        "bash", script.string()};
    argv.insert(argv.end(), words.begin(), words.end());
    const RunResult result = RunProgram(argv, folder);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitCode, 0);
    return result.out;
}

TEST(CliCompletion, CompletesCommandsOptionsAndFiles) {
    if (!OnPath("bash")) {
        GTEST_SKIP() << "bash is not installed";
    }
    TempFolder folder;
    const fs::path cli = PlaceCli(folder.path());
    const RunResult made = RunProgram({cli.string(), "--completion", "bash"}, folder.path());
    ASSERT_EQ(made.exitCode, 0) << made.err;
    WriteText(folder / "completion.bash", made.out);
    WriteText(folder / "portfolio.dat", "");
    WriteText(folder / "-dashed.dat", "");

    const struct {
        std::vector<std::string> words;  // the last one is the word under the cursor
        std::string completions;
    } cases[] = {
        {{"valdorinka-cli", ""},
         "--help\n--version\n-h\ncalendar\nexport\nhelp\nimport\nschedule\ntaxyear\ntotals\n"
         "value\n"},
        {{"valdorinka-cli", "t"}, "taxyear\ntotals\n"},
        {{"valdorinka-cli", "import", "--"},
         "--\n--allow-empty\n--force\n--help\n--no-backup\n--password-stdin\n"},
        {{"valdorinka-cli", "totals", "portfolio.dat", "--g"}, "--guarantee\n"},
        {{"valdorinka-cli", "value", "--s"}, "\n"},  // --sort is export's alone
        {{"valdorinka-cli", "export", "--sort", ""}, "\n"},
        {{"valdorinka-cli", "export", "p"}, "portfolio.dat\n"},
        {{"valdorinka-cli", "calendar", "--output", "p"}, "portfolio.dat\n"},
        {{"valdorinka-cli", "export", "--", "-d"}, "-dashed.dat\n"},
        {{"valdorinka-cli", "frobnicate", ""}, "\n"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& word : c.words) {
            line += "[" + word + "]";
        }
        SCOPED_TRACE(line);
        EXPECT_EQ(Complete(folder.path(), folder / "completion.bash", c.words), c.completions);
    }
}

}  // namespace
}  // namespace valdorinka::clitest
