#include "cli/Arguments.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Register.h"

namespace valdorinka {
namespace {

enum class Option { Sort, Tax, Date, Today, PasswordStdin, NoBackup };

struct CommandDefinition {
    std::string_view name;
    CliCommand command;
    std::size_t fileCount;
    std::string_view synopsis;
};

constexpr std::array<CommandDefinition, 3> kCommands = {{
    {"export", CliCommand::Export, 1, "valdorinka-cli export FÁJL"},
    {"import", CliCommand::Import, 2, "valdorinka-cli import CSV FÁJL"},
    {"totals", CliCommand::Totals, 1, "valdorinka-cli totals FÁJL"},
}};

struct OptionDefinition {
    std::string_view name;
    Option option;
    bool takesValue;
    std::array<bool, 3> allowed;  // export, import, totals
};

constexpr std::array<OptionDefinition, 6> kOptions = {{
    {"--sort", Option::Sort, true, {true, false, false}},
    {"--tax", Option::Tax, true, {true, false, true}},
    {"--date", Option::Date, true, {false, false, true}},
    {"--today", Option::Today, true, {false, false, true}},
    {"--password-stdin", Option::PasswordStdin, false, {true, true, true}},
    {"--no-backup", Option::NoBackup, false, {false, true, false}},
}};

std::size_t CommandIndex(CliCommand command) {
    return static_cast<std::size_t>(command) - static_cast<std::size_t>(CliCommand::Export);
}

// The window reports a text that is not an integer or a date with the reading's
// own message and a closing ".".
std::string WithDot(const ConversionError& error) {
    return std::string(error.what()) + ".";
}

std::uint8_t ReadTax(const std::string& value) {
    std::int32_t percent = 0;
    try {
        percent = ReadInteger(value);
    } catch (const ConversionError& error) {
        throw UsageError(WithDot(error));
    }
    if (percent < 0 || percent > 50) {
        throw UsageError("Helyes érték csak a 0..50 tartományban!");
    }
    return static_cast<std::uint8_t>(percent);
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
        throw UsageError(WithDot(error));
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
        if (option->takesValue) {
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
        }
    }

    if (invocation.files.size() != command->fileCount) {
        const std::string what = invocation.files.size() < command->fileCount ? "Hiányzó fájlnév. "
                                                                              : "Túl sok fájlnév. ";
        throw UsageError(what + "Használat: " + std::string(command->synopsis) + " [kapcsolók]");
    }
    return invocation;
}

}  // namespace valdorinka
