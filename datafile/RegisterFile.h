// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The register file of our own (".vny"): every column of the register, the
// details and the fields of a later version included, as a sequence of tagged
// fields; protected by a password, it is encrypted (datafile/Sealing.h), in
// the clear it carries a checksum. docs/file-format.md gives it byte for byte.
// Beside it, the one entry of the window and the companion for either form:
// OpenRegister opens a file by its magic, SaveRegister saves in the form that
// the file's name or the register's form asks for.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "datafile/DataFile.h"

namespace valdorinka {

inline constexpr std::string_view kRegisterFileMagic = "VLDRNYV\x1a";
inline constexpr std::uint16_t kRegisterFileVersion = 1;
inline constexpr std::string_view kRegisterFileExtension = ".vny";
inline constexpr std::string_view kDataFileExtension = ".dat";
// How a file dialog names the form.
inline constexpr std::string_view kRegisterFileFilter = "Valdorinka nyilvántartás (*.vny)";

// The header's flag of a protected file; the other bits are 0.
inline constexpr std::uint16_t kProtectedFlag = 1;
// Where the header's fields stand.
inline constexpr std::size_t kRegisterVersionOffset = 8;
inline constexpr std::size_t kRegisterFlagsOffset = 10;
inline constexpr std::size_t kOpenHeaderSize = 16;
inline constexpr std::size_t kSealedHeaderSize = 92;

// The tags of the content's fields. A register-level field has any tag but
// kHoldingTag, kArchivedHoldingTag and 0; this version writes none of its own and keeps every one
// (kEuroRateTag and kEuroRateDateTag are reserved for the register's euro rate
// of the deposit guarantee and its date). A holding's sub-fields have the
// numbers of columns 1 to 13 as their tags; any other tag but 0 is a field of a
// later version, kept in column 14 of the row.
inline constexpr std::uint16_t kEuroRateTag = 0x0001;
inline constexpr std::uint16_t kEuroRateDateTag = 0x0002;
inline constexpr std::uint16_t kHoldingTag = 0x0100;
// A holding of the archive: its sub-fields are a holding's. The archived
// holdings follow those of the grid.
inline constexpr std::uint16_t kArchivedHoldingTag = 0x0101;
// A field's tag (2 bytes) and length (4 bytes).
inline constexpr std::size_t kFieldHeadSize = 6;

// What a reader accepts, and so what a writer writes: the whole file; the
// name in characters (full Unicode; the grid's MaxNameLength); every other
// text of columns 2 to 13 in characters; a row's fields of a later version
// (column 14, as its sub-fields stand) and the register-level fields kept, in
// bytes; and at most RowCount rows.
inline constexpr std::size_t kMaxRegisterFileSize = std::size_t{32} << 20;
inline constexpr std::size_t kMaxRegisterTextLength = 200;
inline constexpr std::size_t kMaxKeptRowBytes = std::size_t{16} << 10;
inline constexpr std::size_t kMaxKeptRegisterBytes = std::size_t{1} << 20;

// Whether `bytes` begin with the magic of the register file.
bool IsRegisterFile(std::span<const unsigned char> bytes);
// Whether `bytes` begin with the header of a protected register file.
bool IsProtectedRegisterFile(std::span<const unsigned char> bytes);

// The backup copy of a register file: the file-name part's extension (from
// its last ".") replaced by ".bak.vny", or ".bak.vny" appended when it has none
// ("portfolio.vny" -> "portfolio.bak.vny"). It keeps ".vny", so that it opens
// as a register file, and it never is a data file's backup (".bak").
std::filesystem::path RegisterBackupFileName(const std::filesystem::path& file);
// True for a name that ends in ".bak.vny" or whose extension is ".bak" (in
// any letter case on Windows, as IsBackupFileName): such a file is a backup
// copy itself and keeps none.
bool IsRegisterBackupFileName(const std::filesystem::path& file);

// Reads the register file at `path` into the register, as ReadDataFile reads
// a data file: the whole file is read and checked before anything changes,
// and on a refusal or an error the register and the whole state stay as they
// were. A protected file asks its password once (askPassword; a cancel refuses
// without a message), derives its key (after AcceptableParameters) and checks
// it: "Hibás jelszó!" where the header's key check differs; a tag that fails
// under the right key, a checksum that fails, or content outside the form is
// "A fájl sérült: <reason>." (kDamagedFileMessage); another magic "Érvénytelen
// fájl!"; a later version of the form kNewerFileMessage; a protected file where
// there is no encryption kNoEncryptionMessage. Thrown: DataFileError for an I/O
// error, std::bad_alloc where no memory is left for the key.
//
// The open completes as ReadDataFile's: the rows in 0, 1, ... with their
// computed columns, state.CurrentFileName `path`, Known its version, Form the
// register file, PasswordSet the header's, Password the accepted one, Key the
// key derived (kept for the saves), KeptRegisterFields the register-level
// fields read. A recalculation that fails completes the open and then throws
// RecalculationAfterOpenError.
Outcome<OpenOutcome> ReadRegisterFile(const std::filesystem::path& path, FileState& state,
                                      Grid& grid, const PasswordPrompt& askPassword,
                                      std::uint8_t interestTaxPercent, int currentYear,
                                      FileSystem& files = SystemFileSystem());

// Writes the register to state.CurrentFileName as a register file, with every
// guarantee of SaveDataFile (completeness check, every conversion before the
// disk is touched, another writer's version kept, atomic replace, backup copy
// by RegisterBackupFileName, Known, Replaced, notes and DataFileError). It holds
// every row with any text in columns 1 to 14, from the top, without the rows
// between. Refused, with nothing written: a text over its limit or not UTF-8,
// or a row's column 14 that is no sequence of a later version's sub-fields
// ("Hiba a(z) N. sorban: <reason>!"); a protected register where there is no
// encryption. Protected, it is sealed under state.Key, which is derived first
// (state.MakeKeyParameters, a fresh salt) where there is none for the password,
// and kept; every save draws a fresh nonce. After the save Form is the
// register file.
Outcome<SaveOutcome> SaveRegisterFile(FileState& state, Grid& grid, bool backupEnabled,
                                      int currentYear, FileSystem& files = SystemFileSystem());

// The form a save to state.CurrentFileName writes: the register file for a
// name whose extension is ".vny", the data file for ".dat" (either in any
// letter case), else state.Form.
FileForm SaveForm(const FileState& state);

// Opens the file at `path` in either form: a register file by its magic
// (ReadRegisterFile), anything else as a data file (ReadDataFile, which
// refuses a file of neither form with "Érvénytelen fájl!").
Outcome<OpenOutcome> OpenRegister(const std::filesystem::path& path, FileState& state, Grid& grid,
                                  const PasswordPrompt& askPassword,
                                  std::uint8_t interestTaxPercent, int currentYear,
                                  FileSystem& files = SystemFileSystem());

#if defined(VALDORINKA_HAVE_SODIUM)
// The key that a protected save seals under: the one held where it is
// state.Password's, else a new one, derived under new parameters (a fresh
// salt, state.MakeKeyParameters) and held from now on. Throws std::bad_alloc
// where libsodium has no memory for it.
std::shared_ptr<const HeldKey> KeyForSave(FileState& state);
#endif
// Saves in SaveForm(state): SaveRegisterFile or SaveDataFile.
Outcome<SaveOutcome> SaveRegister(FileState& state, Grid& grid, bool backupEnabled, int currentYear,
                                  FileSystem& files = SystemFileSystem());

}  // namespace valdorinka
