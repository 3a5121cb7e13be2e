// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of valdorinka-cli: a command, its file names and options,
// and the one table of the options that the parser, the usage lines and the
// help read.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace valdorinka {

struct CommandDefinition;

enum class Option {
    Sort,
    Tax,
    Date,
    Today,
    By,
    Guarantee,
    EuroRate,
    PasswordStdin,
    NoBackup,
    Salvage,
    ArchiveOnly,
    AllowEmpty,
    Force,
    From,
    Months,
    Year,
    AlarmDays,
    Plain,
    Output,
};

struct OptionDefinition {
    std::string_view name;
    Option option;
    std::string_view value;  // the value's placeholder in the usage line; empty: no value
    std::string_view help;   // its paragraph in the help, broken into lines
};

// Every option, in the order of the help's list of options.
std::span<const OptionDefinition> Options();

struct Invocation {
    const CommandDefinition* command = nullptr;      // nullptr: the help or the version
    bool version = false;                            // --version: the version line, no command
    bool completion = false;                         // --completion bash: the completion
    std::vector<std::string> files;                  // import: CSV, FILE; the others: FILE
    std::optional<int> sortColumn;                   // 1 to 8
    std::optional<std::uint8_t> interestTaxPercent;  // 0 to 50
    std::string payoutDateFilter;                    // yyyy.mm.dd, empty for all holdings
    std::optional<std::int32_t> day;                 // value: the day, as --date gives it
    std::optional<std::int32_t> today;               // a day number
    int detailColumn = 0;       // totals: ColBank, ColOwner or ColKind to group by; 0: none
    bool guarantee = false;     // totals: the deposits per bank and owner
    std::int32_t euroRate = 0;  // totals: hundredths of a forint per euro; 0: none given
    bool passwordFromStdin = false;
    bool noBackup = false;
    bool salvage = false;     // export: the complete records of a damaged file
    bool archive = false;     // export: the archive of matured holdings, not the grid
    bool allowEmpty = false;  // import: a CSV without any holding writes an empty register
    bool force = false;       // import: also into a file that a window holds
    bool plain =
        false;  // export, schedule, totals' lists: the CSV for scripts (bare numbers, ISO dates)
    // export: the file to write (".xlsx": a workbook); calendar: the .ics file; empty: stdout
    std::string output;
    std::optional<std::chrono::year_month> fromMonth;  // schedule: the first month
    int months = 12;                                   // schedule: how many months
    std::optional<int> year;                           // taxyear: the one year to show
    std::optional<int> alarmDays;  // calendar: the alarm's days before the maturity; 0: none
};

// A command line that can't be run as it is; the message says why.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// The arguments after the program name. "help", "--help", "-h" and
// "--version" stand alone in the place of a command, and so does the
// "--completion bash" that the package's build asks for (not in the help).
// Options may stand anywhere after the command, as "--name value" or
// "--name=value"; after "--" every argument is a file name. `currentYear`
// places two-digit years of the dates. Throws UsageError.
Invocation ParseArguments(const std::vector<std::string>& args, int currentYear);

// The command's usage line: its file names and every option it takes, as the
// usage messages and the help show it ("valdorinka-cli export FÁJL [--sort
// OSZLOP] ...").
std::string CommandSynopsis(const CommandDefinition& command);

}  // namespace valdorinka
