#include "cli/Commands.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/RegisterCsv.h"
#include "datafile/DataFile.h"
#include "register/Cp1250.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"
#include "register/Sorting.h"
#include "register/Totals.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoWayToAsk =
    "A fájl jelszóval védett, de a jelszó nem kérhető be, mert a szabványos bemenet nem "
    "terminál: adja meg a --password-stdin kapcsolóval!";
constexpr std::string_view kPasswordCancelled = "A jelszó megadása megszakadt.";
constexpr std::string_view kNewPasswordLength = "A jelszó hossza csak 1..8 karakter lehet!";
constexpr std::string_view kCsvTooLarge = "A CSV fájl túl nagy (legfeljebb 4 MiB lehet)!";
constexpr std::string_view kReadFailed = "A fájl nem olvasható";
constexpr std::string_view kOutputFailed = "A szabványos kimenet nem írható!";

fs::path PathFromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// A message box's text as one line: its line breaks (CR) become spaces.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

// The reason of a refusal: the messages the core showed, or what the prompt
// could not do when it showed none.
void ReportRefusal(const RegisterGrid& grid, const PasswordSource& passwords, std::ostream& err) {
    for (const std::string& message : grid.Messages()) {
        err << OneLine(message) << '\n';
    }
    if (!grid.Messages().empty()) {
        return;
    }
    if (passwords.LastOutcome() == PasswordSource::Outcome::NoWayToAsk) {
        err << kNoWayToAsk << '\n';
    } else if (passwords.LastOutcome() == PasswordSource::Outcome::Cancelled) {
        err << kPasswordCancelled << '\n';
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
                     context.currentYear)) {
        ReportRefusal(grid, context.passwords, context.err);
        return false;
    }
    return true;
}

std::string NoteLine(const std::string& csvFile, const CsvNote& note) {
    return csvFile + ": " + std::to_string(note.line) + ". sor: " + OneLine(note.message);
}

// The protection of the file that an import replaces. An existing protected
// file is replaced only with its own password, which the new file keeps; a file
// that is not a data file is not replaced at all. False when refused.
bool ProtectionForImport(const fs::path& target, FileState& state, CommandContext& context) {
    std::vector<unsigned char> head;
    const std::error_code error = SystemFileSystem().ReadFile(target, kRecordSize, head);
    if (error == std::errc::no_such_file_or_directory) {
        head.clear();
    } else if (error) {
        throw DataFileError(kReadFailed, target, error);
    }
    if (!head.empty()) {
        RegisterGrid grid = GridAskingFrom(context.passwords);
        FileState existing;
        bool refused = true;
        if (head.size() < kRecordSize) {
            // Too short to hold a header: no data file the program could open.
            grid.ShowMessage(std::string(kInvalidFileMessage));
        } else {
            std::copy(head.begin(), head.end(), existing.RecordBuffer.begin());
            refused = CheckFileHeader(existing, grid);
        }
        if (refused) {
            ReportRefusal(grid, context.passwords, context.err);
            return false;
        }
        if (existing.PasswordSet) {
            state.PasswordSet = true;
            state.Password = existing.Password;
            return true;
        }
    }
    if (const std::optional<std::string>& password = context.passwords.FromStdin()) {
        // What the password dialog accepts: 1 to 8 characters.
        const std::size_t length = CharCount(*password);
        if (length == 0 || length > MaxPasswordLength) {
            context.err << kNewPasswordLength << '\n';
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
        context.err << kOutputFailed << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

int RunExport(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid = GridAskingFrom(context.passwords);
    if (!OpenDataFile(invocation.files[0], grid, context)) {
        return kExitFailed;
    }
    if (invocation.sortColumn) {
        Rendez(grid, *invocation.sortColumn, context.interestTaxPercent, context.currentYear);
        if (!grid.Messages().empty()) {
            ReportRefusal(grid, context.passwords, context.err);
            return kExitFailed;
        }
    }
    context.out << RegisterCsv(grid) << std::flush;
    return Finished(context);
}

int RunImport(const Invocation& invocation, CommandContext& context) {
    const std::string& csvFile = invocation.files[0];
    // Absolute, so that every message of the save names a folder, also the
    // folder of a file given without one.
    const fs::path target = fs::absolute(PathFromUtf8(invocation.files[1])).lexically_normal();

    std::vector<unsigned char> bytes;
    if (const std::error_code error =
            SystemFileSystem().ReadFile(PathFromUtf8(csvFile), kMaxCsvBytes + 1, bytes)) {
        throw DataFileError(kReadFailed, PathFromUtf8(csvFile), error);
    }
    if (bytes.size() > kMaxCsvBytes) {
        context.err << csvFile << ": " << kCsvTooLarge << '\n';
        return kExitFailed;
    }
    const std::string csv(bytes.begin(), bytes.end());

    RegisterGrid grid;
    const std::optional<CsvNote> refusal = ReadRegisterCsv(
        csv, grid, context.currentYear,
        [&](const CsvNote& note) { context.err << NoteLine(csvFile, note) << '\n'; });
    if (refusal) {
        context.err << NoteLine(csvFile, *refusal) << '\n';
        return kExitFailed;
    }

    FileState state;
    state.CurrentFileName = target;
    if (!ProtectionForImport(target, state, context)) {
        return kExitFailed;
    }
    if (SaveDataFile(state, grid, context.backupEnabled, context.currentYear)) {
        ReportRefusal(grid, context.passwords, context.err);
        return kExitFailed;
    }
    return kExitOk;
}

int RunTotals(const Invocation& invocation, CommandContext& context) {
    RegisterGrid grid = GridAskingFrom(context.passwords);
    if (!OpenDataFile(invocation.files[0], grid, context)) {
        return kExitFailed;
    }
    if (CheckRowsComplete(grid)) {
        ReportRefusal(grid, context.passwords, context.err);
        return kExitFailed;
    }
    // Both are computed before anything is printed, so that an error leaves
    // no half report.
    const TotalsTexts totals = FormatTotals(ComputeTotals(grid, invocation.payoutDateFilter));
    const std::string todaysYield = ComputeTodaysYield(grid, context.today);
    context.out << "Tételek száma: " << totals.count << '\n'
                << "Összes alaptőke: " << totals.faceValue << '\n'
                << "Ősszes hozam: " << totals.yield << '\n'
                << "Összes kifizetés: " << totals.payout << '\n'
                << todaysYield << '\n'
                << std::flush;
    return Finished(context);
}

}  // namespace valdorinka
