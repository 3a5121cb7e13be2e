// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The state of the data files that lives as long as the program: the current
// file and its form, the password of the register in memory, the keystream
// generator and the one record buffer through which every record passes, and
// for the register file of our own its key and the fields this version keeps
// without knowing them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "datafile/Records.h"
#include "datafile/Sealing.h"
#include "files/FileVersion.h"
#include "register/Archive.h"
#include "register/Totals.h"

namespace valdorinka {

// The two forms of a register on disk: the data file (41-byte records) and the
// register file of our own (".vny", datafile/RegisterFile.h).
enum class FileForm { DataFile, RegisterFile };

#if defined(VALDORINKA_HAVE_SODIUM)
// The key of a protected register file, derived once when the file was opened
// or first saved under its password, and kept while the register is open so
// that a save derives nothing. `password` is the one it was derived from: a
// save whose password is another derives a new key rather than seal under the
// old one.
struct HeldKey {
    KeyParameters parameters;
    std::string password;
    SealingKey key;
};
#endif

// A minute of the local time.
struct LocalMinute {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;
    int hour = 0;
    int minute = 0;
};

// What a file of this register was on disk when the register last read or
// wrote it.
struct KnownFile {
    std::filesystem::path path;
    FileVersion version;
    friend bool operator==(const KnownFile&, const KnownFile&) = default;
};

struct FileState {
    // The current data file; empty after New.
    std::filesystem::path CurrentFileName;
    // The password as typed (UTF-8; its code-page-1250 bytes seed the
    // keystream). Never written to a file, logged or shown.
    std::string Password;
    // On when the register is to be saved protected.
    bool PasswordSet = false;
    std::uint32_t KeystreamSeed = 0;
    // After a save the last record written (scrambled when protected), after a
    // read the last record read (unscrambled).
    RecordBytes RecordBuffer{};
    // The file as the last open or save left it; a save to that name that
    // finds it otherwise keeps the version on disk as a copy first. Unset for
    // a file that this register did not read or write (an import's target).
    std::optional<KnownFile> Known;
    // The local time that names a kept version; unset: the system's clock.
    std::function<LocalMinute()> LocalNow;
    // Told the moment a save has put the new data file in place.
    std::function<void()> Replaced;

    // The form the register was last read or written in; a save to a name
    // without the extension of either form keeps it (SaveRegister).
    FileForm Form = FileForm::DataFile;
    // The register-level fields of a register file that this version does not
    // know, each as it stood (tag, length, bytes), to be written back.
    std::string KeptRegisterFields;
    // The euro rate (with its day) that the deposit guarantee's sums are
    // reckoned at: a setting of the register, kept in a register file of our
    // own; none (0) in a data file.
    EuroRate GuaranteeRate;
    // The matured holdings taken out of the grid, kept with a register file
    // of our own; always empty in a data file.
    Archive Archived;
#if defined(VALDORINKA_HAVE_SODIUM)
    // The key of the protected register file, in libsodium's guarded memory;
    // empty until an open or a save derives it, dropped (and so wiped) when
    // the password changes or the register closes. The copies of a state
    // share it: the key is wiped when the last of them lets it go.
    std::shared_ptr<const HeldKey> Key;
    // The parameters of a new key (a fresh salt each); unset: NewKeyParameters,
    // the defaults. Tests set libsodium's least limits.
    std::function<KeyParameters()> MakeKeyParameters;
#endif
};

}  // namespace valdorinka
