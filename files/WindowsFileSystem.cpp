// SPDX-License-Identifier: GPL-3.0-or-later
// The system's files on Windows.
#include "files/FileSystem.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>

#include "files/TemporaryNames.h"

namespace valdorinka {
namespace {

std::error_code LastError() {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return {static_cast<int>(error), std::system_category()};
}

// The handle is opened without FILE_SHARE_DELETE, so while it is open no one
// can delete the file: that is its guard against RemoveStaleTemporaries.
class SystemFile : public WritableFile {
  public:
    explicit SystemFile(HANDLE handle) : handle_(handle) {}
    ~SystemFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }

    std::error_code Write(std::span<const unsigned char> bytes) override {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        return {};
    }

    std::error_code Flush() override {
        std::size_t done = 0;
        while (done < pending_.size()) {
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(pending_.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(handle_, pending_.data() + done, chunk, &written, nullptr)) {
                return LastError();
            }
            done += written;
        }
        pending_.clear();
        return {};
    }

    std::error_code Sync() override {
        return FlushFileBuffers(handle_) ? std::error_code() : LastError();
    }

    std::error_code Close() override {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) ? std::error_code() : LastError();
    }

  private:
    HANDLE handle_;
    std::vector<unsigned char> pending_;
};

// The system's information on the file at `path`: the name itself with
// FILE_FLAG_OPEN_REPARSE_POINT among `flags`, else the file a link leads to.
std::error_code FileInformation(const std::filesystem::path& path, DWORD flags,
                                BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    const std::error_code error = known ? std::error_code() : LastError();
    CloseHandle(handle);
    return error;
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// The identity of the file that the name itself stands for (not following a
// symbolic link, as a rename does not).
std::error_code IdentifyName(const std::filesystem::path& path, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    const std::error_code error = FileInformation(path, FILE_FLAG_OPEN_REPARSE_POINT, info);
    if (!error) {
        identity = IdentityOf(info);
    }
    return error;
}

// True when both names are links to one existing file.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    FileIdentity first;
    FileIdentity second;
    return !IdentifyName(a, first) && !IdentifyName(b, second) && first == second;
}

class SystemFileSystemImpl : public FileSystem {
  public:
    // The new file inherits the folder's access rights, as every file there does.
    std::error_code CreateNew(const std::filesystem::path& path, const std::filesystem::path&,
                              std::unique_ptr<WritableFile>& file) override {
        const HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return LastError();
        }
        file = std::make_unique<SystemFile>(handle);
        return {};
    }

    std::error_code ReadFile(const std::filesystem::path& path, std::size_t limit,
                             std::vector<unsigned char>& bytes) override {
        const HANDLE handle =
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return LastError();
        }
        if (GetFileType(handle) != FILE_TYPE_DISK) {
            CloseHandle(handle);
            return make_error_code(FileError::NotRegularFile);
        }
        bytes.clear();
        std::error_code result;
        unsigned char chunk[65536];
        while (bytes.size() < limit) {
            const DWORD want = static_cast<DWORD>(std::min(sizeof chunk, limit - bytes.size()));
            DWORD got = 0;
            if (!::ReadFile(handle, chunk, want, &got, nullptr)) {
                result = LastError();
                break;
            }
            if (got == 0) {
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        CloseHandle(handle);
        return result;
    }

    std::error_code HardLink(const std::filesystem::path& existing,
                             const std::filesystem::path& link) override {
        return CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) ? std::error_code()
                                                                        : LastError();
    }

    std::error_code Rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override {
        // A rename between two links to one file can succeed and leave `from`
        // behind (Wine does, as POSIX rename() does); `to` already names the
        // file then.
        if (SameFile(from, to)) {
            return DeleteFileW(from.c_str()) ? std::error_code() : LastError();
        }
        return MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? std::error_code()
                   : LastError();
    }

    std::error_code Identify(const std::filesystem::path& path, FileIdentity& identity) override {
        return IdentifyName(path, identity);
    }

    std::error_code Stamp(const std::filesystem::path& path, FileStamp& stamp) override {
        BY_HANDLE_FILE_INFORMATION info{};
        const std::error_code error = FileInformation(path, 0, info);
        if (!error) {
            stamp = {.identity = IdentityOf(info),
                     .size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                     .modified = static_cast<std::int64_t>(
                         (std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                         info.ftLastWriteTime.dwLowDateTime)};
        }
        return error;
    }

    std::error_code Remove(const std::filesystem::path& path) override {
        return DeleteFileW(path.c_str()) ? std::error_code() : LastError();
    }

    // Windows writes a folder's entries through with MOVEFILE_WRITE_THROUGH.
    std::error_code SyncFolder(const std::filesystem::path&) override { return {}; }

    std::error_code ResolveTarget(const std::filesystem::path& path,
                                  std::filesystem::path& target) override {
        target = path;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const std::error_code error = LastError();
            return error == std::errc::no_such_file_or_directory ? std::error_code() : error;
        }
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
            return make_error_code(FileError::NotRegularFile);
        }
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return {ERROR_ACCESS_DENIED, std::system_category()};
        }
        return {};
    }

    // A file still open in a running save can't be deleted, so the attempt
    // is what tells a stale file from a live one. Between its closing and its
    // rename a new file is not open, nor is the second name of a previous
    // file: a save running at the same moment may take them away, which fails
    // that save or costs it its new backup copy, never a data file.
    void RemoveStaleTemporaries(const std::filesystem::path& folder,
                                const std::filesystem::path& target) override {
        for (const std::filesystem::path& name : TemporaryNamesIn(folder, target)) {
            DeleteFileW(name.c_str());
        }
    }
};

}  // namespace

FileSystem& SystemFileSystem() {
    static SystemFileSystemImpl files;
    return files;
}

}  // namespace valdorinka
