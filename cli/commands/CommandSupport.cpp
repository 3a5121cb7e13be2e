// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands/CommandSupport.h"

#include <string_view>

#include "datafile/DataFile.h"
#include "datafile/RegisterFile.h"
#include "register/CellFormat.h"
#include "register/ErrorReport.h"
#include "register/Recalculation.h"
#include "spreadsheet/Csv.h"

namespace valdorinka {
namespace {

// Holds the steps that commands share: opening a register, checking that its rows are complete,
// reporting a refusal and judging the output stream. The step that fails reports the reason itself
// and returns Refused, so its caller only has to stop. A refusal without text is explained by the
// last outcome kept in context.passwords, which the prompt sets during the opening.
constexpr std::string_view kNoWayToAsk =
    "A fájl jelszóval védett, de a jelszó nem kérhető be, mert a szabványos bemenet nem "
    "terminál: adja meg a --password-stdin kapcsolóval!";
constexpr std::string_view kPasswordCancelled = "A jelszó megadása megszakadt.";
constexpr std::string_view kOutputFailed = "A szabványos kimenet nem írható!";

}  // namespace

std::filesystem::path PathFromUtf8(const std::string& text) {
    // Through char8_t the bytes are taken as UTF-8 on every system; a path made from a plain
    // std::string would be read in the system's narrow encoding on Windows.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

void ReportRefusal(std::string_view refusal, const CommandContext& context) {
    if (!refusal.empty()) {
        ReportLine(context.err, OneLine(std::string(refusal)));
        return;
    }
    if (context.passwords.LastOutcome() == PasswordSource::Outcome::NoWayToAsk) {
        ReportLine(context.err, kNoWayToAsk);
    } else if (context.passwords.LastOutcome() == PasswordSource::Outcome::Cancelled) {
        ReportLine(context.err, kPasswordCancelled);
    }
}

PasswordPrompt AskingFrom(PasswordSource& passwords) {
    // Captured by reference, so `passwords` must outlive the prompt, and the outcome lands in the
    // object that ReportRefusal looks at later.
    return [&passwords] { return passwords.Ask(); };
}

StepOutcome OpenDataFile(const std::string& file, RegisterGrid& grid, CommandContext& context,
                         FileState& state) {
    // Either form: a data file, or a register file of our own by its magic.
    const Outcome<OpenOutcome> read =
        OpenRegister(PathFromUtf8(file), state, grid, AskingFrom(context.passwords),
                     context.interestTaxPercent, context.currentYear);
    if (read == OpenOutcome::Refused) {
        ReportRefusal(read.refusal, context);
        return StepOutcome::Refused;
    }
    return StepOutcome::Done;
}

StepOutcome OpenDataFile(const std::string& file, RegisterGrid& grid, CommandContext& context) {
    // For callers that need only the grid: the file's state is dropped on return.
    FileState state;
    return OpenDataFile(file, grid, context, state);
}

char ReportSeparator(bool plain) noexcept {
    return plain ? ',' : kCsvSeparator;
}

std::string ReportAmount(std::int64_t forints, bool plain) {
    // 1000000 becomes "1000000" when plain, with no grouping that could clash with the ","
    // separator.
    return plain ? std::to_string(forints) : FormatMoney(forints);
}

StepOutcome OpenCompleteDataFile(const std::string& file, RegisterGrid& grid,
                                 CommandContext& context) {
    FileState state;
    return OpenCompleteDataFile(file, grid, context, state);
}

StepOutcome OpenCompleteDataFile(const std::string& file, RegisterGrid& grid,
                                 CommandContext& context, FileState& state) {
    if (OpenDataFile(file, grid, context, state) == StepOutcome::Refused) {
        // Already reported by OpenDataFile; a report here would print the reason twice.
        return StepOutcome::Refused;
    }
    if (const Outcome<RowsCheck> check = CheckRowsComplete(grid); check == RowsCheck::Refused) {
        ReportRefusal(check.refusal, context);
        return StepOutcome::Refused;
    }
    return StepOutcome::Done;
}

int Finished(CommandContext& context) {
    // A stream keeps its failed state, so one test covers all earlier writes. Buffered text can
    // still fail later, which is why a command flushes `out` before calling this, as RunCalendar
    // does.
    if (!context.out) {
        ReportLine(context.err, kOutputFailed);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace valdorinka
