// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/AtomicReplace.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "files/FileAccessError.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

// Enough tries to step past names that happen to exist.
constexpr int kNameTries = 32;

constexpr std::string_view kCreateFailed = "A fájl nem hozható létre";
constexpr std::string_view kWriteFailed = "A fájl nem írható";
constexpr std::string_view kSyncFailed = "A fájl nem menthető lemezre";
constexpr std::string_view kReplaceFailed = "A fájl nem cserélhető le";
constexpr std::string_view kFolderSyncFailed = "A mappa nem menthető lemezre";

// The largest previous file that is copied where it can't be linked: a larger
// one keeps no new backup rather than a cut one.
constexpr std::size_t kMaxCopiedBackup = std::size_t{64} << 20;

// A temporary name of ours, removed again unless it was put in place.
// Removing it is the last resort of a failed step, so its own failure is
// ignored.
class TemporaryName {
  public:
    explicit TemporaryName(FileSystem& files) : files_(files) {}
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName() {
        if (!path.empty()) {
            try {
                static_cast<void>(files_.Remove(path));
            } catch (...) {
            }
        }
    }

    fs::path path;

  private:
    FileSystem& files_;
};

// A temporary file and its name. The file is closed before its name is
// removed: Windows deletes no file that is still open.
struct TemporaryFile {
    explicit TemporaryFile(FileSystem& files) : name(files) {}

    TemporaryName name;
    std::unique_ptr<WritableFile> file;
};

struct StepError {
    ReplaceStep step;
    std::error_code error;
};

// Writes, flushes, syncs and closes; the first failure with its step.
std::optional<StepError> WriteThrough(WritableFile& file, std::span<const unsigned char> bytes,
                                      std::size_t piece) {
    piece = std::max<std::size_t>(piece, 1);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (const std::error_code error =
                file.Write(bytes.subspan(at, std::min(piece, bytes.size() - at)))) {
            return StepError{ReplaceStep::Write, error};
        }
    }
    if (const std::error_code error = file.Flush()) {
        return StepError{ReplaceStep::Write, error};
    }
    if (const std::error_code error = file.Sync()) {
        return StepError{ReplaceStep::Sync, error};
    }
    if (const std::error_code error = file.Close()) {
        return StepError{ReplaceStep::Sync, error};
    }
    return std::nullopt;
}

// Gives a temporary file that has no name yet a fresh one in `folder`.
std::error_code NameTemporary(TemporaryFile& temporary, const fs::path& folder) {
    if (!temporary.name.path.empty()) {
        return {};
    }
    std::error_code error;
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        fs::path candidate = TemporaryFileName(folder);
        error = temporary.file->LinkAs(candidate);
        if (!error) {
            temporary.name.path = std::move(candidate);
            return {};
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    return error;
}

// The previous file under a second, temporary name, ready to become the
// backup copy: `ready` is false when there is no previous file or no copy
// could be made.
struct BackupCopy {
    explicit BackupCopy(FileSystem& files) : copy(files) {}

    std::unique_ptr<FileGuard> guard;  // keeps a linked name guarded
    TemporaryFile copy;                // the link's name, or the copied file
    bool ready = false;
};

void PrepareBackup(FileSystem& files, const fs::path& previous, const fs::path& folder,
                   BackupCopy& backup) {
    std::error_code error;
    for (int attempt = 0; attempt < kNameTries; ++attempt) {
        fs::path candidate = TemporaryFileName(folder);
        error = files.GuardedHardLink(previous, candidate, backup.guard);
        if (!error) {
            backup.copy.name.path = std::move(candidate);
            backup.ready = true;
            return;
        }
        if (error != std::errc::file_exists) {
            break;
        }
    }
    if (error == std::errc::no_such_file_or_directory) {
        return;  // no previous file: nothing to keep
    }
    // No link: a synced copy.
    std::vector<unsigned char> bytes;
    if (files.ReadFile(previous, kMaxCopiedBackup + 1, bytes) || bytes.size() > kMaxCopiedBackup) {
        return;
    }
    if (files.CreateTemporary(folder, previous, backup.copy.file, backup.copy.name.path) ||
        WriteThrough(*backup.copy.file, bytes, bytes.size()) ||
        NameTemporary(backup.copy, folder)) {
        return;
    }
    backup.ready = true;
}

}  // namespace

std::optional<ReplaceFailure> ReplaceFileAtomically(const fs::path& path,
                                                    std::span<const unsigned char> bytes,
                                                    const ReplaceOptions& options,
                                                    FileSystem& files) {
    const auto failed = [&](ReplaceStep step, std::error_code error) {
        return ReplaceFailure{step, path, error};
    };
    fs::path target;
    if (const std::error_code error = files.ResolveTarget(path, target)) {
        return failed(ReplaceStep::Check, error);
    }
    // A bare file name lies in the working folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    files.RemoveStaleTemporaries(folder);

    TemporaryFile fresh(files);
    if (const std::error_code error =
            files.CreateTemporary(folder, target, fresh.file, fresh.name.path)) {
        return failed(ReplaceStep::Create, error);
    }
    if (options.rights) {
        if (const std::error_code error = fresh.file->SetRights(*options.rights)) {
            return failed(ReplaceStep::Create, error);
        }
    }
    if (const std::optional<StepError> error = WriteThrough(*fresh.file, bytes, options.piece)) {
        return failed(error->step, error->error);
    }
    if (const std::error_code error = NameTemporary(fresh, folder)) {
        return failed(ReplaceStep::Create, error);
    }

    const fs::path backupName = options.backupName ? options.backupName(target) : fs::path();
    BackupCopy backup(files);
    if (!backupName.empty()) {
        PrepareBackup(files, target, folder, backup);
    }

    if (const std::error_code error = files.Rename(fresh.name.path, target)) {
        return failed(ReplaceStep::Replace, error);
    }
    fresh.name.path.clear();
    // The new file is in place: only now may the older backup copy go.
    if (backup.ready && !files.Rename(backup.copy.name.path, backupName)) {
        backup.copy.name.path.clear();
    }
    // The new names must be on the disk as well before the save counts as done.
    if (const std::error_code error = files.SyncFolder(folder)) {
        return ReplaceFailure{ReplaceStep::FolderSync, folder, error};
    }
    return std::nullopt;
}

std::string_view ReplaceStepMessage(ReplaceStep step) {
    switch (step) {
        case ReplaceStep::Check:
        case ReplaceStep::Write:
            return kWriteFailed;
        case ReplaceStep::Create:
            return kCreateFailed;
        case ReplaceStep::Sync:
            return kSyncFailed;
        case ReplaceStep::Replace:
            return kReplaceFailed;
        case ReplaceStep::FolderSync:
            return kFolderSyncFailed;
    }
    return kWriteFailed;
}

void ReplaceFileOrThrow(const fs::path& path, std::span<const unsigned char> bytes,
                        const ReplaceOptions& options, FileSystem& files) {
    if (const std::optional<ReplaceFailure> failure =
            ReplaceFileAtomically(path, bytes, options, files)) {
        throw FileAccessError(ReplaceStepMessage(failure->step), failure->path, failure->error);
    }
}

}  // namespace valdorinka
