// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cli.h"

#include <exception>
#include <istream>
#include <ostream>

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "register/ConversionError.h"
#include "register/ErrorReport.h"
#include "settings/Settings.h"

namespace valdorinka {
namespace {

constexpr std::string_view kUsageHint = "Részletek: valdorinka-cli --help";
constexpr std::string_view kNoPasswordOnStdin = "A szabványos bemeneten nem érkezett jelszó!";

}  // namespace

int RunCli(const std::vector<std::string>& args, CliEnvironment& environment) {
    try {
        // The day is read once, so the year that completes two-digit dates and the default for
        // today agree even if midnight passes meanwhile.
        const DayNumber localToday = environment.localToday();
        const int currentYear = static_cast<int>(ToYmd(localToday).year());

        Invocation invocation;
        // UsageError is a std::exception too, so it needs its own handler inside: the outer one
        // would return kExitFailed and leave out the hint.
        try {
            invocation = ParseArguments(args, currentYear);
        } catch (const UsageError& error) {
            ReportLine(environment.err, error.what());
            ReportLine(environment.err, kUsageHint);
            return kExitUsage;
        }
        // This and --version leave the command null as well, so both have to be tested before the
        // null command that means help. All three return before settings or a password are read.
        if (invocation.completion) {
            environment.out << BashCompletionScript() << std::flush;
            return kExitOk;
        }
        if (invocation.version) {
            environment.out << CliVersionText() << std::flush;
            return kExitOk;
        }
        if (invocation.command == nullptr) {
            environment.out << CliHelpText() << std::flush;
            return kExitOk;
        }

        std::string settingsMessage;
        const Settings settings = ReadSettings(environment.settingsPath, &settingsMessage);
        // A settings problem is reported but doesn't stop the command.
        if (!settingsMessage.empty()) {
            ReportLine(environment.err, settingsMessage);
        }
        std::optional<std::string> stdinPassword;
        if (invocation.passwordFromStdin) {
            stdinPassword = ReadPasswordLine(environment.in);
            if (!stdinPassword) {
                ReportLine(environment.err, kNoPasswordOnStdin);
                return kExitFailed;
            }
        }
        // The context below holds a reference to this object, which therefore has to live until
        // run returns.
        PasswordSource passwords(std::move(stdinPassword), environment.terminalPrompt);
        CommandContext context{environment.out, environment.err, passwords};
        // A given --tax 0 wins over the settings, because the optional tells 0 from absent.
        context.interestTaxPercent =
            invocation.interestTaxPercent.value_or(settings.InterestTaxPercent);
        // The option can only switch the backup off, never on against the settings.
        context.backupEnabled = settings.BackupEnabled && !invocation.noBackup;
        context.currentYear = currentYear;
        context.today = invocation.today.value_or(localToday);
        context.now = std::chrono::floor<std::chrono::seconds>(environment.now());

        return invocation.command->run(invocation, context);
    } catch (const std::exception& error) {
        // ConversionError, DataFileError and whatever else ends a command.
        ReportLine(environment.err, ErrorReportText(error));
        return kExitFailed;
    }
}

}  // namespace valdorinka
