// SPDX-License-Identifier: GPL-3.0-or-later
// import: the CSV checked into a register, then saved in the form that the
// target's extension names (".vny": the register file of our own, else the
// data file). Nothing is written when the CSV or the existing file is
// refused, nor for a CSV without any holding unless --allow-empty asks for an
// empty register.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/Commands.h"
#include "cli/commands/CommandSupport.h"
#include "datafile/DataFile.h"
#include "datafile/LockFile.h"
#include "datafile/RegisterFile.h"
#include "register/Cp1250.h"
#include "register/RegisterGrid.h"
#include "spreadsheet/RegisterCsv.h"
#include "spreadsheet/RegisterExchange.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr std::array kOptions = {Option::PasswordStdin, Option::NoBackup, Option::AllowEmpty,
                                 Option::Force};

constexpr std::string_view kForceToReplace = "Felülírni csak a --force kapcsolóval lehet.";
constexpr std::string_view kNewPasswordLength = "A jelszó hossza csak 1..8 karakter lehet!";
constexpr std::string_view kEmptyPassword = "A jelszó nem lehet üres!";

// A register file of our own that an import replaces keeps its password: it is
// opened with it first (which also derives the key that the save seals under).
[[nodiscard]] StepOutcome ProtectionOfRegisterFile(const fs::path& target, FileState& state,
                                                   CommandContext& context) {
    std::vector<unsigned char> head;
    if (SystemFileSystem().ReadFile(target, kOpenHeaderSize, head) ||
        !IsProtectedRegisterFile(head)) {
        if (const std::optional<std::string>& password = context.passwords.FromStdin()) {
            // Of any length, but not empty.
            if (password->empty()) {
                ReportLine(context.err, kEmptyPassword);
                return StepOutcome::Refused;
            }
            state.PasswordSet = true;
            state.Password = *password;
        }
        return StepOutcome::Done;
    }
    RegisterGrid existing;
    FileState opened;
    const Outcome<OpenOutcome> read =
        ReadRegisterFile(target, opened, existing, AskingFrom(context.passwords),
                         context.interestTaxPercent, context.currentYear);
    if (read == OpenOutcome::Refused) {
        ReportRefusal(read.refusal, context);
        return StepOutcome::Refused;
    }
    state.PasswordSet = true;
    state.Password = opened.Password;
#if defined(VALDORINKA_HAVE_SODIUM)
    state.Key = opened.Key;
#endif
    state.KeptRegisterFields = opened.KeptRegisterFields;
    state.GuaranteeRate = opened.GuaranteeRate;
    return StepOutcome::Done;
}

// The protection of the file that an import replaces. An existing protected
// file is replaced only with its own password, which the new file keeps; a file
// that is not a data file is not replaced at all.
[[nodiscard]] StepOutcome ProtectionForImport(const fs::path& target, FileState& state,
                                              CommandContext& context) {
    FileProtection existing = ReadProtection(target, AskingFrom(context.passwords));
    switch (existing.outcome.kind) {
        case FileProtection::Kind::Refused:
            ReportRefusal(existing.outcome.refusal, context);
            return StepOutcome::Refused;
        case FileProtection::Kind::Protected:
            state.PasswordSet = true;
            state.Password = std::move(existing.password);
            return StepOutcome::Done;
        case FileProtection::Kind::NoHeader:
        case FileProtection::Kind::Unprotected:
            break;
    }
    if (const std::optional<std::string>& password = context.passwords.FromStdin()) {
        // What the password dialog accepts: 1 to 8 characters.
        const std::size_t length = CharCount(*password);
        if (length == 0 || length > MaxPasswordLength) {
            ReportLine(context.err, kNewPasswordLength);
            return StepOutcome::Refused;
        }
        state.PasswordSet = true;
        state.Password = *password;
    }
    return StepOutcome::Done;
}

int RunImport(const Invocation& invocation, CommandContext& context) {
    const std::string& csvFile = invocation.files[0];
    // Absolute, so that every message of the save names a folder, also the
    // folder of a file given without one.
    const fs::path target = fs::absolute(PathFromUtf8(invocation.files[1])).lexically_normal();
    // A window that holds the file would save its own register over the
    // import at its next save: that takes an explicit ask.
    if (!invocation.force) {
        if (const std::optional<LockHolder> holder = LiveHolder(target, LockClock::now())) {
            ReportLine(context.err, invocation.files[1] + ": " + HeldFileMessage(*holder) + " " +
                                        std::string(kForceToReplace));
            return kExitFailed;
        }
    }

    FileState state;
    state.CurrentFileName = target;
    const bool ours = SaveForm(state) == FileForm::RegisterFile;
    // Names in full Unicode where the target is a register file of our own.
    RegisterGrid grid;
    const CsvImport read =
        ReadImportFile(PathFromUtf8(csvFile), csvFile, grid, context.currentYear,
                       ours ? NameCharacters::Unicode : NameCharacters::CodePage);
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

    if ((ours ? ProtectionOfRegisterFile(target, state, context)
              : ProtectionForImport(target, state, context)) == StepOutcome::Refused) {
        return kExitFailed;
    }
    // A data file can't hold the details: it refuses them, naming them.
    const Outcome<SaveOutcome> saved =
        SaveRegister(state, grid, context.backupEnabled, context.currentYear);
    if (saved == SaveOutcome::Refused) {
        ReportRefusal(saved.refusal, context);
        return kExitFailed;
    }
    // The file is saved, so the command succeeds; the note of a backup copy
    // that could not be made is told all the same.
    if (!saved.refusal.empty()) {
        ReportRefusal(saved.refusal, context);
    }
    return kExitOk;
}

}  // namespace

constinit const CommandDefinition kImportCommand = {
    .name = "import",
    .files = "CSV FÁJL",
    .fileCount = 2,
    .options = kOptions,
    .help = R"(Beolvassa a CSV fájl, vagy .xlsx és .ods munkafüzet esetén a
"Nyilvántartás" nevű (ha nincs ilyen, az első) munkalap öt bevitt
oszlopát (Megnevezés, Névérték, Kamat, Hó, Indul; ha az első sor az
oszlopcímeket tartalmazza, a címük szerint, bármilyen sorrendben, az
ismeretlen oszlopokat megnevezve kihagyja), minden cellát úgy
ellenőriz és alakít át, ahogy a
táblázat cellaszerkesztője, és a nyilvántartást a FÁJL-ba menti:
.vny kiterjesztésnél a saját nyilvántartás-formába (a tételek
részleteivel, jelszóval titkosítva), különben adatfájlba. A tételek
részleteit (Fajta, Bank, Tulajdonos, Adó, Megjegyzés) az oszlopcímük
szerint olvassa és ellenőrzi; az adatfájl nem tárolja őket, így ha a
CSV-ben van ilyen, az adatfájlba mentést megnevezve elutasítja. Az
első elutasított értéknél a sor számával és az okkal megáll, és
semmit sem ír; a csak tájékoztató üzenetek (például egy
30 karakterre rövidített név) a sor számával megjelennek, és a
beolvasás folytatódik. Legfeljebb 999 tétel lehet, és nem maradhat
félig kitöltött sor. A korábbi fájl a beállítás szerint .bak
másolatként megmarad. Meglévő, jelszóval védett fájlt csak a saját
jelszavával lehet felülírni, és az új fájl is azt kapja; ami nem
adatfájl, azt nem írja felül. A Névérték és a Hó mezőben csak egész
szám állhat (amit a cellaszerkesztő szó nélkül 0-ra cserélne, azt
az import elutasítja), és a CSV fájl legfeljebb 4 MiB lehet. Az a
CSV fájl, amelyben egyetlen tétel sincs (üres, vagy csak az
oszlopcímek, üres sorok állnak benne), --allow-empty nélkül
hibával áll meg, és semmit sem ír. Azt a FÁJL-t, amelyet a program
egy ablaka nyitva tart, --force nélkül nem írja felül: megnevezi,
ki és mióta tartja nyitva, és a kilépési kód 1.)",
    .run = RunImport,
};

}  // namespace valdorinka
