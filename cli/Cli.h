// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// valdorinka-cli as a function: the arguments after the program name and the
// program's surroundings in, the exit status out.

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/PasswordInput.h"
#include "register/Calendar.h"

namespace valdorinka {

struct CliEnvironment {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // The main program's settings file, read for the tax rate and the backup
    // option; a missing file gives the defaults.
    std::filesystem::path settingsPath;
    std::function<DayNumber()> localToday = LocalToday;
    // Empty when standard input is not a terminal.
    PasswordSource::TerminalPrompt terminalPrompt;
    // The time now, in UTC: when a calendar is made.
    std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
};

// Parses the arguments, runs the command and reports every refusal and error
// on `err` in the program's own texts. 0: done; 1: refused or failed; 2: the
// command line is wrong (with a hint to --help).
int RunCli(const std::vector<std::string>& args, CliEnvironment& environment);

// The help text of --help, from which its manual page is made.
std::string CliHelpText();

// The line of --version: "valdorinka-cli 0.1.0", the version of the program,
// its package and its manual page.
std::string CliVersionText();

// The bash completion of the commands and of each command's options, which
// `valdorinka-cli --completion bash` prints for the package to install.
std::string BashCompletionScript();

}  // namespace valdorinka
