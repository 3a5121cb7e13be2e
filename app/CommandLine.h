// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of `valdorinka`: `valdorinka [--] [FÁJL]`, --help and
// --version. Qt's own options (-platform, -style ...) are taken off by
// QApplication before the window's arguments are read.

#include <QString>
#include <QStringList>

namespace valdorinka {

struct ProgramCommandLine {
    enum class Action {
        Run,      // the window, with `file` opened where one is named
        Help,     // `text` is the help, for standard output
        Version,  // `text` is the version line, for standard output
        Error,    // `text` says what is wrong, for standard error
    };
    Action action = Action::Run;
    QString file;  // Run: the first file named; empty: none
    QString text;
};

// `arguments` begins with the program's name. A file whose name begins with
// "-" is named after "--". --help and --version win over a wrong option, so
// that they answer whatever else stands on the line.
ProgramCommandLine ParseProgramCommandLine(const QStringList& arguments);

// The hint printed under a command line error.
inline constexpr const char* kProgramUsageHint = "Részletek: valdorinka --help";

}  // namespace valdorinka
