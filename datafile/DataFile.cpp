// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafile/DataFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datafile/FileReplace.h"
#include "datafile/RegisterFile.h"
#include "files/AtomicReplace.h"
#include "files/FileNames.h"
#include "register/Cp1250.h"
#include "register/Recalculation.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

constexpr std::string_view kTruncated = "a fájl végén 41 bájtnál rövidebb darab áll";
// The same, with the way to rescue the complete holdings before the piece.
constexpr std::string_view kTruncatedSalvageable =
    "a fájl végén 41 bájtnál rövidebb darab áll; az ép tételek a "
    "\"valdorinka-cli export --salvage\" paranccsal menthetők ki";

// How every file form of the program's own begins: the data file, whose
// backup copy is a data file too. A new form of ours adds its beginning here,
// and no export or PDF will replace such a file.
constexpr std::string_view kOwnFileStarts[] = {kMagic, kRegisterFileMagic};

// The titles of the fields of `grid` and `state` that a data file can't hold,
// in column order, ", " between them: the details that any row holds, then
// "egy újabb változat mezői" for the fields that a later version of the
// register file wrote. Empty when there are none.
std::string FieldsDataFileCantHold(const FileState& state, const Grid& grid) {
    std::string names;
    const auto add = [&names](std::string_view name) {
        if (!names.empty()) {
            names += ", ";
        }
        names += name;
    };
    bool kept = !state.KeptRegisterFields.empty();
    for (int column = FirstDetailColumn; column <= LastColumn; ++column) {
        for (int row = 0; row < RowCount; ++row) {
            if (grid.Cell(column, row).empty()) {
                continue;
            }
            if (column == ColKept) {
                kept = true;
            } else {
                add(ColumnTitle(column));
            }
            break;
        }
    }
    if (!state.Archived.Empty()) {
        add(kArchiveName);
    }
    if (kept) {
        add(kLaterVersionFieldsName);
    }
    return names;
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
        if (!IsHolding(grid, row)) {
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

template <typename Kind>
Outcome<Kind> RefusedWith(Kind refused, std::string_view text) {
    return {.kind = refused, .refusal = std::string(text)};
}

bool MagicMatches(const RecordBytes& header) {
    return std::equal(kMagic.begin(), kMagic.end(), header.begin() + kMagicOffset,
                      [](char expected, unsigned char byte) {
                          return static_cast<unsigned char>(expected) == byte;
                      });
}

// A header protects its file when any of its check bytes is not 0.
bool NamesAPassword(const RecordBytes& header) {
    const HeaderRecord decoded = DecodeHeaderRecord(header);
    return std::any_of(decoded.Check.begin(), decoded.Check.end(),
                       [](unsigned char byte) { return byte != 0; });
}

Outcome<HeaderCheck> CheckPassword(FileState& state, const PasswordPrompt& askPassword) {
    const HeaderRecord header = DecodeHeaderRecord(state.RecordBuffer);
    state.PasswordSet = NamesAPassword(state.RecordBuffer);
    if (!state.PasswordSet) {
        return {.kind = HeaderCheck::Accepted, .refusal = {}};
    }
    std::optional<std::string> answer = askPassword();
    if (!answer) {
        return {.kind = HeaderCheck::Refused, .refusal = {}};  // cancelled: nothing to say
    }
    state.Password = std::move(*answer);
    state.KeystreamSeed = PasswordSeed(state.Password);
    // All 20 draws are made whatever the outcome.
    if (MakeCheckBytes(state.KeystreamSeed) != header.Check) {
        return RefusedWith(HeaderCheck::Refused, kWrongPasswordMessage);
    }
    return {.kind = HeaderCheck::Accepted, .refusal = {}};
}

}  // namespace

bool IsProtectedDataFile(std::span<const unsigned char> bytes) {
    if (bytes.size() < kRecordSize) {
        return false;
    }
    RecordBytes header{};
    std::copy_n(bytes.begin(), kRecordSize, header.begin());
    return MagicMatches(header) && NamesAPassword(header);
}

std::filesystem::path OtherVersionFileName(const std::filesystem::path& file,
                                           const LocalMinute& when, int n) {
    using Char = std::filesystem::path::value_type;
    const std::filesystem::path::string_type name = file.filename().native();
    const auto dot = name.rfind(Char('.'));
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d", when.year, when.month, when.day,
                  when.hour, when.minute);
    std::string middle = " (másik változat ";
    middle.append(stamp);
    middle += ')';
    if (n > 1) {
        middle += ' ';
        middle.append(std::to_string(n));
    }
    std::filesystem::path kept = file;
    kept.replace_filename(std::filesystem::path(name.substr(0, dot)));
    kept += std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(middle.data()), middle.size()));
    if (dot != std::filesystem::path::string_type::npos) {
        kept += std::filesystem::path(name.substr(dot));
    }
    return kept;
}

std::filesystem::path BackupFileName(const std::filesystem::path& file) {
    return ReplaceExtension(file, ".bak", LeadingDot::StartsExtension);
}

OutputRules OutputRulesFor(const FileState& state) {
    return {.source = state.CurrentFileName,
            .ownStarts = kOwnFileStarts,
            .ownerOnly = state.PasswordSet};
}

bool IsBackupFileName(const std::filesystem::path& file) {
    using Char = std::filesystem::path::value_type;
    const std::filesystem::path::string_type name = file.filename().native();
    const auto dot = name.rfind(Char('.'));
    if (dot == std::filesystem::path::string_type::npos || name.size() - dot != 4) {
        return false;
    }
    constexpr std::string_view kBak = ".bak";
    for (std::size_t i = 0; i < 4; ++i) {
        Char c = name[dot + i];
#ifdef _WIN32
        // Windows' file names ignore case: "X.BAK" is the file "X.bak".
        if (c >= Char('A') && c <= Char('Z')) {
            c = static_cast<Char>(c - Char('A') + Char('a'));
        }
#endif
        if (c != static_cast<Char>(kBak[i])) {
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

Outcome<HeaderCheck> CheckFileHeader(FileState& state, const PasswordPrompt& askPassword) {
    if (!MagicMatches(state.RecordBuffer)) {
        return RefusedWith(HeaderCheck::Refused, kInvalidFileMessage);
    }
    return CheckPassword(state, askPassword);
}

FileProtection ReadProtection(const std::filesystem::path& path, const PasswordPrompt& askPassword,
                              FileSystem& files) {
    std::vector<unsigned char> head;
    const std::error_code error = files.ReadFile(path, kRecordSize, head);
    if (error == std::errc::no_such_file_or_directory) {
        return {};
    }
    if (error) {
        throw DataFileError(kReadFailed, path, error);
    }
    if (head.empty()) {
        return {};
    }
    using Kind = FileProtection::Kind;
    if (head.size() < kRecordSize) {
        return {.outcome = RefusedWith(Kind::Refused, kInvalidFileMessage), .password = {}};
    }
    FileState existing;
    std::copy(head.begin(), head.end(), existing.RecordBuffer.begin());
    if (Outcome<HeaderCheck> header = CheckFileHeader(existing, askPassword);
        header == HeaderCheck::Refused) {
        return {.outcome = {.kind = Kind::Refused, .refusal = std::move(header.refusal)},
                .password = {}};
    }
    if (!existing.PasswordSet) {
        return {.outcome = {.kind = Kind::Unprotected, .refusal = {}}, .password = {}};
    }
    return {.outcome = {.kind = Kind::Protected, .refusal = {}},
            .password = std::move(existing.Password)};
}

Outcome<SaveOutcome> SaveDataFile(FileState& state, Grid& grid, bool backupEnabled, int currentYear,
                                  FileSystem& files) {
    if (std::string fields = FieldsDataFileCantHold(state, grid); !fields.empty()) {
        return {.kind = SaveOutcome::Refused,
                .refusal = std::string(kDataFileFieldsMessage) + ": " + fields + ". " +
                           std::string(kSaveAsRegisterFileMessage)};
    }
    if (state.PasswordSet && CharCount(state.Password) > MaxPasswordLength) {
        return {.kind = SaveOutcome::Refused, .refusal = std::string(kDataFilePasswordMessage)};
    }
    if (Outcome<RowsCheck> check = CheckRowsComplete(grid); check == RowsCheck::Refused) {
        return {.kind = SaveOutcome::Refused, .refusal = std::move(check.refusal)};
    }
    if (state.CurrentFileName.empty()) {
        throw DataFileError(ReplaceStepMessage(ReplaceStep::Create), state.CurrentFileName,
                            std::make_error_code(std::errc::invalid_argument));
    }
    // Every conversion happens here, before any file is touched.
    const std::vector<unsigned char> image = MakeFileImage(state, grid, currentYear);
    // Beside the file that is replaced, the target of a symbolic link
    // included; a file named as a backup copy would be its own, so it keeps none.
    Outcome<SaveOutcome> saved = ReplaceWithImage(
        state, image, kRecordSize, backupEnabled,
        [](const std::filesystem::path& replaced) {
            return IsBackupFileName(replaced) ? std::filesystem::path() : BackupFileName(replaced);
        },
        files);
    state.Form = FileForm::DataFile;
    return saved;
}

namespace {

// What an open does with a trailing piece shorter than a record.
enum class ShortEnd {
    Error,       // ReadDataFile: the file is damaged, a DataFileError
    LeftUnread,  // SalvageDataFile: the records before it are loaded
};

// ReadDataFile and SalvageDataFile; the bytes of a trailing piece left unread
// are the result's unreadableBytes.
SalvagedFile OpenDataFile(const std::filesystem::path& path, FileState& state, Grid& grid,
                          const PasswordPrompt& askPassword, std::uint8_t interestTaxPercent,
                          int currentYear, FileSystem& files, ShortEnd shortEnd) {
    // One record past the largest file we accept tells a file that is too long.
    std::vector<unsigned char> bytes;
    FileVersion version;
    if (const std::error_code error =
            ReadFileVersion(path, kMaxFileSize + kRecordSize, files, bytes, version)) {
        throw DataFileError(kReadFailed, path, error);
    }

    SalvagedFile outcome;
    FileState work = state;
    DecodedRows decoded(0);
    std::size_t holdings = 0;
    std::optional<ConversionError> recalculationError;
    if (!bytes.empty()) {
        if (bytes.size() < kRecordSize) {
            throw DataFileError(kReadFailed, path, kTruncated);  // nothing to rescue
        }
        std::copy_n(bytes.begin(), kRecordSize, work.RecordBuffer.begin());
        if (Outcome<HeaderCheck> header = CheckFileHeader(work, askPassword);
            header == HeaderCheck::Refused) {
            outcome.outcome = {.kind = OpenOutcome::Refused, .refusal = std::move(header.refusal)};
            return outcome;
        }
        holdings = bytes.size() / kRecordSize - 1;
        if (holdings > kMaxHoldingRecords) {
            outcome.outcome = RefusedWith(OpenOutcome::Refused, kTooManyHoldingsMessage);
            return outcome;
        }
        outcome.unreadableBytes = bytes.size() % kRecordSize;
        if (outcome.unreadableBytes != 0 && shortEnd == ShortEnd::Error) {
            throw DataFileError(kReadFailed, path, kTruncatedSalvageable);
        }
        if (work.PasswordSet) {
            // Discards the draws of the password check.
            work.KeystreamSeed = PasswordSeed(work.Password);
        }
        decoded = DecodedRows(holdings);
        // The record (from 1) that each filled row of `decoded` came from.
        std::vector<std::size_t> recordOfRow;
        for (std::size_t k = 0; k < holdings; ++k) {
            const auto record = bytes.begin() + static_cast<std::ptrdiff_t>((k + 1) * kRecordSize);
            std::copy_n(record, kRecordSize, work.RecordBuffer.begin());
            if (work.PasswordSet) {
                ScrambleRecord(work.RecordBuffer, work.KeystreamSeed);
            }
            try {
                decoded.Row(recordOfRow.size()) =
                    HoldingTexts(DecodeHoldingRecord(work.RecordBuffer));
                recordOfRow.push_back(k + 1);
            } catch (const ConversionError& error) {
                if (shortEnd == ShortEnd::Error) {
                    throw;
                }
                // A rescue leaves out a record without a date and goes on.
                outcome.unusable.push_back({.record = k + 1, .reason = error.what()});
            }
        }
        if (shortEnd == ShortEnd::Error) {
            // The file is read and decoded: from here on the open completes. A
            // recalculation that fails (a maturity past 9999) leaves the rows
            // before the failing one recomputed and is reported after the open,
            // so that the user can mend the row and save again.
            try {
                Recalculate(decoded, interestTaxPercent, currentYear);
            } catch (const ConversionError& error) {
                recalculationError.emplace(error);
            }
        } else {
            // Row by row, so that one holding that can't be computed leaves
            // the others computed; it keeps its typed cells.
            for (std::size_t row = 0; row < recordOfRow.size(); ++row) {
                DecodedRows one(1);
                one.Row(0) = decoded.Row(row);
                try {
                    Recalculate(one, interestTaxPercent, currentYear);
                    decoded.Row(row) = std::move(one).TakeRows()[0];
                } catch (const ConversionError& error) {
                    outcome.unusable.push_back(
                        {.record = recordOfRow[row], .reason = error.what()});
                }
            }
            std::sort(outcome.unusable.begin(), outcome.unusable.end(),
                      [](const UnusableRecord& a, const UnusableRecord& b) {
                          return a.record < b.record;
                      });
        }
    }

    ReplaceRegister(grid, std::move(decoded).TakeRows());
    work.CurrentFileName = path;
    work.Known = KnownFile{path, version};
    work.Form = FileForm::DataFile;
    work.KeptRegisterFields.clear();
    work.GuaranteeRate = {};  // a data file holds none
    work.Archived = {};
    DropKey(work);  // a data file has none
    state = std::move(work);
    if (recalculationError) {
        throw RecalculationAfterOpenError(recalculationError->what());
    }
    return outcome;
}

}  // namespace

Outcome<OpenOutcome> ReadDataFile(const std::filesystem::path& path, FileState& state, Grid& grid,
                                  const PasswordPrompt& askPassword,
                                  std::uint8_t interestTaxPercent, int currentYear,
                                  FileSystem& files) {
    return OpenDataFile(path, state, grid, askPassword, interestTaxPercent, currentYear, files,
                        ShortEnd::Error)
        .outcome;
}

SalvagedFile SalvageDataFile(const std::filesystem::path& path, FileState& state, Grid& grid,
                             const PasswordPrompt& askPassword, std::uint8_t interestTaxPercent,
                             int currentYear, FileSystem& files) {
    return OpenDataFile(path, state, grid, askPassword, interestTaxPercent, currentYear, files,
                        ShortEnd::LeftUnread);
}

}  // namespace valdorinka
