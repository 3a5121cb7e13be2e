// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/ErrorReport.h"
#include "register/Register.h"
#include "settings/Settings.h"

namespace valdorinka {
namespace {

enum class Option {
    Sort,
    Date,
    Today,
    Tax,
    PasswordStdin,
    NoBackup,
    Salvage,
    AllowEmpty,
    Plain,
    Output,
    From,
    Months,
};

struct CommandDefinition {
    std::string_view name;
    CliCommand command;
    std::string_view files;  // the file names, as the usage line shows them
    std::size_t fileCount;
};

constexpr std::array<CommandDefinition, 4> kCommands = {{
    {"export", CliCommand::Export, "FÁJL", 1},
    {"import", CliCommand::Import, "CSV FÁJL", 2},
    {"totals", CliCommand::Totals, "FÁJL", 1},
    {"schedule", CliCommand::Schedule, "FÁJL", 1},
}};

struct OptionDefinition {
    std::string_view name;
    Option option;
    std::string_view value;       // the value's placeholder in the usage line; empty: no value
    std::array<bool, 4> allowed;  // export, import, totals, schedule
};

// In the order of the usage lines.
constexpr std::array<OptionDefinition, 12> kOptions = {{
    {"--sort", Option::Sort, "OSZLOP", {true, false, false, false}},
    {"--date", Option::Date, "DÁTUM", {false, false, true, false}},
    {"--today", Option::Today, "DÁTUM", {false, false, true, false}},
    {"--from", Option::From, "ÉÉÉÉ.HH", {false, false, false, true}},
    {"--months", Option::Months, "N", {false, false, false, true}},
    {"--tax", Option::Tax, "N", {true, false, true, true}},
    {"--password-stdin", Option::PasswordStdin, "", {true, true, true, true}},
    {"--no-backup", Option::NoBackup, "", {false, true, false, false}},
    {"--salvage", Option::Salvage, "", {true, false, false, false}},
    {"--allow-empty", Option::AllowEmpty, "", {false, true, false, false}},
    {"--plain", Option::Plain, "", {true, false, false, true}},
    {"--output", Option::Output, "KIMENET", {true, false, false, false}},
}};

constexpr std::size_t CommandIndex(CliCommand command) {
    return static_cast<std::size_t>(command) - static_cast<std::size_t>(CliCommand::Export);
}

// kCommands and the `allowed` columns are both indexed by CommandIndex.
static_assert(std::all_of(kCommands.begin(), kCommands.end(), [](const CommandDefinition& c) {
    return &kCommands[CommandIndex(c.command)] == &c;
}));

std::uint8_t ReadTax(const std::string& value) {
    std::int32_t percent = 0;
    try {
        percent = ReadInteger(value);
    } catch (const ConversionError& error) {
        throw UsageError(ErrorReportText(error));
    }
    if (!IsInterestTaxPercent(percent)) {
        throw UsageError(std::string(kInterestTaxRangeMessage));
    }
    return static_cast<std::uint8_t>(percent);
}

// A month from "2027.03" (or "2027-03").
std::chrono::year_month ReadMonth(const std::string& value) {
    const std::size_t dot = value.find_first_of(".-");
    std::int32_t year = 0;
    std::int32_t month = 0;
    if (dot == std::string::npos || !TryReadInteger(value.substr(0, dot), year) ||
        !TryReadInteger(value.substr(dot + 1), month) || year < 1 || year > 9999 || month < 1 ||
        month > 12 || value.substr(0, dot).size() != 4) {
        throw UsageError("A(z) --from értéke éééé.hh alakú hónap legyen (például 2027.03)!");
    }
    return {std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month))};
}

int ReadMonthCount(const std::string& value) {
    std::int32_t count = 0;
    if (!TryReadInteger(value, count) || count < 1 || count > 600) {
        throw UsageError("A(z) --months értéke csak 1..600 lehet!");
    }
    return count;
}

int ReadSortColumn(const std::string& value) {
    std::int32_t column = 0;
    if (!TryReadInteger(value, column) || column < FirstDataColumn || column > LastDataColumn) {
        throw UsageError("A(z) --sort értéke csak 1..8 lehet (az oszlop sorszáma)!");
    }
    return column;
}

DayNumber ReadDay(const std::string& value, int currentYear) {
    try {
        return ParseDate(value, currentYear);
    } catch (const ConversionError& error) {
        throw UsageError(ErrorReportText(error));
    }
}

}  // namespace

Invocation ParseArguments(const std::vector<std::string>& args, int currentYear) {
    if (args.empty()) {
        throw UsageError("Hiányzik a parancs (export, import, totals vagy help).");
    }
    Invocation invocation;
    const std::string& name = args.front();
    if (name == "help" || name == "--help" || name == "-h") {
        return invocation;
    }
    const auto command = std::find_if(kCommands.begin(), kCommands.end(),
                                      [&](const CommandDefinition& c) { return c.name == name; });
    if (command == kCommands.end()) {
        throw UsageError("Ismeretlen parancs: " + name);
    }
    invocation.command = command->command;

    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            invocation.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            invocation = Invocation{};
            return invocation;
        }
        const std::size_t equals = arg.find('=');
        const std::string optionName = arg.substr(0, equals);
        const auto option =
            std::find_if(kOptions.begin(), kOptions.end(),
                         [&](const OptionDefinition& o) { return o.name == optionName; });
        if (option == kOptions.end()) {
            throw UsageError("Ismeretlen kapcsoló: " + optionName);
        }
        if (!option->allowed[CommandIndex(invocation.command)]) {
            throw UsageError("A(z) " + optionName + " kapcsoló nem használható a(z) " + name +
                             " paranccsal.");
        }
        std::string value;
        if (!option->value.empty()) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                throw UsageError("Hiányzik a(z) " + optionName + " kapcsoló értéke.");
            }
        } else if (equals != std::string::npos) {
            throw UsageError("A(z) " + optionName + " kapcsolónak nincs értéke.");
        }
        switch (option->option) {
            case Option::Sort:
                invocation.sortColumn = ReadSortColumn(value);
                break;
            case Option::Tax:
                invocation.interestTaxPercent = ReadTax(value);
                break;
            case Option::Date:
                // As the maturity cells show it, so that 2025.6.30 finds 2025.06.30.
                invocation.payoutDateFilter = FormatDate(ReadDay(value, currentYear));
                break;
            case Option::Today:
                invocation.today = ReadDay(value, currentYear);
                break;
            case Option::PasswordStdin:
                invocation.passwordFromStdin = true;
                break;
            case Option::NoBackup:
                invocation.noBackup = true;
                break;
            case Option::Salvage:
                invocation.salvage = true;
                break;
            case Option::AllowEmpty:
                invocation.allowEmpty = true;
                break;
            case Option::Plain:
                invocation.plain = true;
                break;
            case Option::From:
                invocation.fromMonth = ReadMonth(value);
                break;
            case Option::Months:
                invocation.months = ReadMonthCount(value);
                break;
            case Option::Output:
                if (value.empty()) {
                    throw UsageError("Hiányzik a(z) " + optionName + " kapcsoló értéke.");
                }
                invocation.output = value;
                break;
        }
    }

    if (invocation.files.size() != command->fileCount) {
        const std::string what = invocation.files.size() < command->fileCount ? "Hiányzó fájlnév. "
                                                                              : "Túl sok fájlnév. ";
        throw UsageError(what + "Használat: " + CommandSynopsis(invocation.command));
    }
    return invocation;
}

std::string CommandSynopsis(CliCommand command) {
    const CommandDefinition& definition = kCommands[CommandIndex(command)];
    std::string line = "valdorinka-cli ";
    line += definition.name;
    line += ' ';
    line += definition.files;
    for (const OptionDefinition& option : kOptions) {
        if (!option.allowed[CommandIndex(command)]) {
            continue;
        }
        line += " [";
        line += option.name;
        if (!option.value.empty()) {
            line += ' ';
            line += option.value;
        }
        line += ']';
    }
    return line;
}

}  // namespace valdorinka
