// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading and writing the register as a data file: a header record, then one
// holding record per filled row, 41 bytes each, optionally protected by a
// password. A refusal comes back in the outcome with the text to show;
// errors are exceptions: DataFileError for the files, ConversionError for a
// cell text that does not convert.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datafile/DataFileError.h"
#include "datafile/FileState.h"
#include "datafile/Password.h"
#include "datafile/Records.h"
#include "files/FileSystem.h"
#include "files/OutputFile.h"
#include "register/ConversionError.h"
#include "register/Grid.h"
#include "register/Outcome.h"

namespace valdorinka {

inline constexpr std::string_view kInvalidFileMessage = "Érvénytelen fájl!";
inline constexpr std::string_view kWrongPasswordMessage = "Hibás jelszó!";
inline constexpr std::string_view kTooManyHoldingsMessage =
    "A fájl 999-nél több tételt tartalmaz, ezért nem nyitható meg!";
// A register file whose content is not what it was written as: a failed
// checksum or seal, or bytes outside the form. "A fájl sérült: <reason>."
inline constexpr std::string_view kDamagedFileMessage = "A fájl sérült";
// A register file that a later version of its form wrote.
inline constexpr std::string_view kNewerFileMessage =
    "A fájlt a program egy újabb változata írta, ez a változat nem nyithatja meg!";
// A protected register file where the program was built without its
// encryption (the Windows build).
inline constexpr std::string_view kNoEncryptionMessage =
    "A program e változatában nincs titkosítás: jelszóval védett nyilvántartás nem "
    "nyitható meg és nem menthető!";

// The refusal of a save into the data file form of a register that holds
// fields that form can't hold: "<what>: Fajta, Adó. <save as>".
inline constexpr std::string_view kDataFileFieldsMessage =
    "Az adatfájl (.dat) nem tárolja ezeket a mezőket";
inline constexpr std::string_view kLaterVersionFieldsName = "egy újabb változat mezői";
// The name of the archive of matured holdings in that list.
inline constexpr std::string_view kArchiveName = "Archívum";
inline constexpr std::string_view kSaveAsRegisterFileMessage =
    "Mentse „Valdorinka nyilvántartás (*.vny)” formában.";
// The refusal of a save into the data file form under a password longer than
// that form's 8 characters.
inline constexpr std::string_view kDataFilePasswordMessage =
    "Az adatfájl (.dat) jelszava legfeljebb 8 karakter lehet. Mentse „Valdorinka "
    "nyilvántartás (*.vny)” formában, vagy adjon meg rövidebb jelszót.";

// The "<what>" of the note after a save that kept no backup copy.
inline constexpr std::string_view kBackupNotMadeMessage =
    "A mentés megtörtént, de biztonsági másolat nem készült";

// The "<what>" of the note after a save that found the file changed by
// another writer: the copy that keeps that version follows it.
inline constexpr std::string_view kOtherVersionKeptMessage =
    "A fájlt közben más is módosította; az ő változata ide került";

// The name of the copy that keeps another writer's version of `file`, made at
// `when`: the file-name part without its extension (from its last "."), then
// " (másik változat YYYY-MM-DD HH-MM)", then " <n>" for an n above 1, then the
// extension: "reg (másik változat 2027-01-03 15-42).dat".
std::filesystem::path OtherVersionFileName(const std::filesystem::path& file,
                                           const LocalMinute& when, int n = 1);

// The name of the backup copy: the file-name part's extension (from its last
// ".") replaced by ".bak", or ".bak" appended when it has none.
std::filesystem::path BackupFileName(const std::filesystem::path& file);

// True when the file's own extension is ".bak" (on Windows in any letter
// case, as its file names ignore case; elsewhere exactly, as "X.BAK" and
// "X.bak" are two files there): such a file would be its own backup, so it
// keeps none.
bool IsBackupFileName(const std::filesystem::path& file);

// Whether `bytes` begin with a data file's header that names a password.
bool IsProtectedDataFile(std::span<const unsigned char> bytes);

// The rules of an output (an export, a PDF) of the register of `state`: it
// replaces neither the register's data file, under any name, nor any file of
// the program's own (a data file, and so a backup copy, by its magic); of a
// protected register it is written for its owner alone.
OutputRules OutputRulesFor(const FileState& state);

// Fills state.RecordBuffer with the header for saving: the magic, then after
// reseeding the keystream from Password the 20 check bytes (all 0, with no
// draw, when PasswordSet is off), then zeros.
void BuildHeaderRecord(FileState& state);

// Examines the header in state.RecordBuffer.
// - The first ten bytes must be "VALDORINKA" exactly, else "Érvénytelen fájl!".
// - PasswordSet <- any check byte not 0. When on, the password is asked for
//   (askPassword); a cancel refuses without a message. An answer becomes
//   Password, the keystream is reseeded from it and all 20 draws are compared
//   with the check bytes; any difference refuses with "Hibás jelszó!", for the
//   caller to show after the prompt has closed.
// It changes the state it is given: ReadDataFile runs it on a working copy.
enum class HeaderCheck { Accepted, Refused };
Outcome<HeaderCheck> CheckFileHeader(FileState& state, const PasswordPrompt& askPassword);

// What the header of an existing data file says of its protection, for a
// command that replaces the file and must keep its password.
struct FileProtection {
    enum class Kind {
        NoHeader,     // no such file, or a 0-byte one
        Unprotected,  // a valid header without a password
        Protected,    // a valid header whose password was asked for and accepted
        Refused,      // not a data file, or the password was refused
    };
    Outcome<Kind> outcome;  // Refused: with the text to show, if any
    std::string password;   // Protected: the accepted password
};

// Reads the first record of the file at `path` and checks it as an open does
// (CheckFileHeader: the magic, then the password prompt). A non-empty file
// shorter than a record holds no header and is refused with "Érvénytelen
// fájl!". Throws DataFileError when the file can't be read.
[[nodiscard]] FileProtection ReadProtection(const std::filesystem::path& path,
                                            const PasswordPrompt& askPassword,
                                            FileSystem& files = SystemFileSystem());

// Writes the register to state.CurrentFileName. Refused, with nothing
// written and nothing touched, where any row holds a detail (columns 9 to 13)
// or fields of a later version (column 14, or state.KeptRegisterFields), which
// the data file can't hold: "Az adatfájl (.dat) nem tárolja ezeket a mezőket:
// Fajta, Adó. Mentse „Valdorinka nyilvántartás (*.vny)” formában."; and where
// the password is longer than 8 characters (kDataFilePasswordMessage). Refused
// with the completeness check's text when that check refuses.
//
// Every record is made in memory first, so a ConversionError stops the save
// before the disk is touched. The file is then replaced by
// ReplaceFileAtomically: a symbolic link is written through to its target, a
// file that the user may not write (or that is not a regular file) is refused,
// and the new file is written to a temporary file in the same folder, synced
// and renamed over the data file. With backupEnabled (and a data file whose
// extension is not ".bak") the previous file becomes the backup copy
// (BackupFileName, beside the file replaced) once the new one is in place, by
// a hard link, or by a synced copy where links are not possible; the backup is
// best effort and never stops the save: when it was not made, the outcome is
// Saved all the same, with the note to show once the save is over in its text
// ("A mentés megtörtént, de biztonsági másolat nem készült: <backup>:
// <reason>."; nothing without a previous file to keep).
//
// Before that, where state.Known names this file and the file on disk is no
// longer that version (another window, the companion, a sync client or a
// restore by hand wrote it since), its bytes are first kept as a new file
// beside it, OtherVersionFileName at state.LocalNow (the next free n; no file
// is ever replaced), made by CreateFileAtomically with the rights of the file
// (only its owner's where the file is protected: its bytes stay scrambled as
// they are); the outcome's text then tells where ("A fájlt közben más is
// módosította; az ő változata ide került: <copy>.", before a backup's note).
// When that copy can't be made the save stops with a DataFileError, with
// nothing replaced. After the save state.Known is the file written and
// state.Form the data file.
// Whatever fails, the data file is the
// previous or the complete new version, the backup copy a complete earlier
// one, and no temporary file is left; the failure is thrown as DataFileError
// with the step, the path and the system's reason.
enum class SaveOutcome { Saved, Refused };
Outcome<SaveOutcome> SaveDataFile(FileState& state, Grid& grid, bool backupEnabled, int currentYear,
                                  FileSystem& files = SystemFileSystem());

// Thrown by ReadDataFile and SalvageDataFile when the file was read and
// decoded and the open has completed, but the recalculation that follows it
// failed (a maturity past 9999): the register holds the file's holdings, the
// rows before the failing one recomputed, and the state names the file, so the
// user can mend the row and save. The message is the recalculation's own.
class RecalculationAfterOpenError : public ConversionError {
  public:
    using ConversionError::ConversionError;
};

// Reads the data file at `path` into the register, asking for the password
// of a protected file with askPassword; Refused, with the text to show, when
// the header or the size refuses it.
//
// The whole file is read, checked and decoded before the grid is touched.
// Refused: wrong magic, cancelled or wrong password, more than 999 holdings.
// Thrown: DataFileError for an I/O error or a trailing piece shorter than 41
// bytes (its message then names the salvage command), ConversionError for a
// start date field that gives no valid date. On a refusal or one of these
// errors the register and the whole state stay as they were.
//
// Otherwise the open completes: the register is cleared and holds the holdings
// in rows 0, 1, ... with their computed columns; state.CurrentFileName is
// `path`, PasswordSet follows the header and Password is the accepted
// password; state.Form is the data file, with no kept fields and no key. A 0-byte file gives an
// empty register with no header check and the password state kept. When the recalculation fails,
// the open is complete all the same and RecalculationAfterOpenError is thrown after it.
enum class OpenOutcome { Opened, Refused };
Outcome<OpenOutcome> ReadDataFile(const std::filesystem::path& path, FileState& state, Grid& grid,
                                  const PasswordPrompt& askPassword,
                                  std::uint8_t interestTaxPercent, int currentYear,
                                  FileSystem& files = SystemFileSystem());

// Reads the complete records of a data file whose end is damaged, to rescue
// its holdings: like ReadDataFile, but a trailing piece shorter than 41 bytes
// after the header is not an error. The complete records before it are loaded,
// and unreadableBytes says how many bytes at the end were left unread (0 for
// an intact file). The header check, the password and the 999-holding limit
// apply as for ReadDataFile; the outcome is Refused, with the text to show,
// when they refuse. I/O errors are thrown as by ReadDataFile; a non-empty
// file shorter than a header holds nothing to rescue and is still a
// DataFileError. A record that can't be used does not stop the rescue: one
// whose start date field gives no date is left out, one whose computed
// columns can't be computed (a maturity past 9999) keeps its typed cells and
// leaves the computed ones empty; each is listed in `unusable`, and no
// RecalculationAfterOpenError is thrown.
struct UnusableRecord {
    std::size_t record = 0;  // the holding's place in the file, from 1
    std::string reason;      // the conversion error's message
};
struct SalvagedFile {
    Outcome<OpenOutcome> outcome;
    std::size_t unreadableBytes = 0;
    std::vector<UnusableRecord> unusable;  // by record
};
[[nodiscard]] SalvagedFile SalvageDataFile(const std::filesystem::path& path, FileState& state,
                                           Grid& grid, const PasswordPrompt& askPassword,
                                           std::uint8_t interestTaxPercent, int currentYear,
                                           FileSystem& files = SystemFileSystem());

}  // namespace valdorinka
