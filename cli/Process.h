// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The running program as the system gives it: its file, its arguments and its
// standard streams.

#include <filesystem>
#include <string>
#include <vector>

namespace valdorinka {

// The full path of the running program file; `argv0` where the system can't
// tell it.
std::filesystem::path ExecutablePath(const char* argv0);

// The arguments after the program name, as UTF-8 (on Windows taken from the
// wide command line, whatever the console's code page).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// On Windows: the UTF-8 text of std::cout and std::cerr shown as such on a
// console, and standard output as bytes when it is no console, so that the
// CSV's CRLF stays CRLF. Elsewhere nothing.
void PrepareStandardStreams();

}  // namespace valdorinka
