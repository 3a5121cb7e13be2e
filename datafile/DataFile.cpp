#include "datafile/DataFile.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "register/Recalculation.h"
#include "register/RegisterGrid.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

constexpr std::string_view kCreateFailed = "A fájl nem hozható létre";
constexpr std::string_view kWriteFailed = "A fájl nem írható";
constexpr std::string_view kSyncFailed = "A fájl nem menthető lemezre";
constexpr std::string_view kReplaceFailed = "A fájl nem cserélhető le";
constexpr std::string_view kBackupFailed = "A biztonsági másolat nem készíthető el";
constexpr std::string_view kBackupReplaceFailed = "A biztonsági másolat nem cserélhető le";
constexpr std::string_view kFolderSyncFailed = "A mappa nem menthető lemezre";
constexpr std::string_view kReadFailed = "A fájl nem olvasható";
constexpr std::string_view kTruncated = "a fájl végén 41 bájtnál rövidebb darab áll";
// The same, with the way to rescue the complete holdings before the piece.
constexpr std::string_view kTruncatedSalvageable =
    "a fájl végén 41 bájtnál rövidebb darab áll; az ép tételek a "
    "\"valdorinka-cli export --salvage\" paranccsal menthetők ki";

// Enough tries to step past leftovers of earlier runs that were killed.
constexpr int kTemporaryNameTries = 32;

// A name beside `file` that is unlikely to exist: "<name>.<8 hex digits>.tmp".
// Creating it exclusively is what makes it safe; the name only avoids clashes.
std::filesystem::path TemporaryName(const std::filesystem::path& file) {
    static std::uint64_t counter = 0;
    std::uint64_t mix =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (++counter * 0x9E3779B97F4A7C15u);
    mix ^= mix >> 31;
    mix *= 0xBF58476D1CE4E5B9u;
    mix ^= mix >> 29;
    std::string suffix = ".00000000.tmp";
    for (std::size_t i = 8; i > 0; --i, mix >>= 4) {
        suffix[i] = "0123456789abcdef"[mix & 0xF];
    }
    std::filesystem::path name = file;
    name += suffix;
    return name;
}

// A file of ours that is removed again unless it was put in place. Removing it
// is the last resort of a failed step, so its own failure is ignored.
class TemporaryFile {
  public:
    explicit TemporaryFile(FileSystem& files) : files_(files) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        file.reset();
        if (!path.empty() && !placed) {
            try {
                static_cast<void>(files_.Remove(path));
            } catch (...) {
            }
        }
    }

    std::filesystem::path path;
    std::unique_ptr<WritableFile> file;
    bool placed = false;

  private:
    FileSystem& files_;
};

// Creates a new temporary file beside `beside`, with the rights of `rightsFrom`.
std::error_code CreateTemporary(FileSystem& files, const std::filesystem::path& beside,
                                const std::filesystem::path& rightsFrom, TemporaryFile& temporary) {
    std::error_code error;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::filesystem::path name = TemporaryName(beside);
        error = files.CreateNew(name, rightsFrom, temporary.file);
        if (!error) {
            temporary.path = name;
            return {};
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return error;
}

// Writes, flushes, syncs and closes; the first failure with the message of its step.
void WriteThrough(TemporaryFile& temporary, std::span<const unsigned char> bytes, std::size_t piece,
                  std::string_view& failedStep, std::error_code& error) {
    for (std::size_t at = 0; at < bytes.size() && !error; at += piece) {
        error = temporary.file->Write(bytes.subspan(at, std::min(piece, bytes.size() - at)));
        failedStep = kWriteFailed;
    }
    if (!error) {
        error = temporary.file->Flush();
        failedStep = kWriteFailed;
    }
    if (!error) {
        error = temporary.file->Sync();
        failedStep = kSyncFailed;
    }
    if (!error) {
        error = temporary.file->Close();
        failedStep = kSyncFailed;
    }
    temporary.file.reset();
}

// Turns the previous data file into the backup copy, replacing the older copy
// in one rename, so that a complete backup exists at every moment. A hard link
// costs no copying; where links are not possible the file is copied and synced.
void MakeBackup(FileSystem& files, const std::filesystem::path& file,
                const std::filesystem::path& backup) {
    TemporaryFile copy(files);
    std::error_code error;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::filesystem::path name = TemporaryName(backup);
        error = files.HardLink(file, name);
        if (error != std::errc::file_exists) {
            if (!error) {
                copy.path = name;
            }
            break;
        }
    }
    if (error == std::errc::no_such_file_or_directory) {
        return;  // no previous file: nothing to keep
    }
    if (error) {
        std::vector<unsigned char> previous;
        error = files.ReadFile(file, std::numeric_limits<std::size_t>::max(), previous);
        if (error == std::errc::no_such_file_or_directory) {
            return;
        }
        if (!error) {
            error = CreateTemporary(files, backup, file, copy);
        }
        if (!error) {
            std::string_view step;
            WriteThrough(copy, previous, std::max<std::size_t>(previous.size(), 1), step, error);
        }
        if (error) {
            throw DataFileError(kBackupFailed, backup, error);
        }
    }
    error = files.Rename(copy.path, backup);
    if (error) {
        throw DataFileError(kBackupReplaceFailed, backup, error);
    }
    copy.placed = true;
}

// The whole file in memory: the header, then the filled rows in row order.
std::vector<unsigned char> MakeFileImage(FileState& state, const Grid& grid, int currentYear) {
    std::vector<unsigned char> image;
    image.reserve(kMaxFileSize);
    BuildHeaderRecord(state);
    image.insert(image.end(), state.RecordBuffer.begin(), state.RecordBuffer.end());
    // Reseeded on every save, protected or not, so the holdings' keystream
    // depends on the password alone.
    state.KeystreamSeed = PasswordSeed(state.Password);
    for (int row = 0; row < RowCount; ++row) {
        // After the completeness check a row with a name is complete.
        if (grid.Cell(ColName, row).empty()) {
            continue;
        }
        EncodeRecord(HoldingFromRow(grid, row, currentYear), state.RecordBuffer);
        if (state.PasswordSet) {
            ScrambleRecord(state.RecordBuffer, state.KeystreamSeed);
        }
        image.insert(image.end(), state.RecordBuffer.begin(), state.RecordBuffer.end());
    }
    return image;
}

bool MagicRefused(const RecordBytes& header, Grid& grid) {
    if (!std::equal(kMagic.begin(), kMagic.end(), header.begin() + kMagicOffset,
                    [](char expected, unsigned char byte) {
                        return static_cast<unsigned char>(expected) == byte;
                    })) {
        grid.ShowMessage(std::string(kInvalidFileMessage));
        return true;
    }
    return false;
}

bool PasswordRefused(FileState& state, Grid& grid) {
    const HeaderRecord header = DecodeHeaderRecord(state.RecordBuffer);
    state.PasswordSet = std::any_of(header.Check.begin(), header.Check.end(),
                                    [](unsigned char byte) { return byte != 0; });
    if (!state.PasswordSet) {
        return false;
    }
    std::optional<std::string> answer = grid.AskPassword();
    if (!answer) {
        return true;
    }
    state.Password = std::move(*answer);
    state.KeystreamSeed = PasswordSeed(state.Password);
    // All 20 draws are made whatever the outcome.
    if (MakeCheckBytes(state.KeystreamSeed) != header.Check) {
        grid.ShowMessage(std::string(kWrongPasswordMessage));
        return true;
    }
    return false;
}

}  // namespace

std::filesystem::path BackupFileName(const std::filesystem::path& file) {
    // The extension is the part from the last "." of the file-name part, also
    // for a name that starts with "." (which std::filesystem treats otherwise).
    const std::filesystem::path::string_type name = file.filename().native();
    const auto dot = name.rfind(std::filesystem::path::value_type('.'));
    std::filesystem::path backup = file;
    backup.replace_filename(name.substr(0, dot));
    backup += ".bak";
    return backup;
}

bool IsBackupFileName(const std::filesystem::path& file) {
    const std::filesystem::path::string_type name = file.filename().native();
    const auto dot = name.rfind(std::filesystem::path::value_type('.'));
    if (dot == std::filesystem::path::string_type::npos || name.size() - dot != 4) {
        return false;
    }
    constexpr std::string_view kBak = ".bak";
    for (std::size_t i = 0; i < 4; ++i) {
        auto c = name[dot + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<decltype(c)>(c - 'A' + 'a');
        }
        if (c != static_cast<decltype(c)>(kBak[i])) {
            return false;
        }
    }
    return true;
}

void BuildHeaderRecord(FileState& state) {
    HeaderRecord header;
    std::copy(kMagic.begin(), kMagic.end(), header.Magic.begin());
    state.KeystreamSeed = PasswordSeed(state.Password);
    if (state.PasswordSet) {
        header.Check = MakeCheckBytes(state.KeystreamSeed);
    }
    EncodeRecord(header, state.RecordBuffer);
}

bool CheckFileHeader(FileState& state, Grid& grid) {
    return MagicRefused(state.RecordBuffer, grid) || PasswordRefused(state, grid);
}

bool SaveDataFile(FileState& state, Grid& grid, bool backupEnabled, int currentYear,
                  FileSystem& files) {
    if (CheckRowsComplete(grid)) {
        return true;
    }
    const std::filesystem::path target = state.CurrentFileName;
    if (target.empty()) {
        throw DataFileError(kCreateFailed, target,
                            std::make_error_code(std::errc::invalid_argument));
    }
    // Every conversion happens here, before any file is touched.
    const std::vector<unsigned char> image = MakeFileImage(state, grid, currentYear);

    TemporaryFile fresh(files);
    std::error_code error = CreateTemporary(files, target, target, fresh);
    if (error) {
        throw DataFileError(kCreateFailed, target, error);
    }
    std::string_view failedStep;
    WriteThrough(fresh, image, kRecordSize, failedStep, error);
    if (error) {
        throw DataFileError(failedStep, target, error);
    }

    if (backupEnabled && !IsBackupFileName(target)) {
        MakeBackup(files, target, BackupFileName(target));
    }

    error = files.Rename(fresh.path, target);
    if (error) {
        throw DataFileError(kReplaceFailed, target, error);
    }
    fresh.placed = true;
    // The new name must be on the disk as well before the save counts as done.
    // A bare file name lies in the working folder, which is what the report names.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    error = files.SyncFolder(folder);
    if (error) {
        throw DataFileError(kFolderSyncFailed, folder, error);
    }
    return false;
}

namespace {

// ReadDataFile and SalvageDataFile. With `salvage` a trailing piece shorter
// than a record is left unread instead of refusing the file; the count of its
// bytes is the result's unreadableBytes.
SalvagedFile OpenDataFile(const std::filesystem::path& path, FileState& state, Grid& grid,
                          std::uint8_t interestTaxPercent, int currentYear, FileSystem& files,
                          bool salvage) {
    // One record past the largest file we accept tells a file that is too long.
    std::vector<unsigned char> bytes;
    if (const std::error_code error = files.ReadFile(path, kMaxFileSize + kRecordSize, bytes)) {
        throw DataFileError(kReadFailed, path, error);
    }

    SalvagedFile outcome;
    FileState work = state;
    RegisterGrid scratch;
    std::size_t holdings = 0;
    std::optional<ConversionError> recalculationError;
    if (!bytes.empty()) {
        if (bytes.size() < kRecordSize) {
            throw DataFileError(kReadFailed, path, kTruncated);  // nothing to rescue
        }
        std::copy_n(bytes.begin(), kRecordSize, work.RecordBuffer.begin());
        if (CheckFileHeader(work, grid)) {
            outcome.refused = true;
            return outcome;
        }
        holdings = bytes.size() / kRecordSize - 1;
        if (holdings > kMaxHoldingRecords) {
            grid.ShowMessage(std::string(kTooManyHoldingsMessage));
            outcome.refused = true;
            return outcome;
        }
        outcome.unreadableBytes = bytes.size() % kRecordSize;
        if (outcome.unreadableBytes != 0 && !salvage) {
            throw DataFileError(kReadFailed, path, kTruncatedSalvageable);
        }
        if (work.PasswordSet) {
            // Discards the draws of the password check.
            work.KeystreamSeed = PasswordSeed(work.Password);
        }
        for (std::size_t k = 0; k < holdings; ++k) {
            const auto record = bytes.begin() + static_cast<std::ptrdiff_t>((k + 1) * kRecordSize);
            std::copy_n(record, kRecordSize, work.RecordBuffer.begin());
            if (work.PasswordSet) {
                ScrambleRecord(work.RecordBuffer, work.KeystreamSeed);
            }
            scratch.Cells().SetRow(static_cast<int>(k),
                                   HoldingTexts(DecodeHoldingRecord(work.RecordBuffer)));
        }
        // The file is read and decoded: from here on the open completes. A
        // recalculation that fails (a maturity past 9999) leaves the rows
        // before the failing one recomputed and is reported after the open,
        // so that the user can mend the row and save again.
        try {
            Recalculate(scratch, interestTaxPercent, currentYear);
        } catch (const ConversionError& error) {
            recalculationError.emplace(error);
        }
    }

    ClearRegister(grid);
    {
        const RowsChange change(grid);
        for (int row = 0; row < static_cast<int>(holdings); ++row) {
            for (int column = FirstDataColumn; column <= LastDataColumn; ++column) {
                grid.SetCell(column, row, scratch.Cell(column, row));
            }
        }
    }
    work.CurrentFileName = path;
    state = std::move(work);
    if (recalculationError) {
        throw RecalculationAfterOpenError(recalculationError->what());
    }
    return outcome;
}

}  // namespace

bool ReadDataFile(const std::filesystem::path& path, FileState& state, Grid& grid,
                  std::uint8_t interestTaxPercent, int currentYear, FileSystem& files) {
    return OpenDataFile(path, state, grid, interestTaxPercent, currentYear, files, false).refused;
}

SalvagedFile SalvageDataFile(const std::filesystem::path& path, FileState& state, Grid& grid,
                             std::uint8_t interestTaxPercent, int currentYear, FileSystem& files) {
    return OpenDataFile(path, state, grid, interestTaxPercent, currentYear, files, true);
}

}  // namespace valdorinka
