// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <iostream>

#include "cli/Cli.h"
#include "cli/PasswordInput.h"
#include "cli/Process.h"
#include "settings/SettingsLocation.h"

int main(int argc, char** argv) {
    using namespace valdorinka;
#ifndef _WIN32
    // The system's error messages (std::error_code's text) in the user's
    // language and character set. The numbers' formats are the program's
    // own, so LC_NUMERIC stays "C": the workbook library prints with printf.
    // (Windows gives its messages in its own language without this.)
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
#endif
    PrepareStandardStreams();
    // The settings file that the main program `valdorinka` beside this one
    // uses, so that the companion reads the tax where the window keeps it.
    const auto folder = ExecutablePath(argc > 0 ? argv[0] : nullptr).parent_path();
    PasswordSource::TerminalPrompt prompt;
    if (StdinIsTerminal()) {
        prompt = [] { return AskPasswordOnTerminal(kPasswordPrompt); };
    }
    CliEnvironment environment{std::cin,   std::cout,
                               std::cerr,  SettingsPathForProgram(folder / "valdorinka"),
                               LocalToday, prompt};
    return RunCli(ProgramArguments(argc, argv), environment);
}
