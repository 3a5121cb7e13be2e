// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of valdorinka-cli and what they share. Each command is one
// CommandDefinition in a file of its own under cli/commands/, and one row of
// the table that Commands() gives: the parser, the usage lines, the help and
// its manual page all read that table. Each opens or saves data files exactly
// as the window does, reports on the streams it is given and returns the exit
// status (0 done, 1 refused or failed).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/Arguments.h"
#include "cli/PasswordInput.h"
#include "register/Calendar.h"

namespace valdorinka {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    PasswordSource& passwords;
    std::uint8_t interestTaxPercent = 0;
    bool backupEnabled = true;
    int currentYear = 0;  // places two-digit years
    DayNumber today = 0;
    std::chrono::sys_seconds now{};  // the time the command runs at, in UTC
};

struct CommandDefinition {
    std::string_view name;
    std::string_view files;  // the file names, as the usage line shows them
    std::size_t fileCount;
    std::span<const Option> options;  // the options it takes, in the order of its usage line
    std::string_view help;            // its paragraph in the help, broken into lines
    int (*run)(const Invocation& invocation, CommandContext& context);
};

extern const CommandDefinition kExportCommand;
extern const CommandDefinition kImportCommand;
extern const CommandDefinition kTotalsCommand;
extern const CommandDefinition kScheduleCommand;
extern const CommandDefinition kValueCommand;
extern const CommandDefinition kTaxYearCommand;
extern const CommandDefinition kCalendarCommand;

// Every command, in the order of the usage lines and the help.
std::span<const CommandDefinition* const> Commands();

// The command of that name; nullptr when there is none.
const CommandDefinition* FindCommand(std::string_view name);

// The text as a message may show it on a terminal, so that a file name or a
// CSV cell can't move the cursor, clear or recolour the screen: every C0
// control (also tab, CR and LF), DEL and C1 control (U+0080 to U+009F) becomes
// "\x" and two lower-case hex digits of its code point, and so does every byte
// that is not part of valid UTF-8. A backslash stays as it is, so that Windows
// paths read as they are typed. Everything else is kept.
std::string EscapeControls(std::string_view text);

// One line of a message on `err`: the text with EscapeControls, then LF. Every
// message of the companion goes through here.
void ReportLine(std::ostream& err, std::string_view message);

}  // namespace valdorinka
