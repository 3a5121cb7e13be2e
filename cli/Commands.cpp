// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"

#include <array>
#include <filesystem>
#include <string>

#include "datafile/DataFile.h"
#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Cp1250.h"
#include "register/ErrorReport.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"
#include "register/Schedule.h"
#include "register/Sorting.h"
#include "register/Totals.h"
#include "register/Utf8.h"
#include "spreadsheet/Csv.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/RegisterExchange.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoWayToAsk =
    "A fájl jelszóval védett, de a jelszó nem kérhető be, mert a szabványos bemenet nem "
    "terminál: adja meg a --password-stdin kapcsolóval!";
constexpr std::string_view kPasswordCancelled = "A jelszó megadása megszakadt.";
constexpr std::string_view kNewPasswordLength = "A jelszó hossza csak 1..8 karakter lehet!";
constexpr std::string_view kOutputFailed = "A szabványos kimenet nem írható!";

bool IsControl(char32_t code) noexcept {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

void AppendEscape(std::string& text, unsigned value) {
    constexpr std::string_view kHex = "0123456789abcdef";
    text += "\\x";
    text += kHex[value >> 4 & 0xFu];
    text += kHex[value & 0xFu];
}

fs::path PathFromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// The reason of a refusal: the messages the core showed, or what the prompt
// could not do when it showed none.
void ReportRefusal(const RegisterGrid& grid, const PasswordSource& passwords, std::ostream& err) {
    for (const std::string& message : grid.Messages()) {
        ReportLine(err, OneLine(message));
    }
    if (!grid.Messages().empty()) {
        return;
    }
    if (passwords.LastOutcome() == PasswordSource::Outcome::NoWayToAsk) {
        ReportLine(err, kNoWayToAsk);
    } else if (passwords.LastOutcome() == PasswordSource::Outcome::Cancelled) {
        ReportLine(err, kPasswordCancelled);
    }
}

RegisterGrid GridAskingFrom(PasswordSource& passwords) {
    RegisterGrid grid;
    grid.SetPasswordHandler([&passwords] { return passwords.Ask(); });
    return grid;
}

// Opens the data file as the window's Open does; false when refused, the reason
// already reported.
bool OpenDataFile(const std::string& file, RegisterGrid& grid, CommandContext& context) {
    FileState state;
    if (ReadDataFile(PathFromUtf8(file), state, grid, context.interestTaxPercent,
                     context.currentYear) == OpenOutcome::Refused) {
        ReportRefusal(grid, context.passwords, context.err);
        return false;
    }
    return true;
}

// The protection of the file that an import replaces. An existing protected
// file is replaced only with its own password, which the new file keeps; a file
// that is not a data file is not replaced at all. False when refused.
bool ProtectionForImport(const fs::path& target, FileState& state, CommandContext& context) {
    RegisterGrid grid = GridAskingFrom(context.passwords);
    FileProtection existing = ReadProtection(target, grid);
    switch (existing.kind) {
        case FileProtection::Kind::Refused:
            ReportRefusal(grid, context.passwords, context.err);
            return false;
        case FileProtection::Kind::Protected:
            state.PasswordSet = true;
            state.Password = std::move(existing.password);
            return true;
        case FileProtection::Kind::NoHeader:
        case FileProtection::Kind::Unprotected:
            break;
    }
    if (const std::optional<std::string>& password = context.passwords.FromStdin()) {
        // What the password dialog accepts: 1 to 8 characters.
        const std::size_t length = CharCount(*password);
        if (length == 0 || length > MaxPasswordLength) {
            ReportLine(context.err, kNewPasswordLength);
            return false;
        }
        state.PasswordSet = true;
        state.Password = *password;
    }
    return true;
}

// A report that could not be written all the same is a failure.
int Finished(CommandContext& context) {
    if (!context.out) {
        ReportLine(context.err, kOutputFailed);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const Utf8Sequence sequence = DecodeUtf8(text, at);
        if (sequence.length == 0) {
            AppendEscape(shown, static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (IsControl(sequence.code)) {
            AppendEscape(shown, static_cast<unsigned>(sequence.code));
        } else {
            shown.append(text.substr(at, sequence.length));
        }
        at += sequence.length;
    }
    return shown;
}

void ReportLine(std::ostream& err, std::string_view message) {
    err << EscapeControls(message) << '\n';
}

int RunExport(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid = GridAskingFrom(context.passwords);
    std::size_t unreadableBytes = 0;
    if (invocation.salvage) {
        FileState state;
        const SalvagedFile salvaged =
            SalvageDataFile(PathFromUtf8(invocation.files[0]), state, grid,
                            context.interestTaxPercent, context.currentYear);
        if (salvaged.refused) {
            ReportRefusal(grid, context.passwords, context.err);
            return kExitFailed;
        }
        unreadableBytes = salvaged.unreadableBytes;
    } else if (!OpenDataFile(invocation.files[0], grid, context)) {
        return kExitFailed;
    }
    if (invocation.sortColumn) {
        Rendez(grid, *invocation.sortColumn, context.interestTaxPercent, context.currentYear);
        if (!grid.Messages().empty()) {
            ReportRefusal(grid, context.passwords, context.err);
            return kExitFailed;
        }
    }
    int status = kExitOk;
    if (invocation.output.empty()) {
        context.out << RegisterCsv(grid, invocation.plain ? CsvForm::Plain : CsvForm::CellTexts)
                    << std::flush;
        status = Finished(context);
    } else {
        // The workbook for a name ending in ".xlsx", the CSV for any other,
        // replaced like a data file.
        WriteExportFile(PathFromUtf8(invocation.output), grid,
                        ExportFormForName(invocation.output, invocation.plain));
    }
    if (unreadableBytes > 0) {
        // A rescue is never a success: a script must notice the lost end.
        ReportLine(context.err,
                   "A fájl végén " + std::to_string(unreadableBytes) + " bájt nem olvasható.");
        return kExitFailed;
    }
    return status;
}

int RunImport(const Invocation& invocation, CommandContext& context) {
    const std::string& csvFile = invocation.files[0];
    // Absolute, so that every message of the save names a folder, also the
    // folder of a file given without one.
    const fs::path target = fs::absolute(PathFromUtf8(invocation.files[1])).lexically_normal();

    RegisterGrid grid;
    const CsvImport read = ReadCsvFile(PathFromUtf8(csvFile), csvFile, grid, context.currentYear);
    for (const std::string& note : read.notes) {
        ReportLine(context.err, note);
    }
    if (read.refusal) {
        ReportLine(context.err, *read.refusal);
        return kExitFailed;
    }
    // An empty CSV is most often a failed export: replacing a register with
    // nothing, and at the next import its backup too, takes an explicit ask.
    if (!invocation.allowEmpty && !read.holdsAHolding) {
        ReportLine(context.err, csvFile + ": " + std::string(kNoHolding));
        return kExitFailed;
    }

    FileState state;
    state.CurrentFileName = target;
    if (!ProtectionForImport(target, state, context)) {
        return kExitFailed;
    }
    if (SaveDataFile(state, grid, context.backupEnabled, context.currentYear) ==
        SaveOutcome::Refused) {
        ReportRefusal(grid, context.passwords, context.err);
        return kExitFailed;
    }
    return kExitOk;
}

int RunSchedule(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid = GridAskingFrom(context.passwords);
    if (!OpenDataFile(invocation.files[0], grid, context)) {
        return kExitFailed;
    }
    const PayoutSchedule schedule =
        invocation.fromMonth ? ComputeSchedule(grid, invocation.fromMonth->year,
                                               invocation.fromMonth->month, invocation.months)
                             : ComputeScheduleFrom(grid, context.today, invocation.months);

    const bool plain = invocation.plain;
    const char separator = plain ? ',' : kCsvSeparator;
    const auto amount = [plain](std::int64_t forints) {
        return plain ? std::to_string(forints) : FormatMoney(forints);
    };
    const auto line = [&](std::string month, const ScheduleLine& values) {
        const std::array<std::string, 5> fields = {
            std::move(month), std::to_string(values.holdings), amount(values.faceValue),
            amount(values.yield), amount(values.payout)};
        return CsvRecordLine(fields, separator);
    };
    const std::vector<std::string> titles(kScheduleTitles.begin(), kScheduleTitles.end());
    std::string csv = CsvRecordLine(titles, separator);
    if (schedule.matured) {
        csv += line(std::string(kMaturedLineName), *schedule.matured);
    }
    for (const ScheduleLine& month : schedule.months) {
        csv += line(ScheduleMonthText(month, plain ? '-' : '.'), month);
    }
    context.out << csv << std::flush;
    return Finished(context);
}

int RunTotals(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid = GridAskingFrom(context.passwords);
    if (!OpenDataFile(invocation.files[0], grid, context)) {
        return kExitFailed;
    }
    if (CheckRowsComplete(grid) == RowsCheck::Refused) {
        ReportRefusal(grid, context.passwords, context.err);
        return kExitFailed;
    }
    // Both are computed before anything is printed, so that an error leaves
    // no half report.
    const TotalsTexts totals = FormatTotals(ComputeTotals(grid, invocation.payoutDateFilter));
    const std::int64_t todaysYield = ComputeTodaysYield(grid, context.today);
    context.out << "Tételek száma: " << totals.count << '\n'
                << "Összes alaptőke: " << totals.faceValue << '\n'
                << "Ősszes hozam: " << totals.yield << '\n'
                << "Összes kifizetés: " << totals.payout << '\n'
                << FormatTodaysYield(todaysYield) << '\n'
                << std::flush;
    return Finished(context);
}

}  // namespace valdorinka
