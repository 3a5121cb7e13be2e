#include <iostream>

#include "cli/Cli.h"
#include "cli/PasswordInput.h"
#include "cli/Process.h"
#include "settings/Settings.h"

int main(int argc, char** argv) {
    using namespace valdorinka;
    PrepareStandardStreams();
    // The settings file of the main program `valdorinka` beside this one.
    const auto folder = ExecutablePath(argc > 0 ? argv[0] : nullptr).parent_path();
    PasswordSource::TerminalPrompt prompt;
    if (StdinIsTerminal()) {
        prompt = [] { return AskPasswordOnTerminal(kPasswordPrompt); };
    }
    CliEnvironment environment{
        std::cin, std::cout, std::cerr, SettingsPathFor(folder / "valdorinka"), LocalToday, prompt};
    return RunCli(ProgramArguments(argc, argv), environment);
}
