/*
 * Implements FileSystem and WritableFile twice, over Win32 handles and over POSIX descriptors, and
 * _WIN32 picks one at compile time. CreateNew hands out a SystemFile that owns its handle: Write
 * only gathers bytes in memory, Flush passes them to the system, Sync waits for the disk and Close
 * ends the file, so a writer has to call them in that order. The path operations keep nothing
 * between calls. Failures go through LastError, which reads the thread's last error and so must
 * run before another system call can change it.
 */
#include "datafile/FileSystem.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

#include <algorithm>

namespace valdorinka {
namespace {

#ifdef _WIN32

// The two cases a caller may want to tell apart become generic codes, so that a comparison with
// std::errc holds without relying on how the library maps Windows numbers. Other errors keep their
// Windows number.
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

    // Clears the buffer only after all of it went out. Sync and Close don't call this, so bytes
    // still pending at Close never reach the file.
    std::error_code Flush() override {
        std::size_t done = 0;
        while (done < pending_.size()) {
            // WriteFile counts in 32 bits, so one call gets at most 1 GiB: a buffer of 2.5 GiB
            // takes at least three calls.
            const DWORD chunk =
                static_cast<DWORD>(std::min<std::size_t>(pending_.size() - done, 1u << 30));
            DWORD written = 0;
            if (!WriteFile(handle_, pending_.data() + done, chunk, &written, nullptr)) {
                return LastError();
            }
            // Advances by what was really written, which may be less than the chunk.
            done += written;
        }
        pending_.clear();
        return {};
    }

    std::error_code Sync() override {
        return FlushFileBuffers(handle_) ? std::error_code() : LastError();
    }

    // The member is reset before the handle is closed, so that the destructor can't close it a
    // second time, even when CloseHandle fails.
    std::error_code Close() override {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) ? std::error_code() : LastError();
    }

  private:
    HANDLE handle_;
    std::vector<unsigned char> pending_;
};

class SystemFileSystemImpl : public FileSystem {
  public:
    // The new file inherits the folder's access rights, as every file there does.
    std::error_code CreateNew(const std::filesystem::path& path, const std::filesystem::path&,
                              std::unique_ptr<WritableFile>& file) override {
        // CREATE_NEW checks for the name and creates the file in one step, so two writers can't
        // both get it. Share mode 0 keeps others from opening the file until it is closed.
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
        // The share flags let the read succeed while another program has the file open for reading
        // or writing.
        const HANDLE handle =
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            return LastError();
        }
        bytes.clear();
        std::error_code result;
        unsigned char chunk[65536];
        while (bytes.size() < limit) {
            // Never asks for more than is left of the limit: with a limit of 70000 the first
            // request is for 65536 bytes and, if that is filled, the next for 4464.
            const DWORD want = static_cast<DWORD>(std::min(sizeof chunk, limit - bytes.size()));
            DWORD got = 0;
            // The :: is needed, since the member function of the same name hides the Windows one.
            if (!::ReadFile(handle, chunk, want, &got, nullptr)) {
                // Taken here, before CloseHandle below can replace the error. The bytes read so
                // far stay in `bytes`.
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
        // Windows takes the new name first, the reverse of this method's parameters.
        return CreateHardLinkW(link.c_str(), existing.c_str(), nullptr) ? std::error_code()
                                                                        : LastError();
    }

    std::error_code Rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override {
        // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a
        // copy, which would not be atomic.
        return MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? std::error_code()
                   : LastError();
    }

    std::error_code Remove(const std::filesystem::path& path) override {
        return DeleteFileW(path.c_str()) ? std::error_code() : LastError();
    }

    // Windows writes a folder's entries through with MOVEFILE_WRITE_THROUGH.
    std::error_code SyncFolder(const std::filesystem::path&) override { return {}; }
};

#else

// errno values are what the generic category holds, so EEXIST from CreateNew compares equal to
// errc::file_exists with no mapping.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

class SystemFile : public WritableFile {
  public:
    explicit SystemFile(int fd) : fd_(fd) {}
    ~SystemFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    std::error_code Write(std::span<const unsigned char> bytes) override {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        return {};
    }

    std::error_code Flush() override {
        std::size_t done = 0;
        // write() may take only part of the range: if 6 of 10 bytes go out, the next round starts
        // at offset 6 and asks for 4.
        while (done < pending_.size()) {
            const ssize_t written = ::write(fd_, pending_.data() + done, pending_.size() - done);
            if (written < 0) {
                // A signal came before anything was written, so the same range is tried again.
                if (errno == EINTR) {
                    continue;
                }
                return LastError();
            }
            done += static_cast<std::size_t>(written);
        }
        pending_.clear();
        return {};
    }

    std::error_code Sync() override {
#ifdef F_FULLFSYNC
        // macOS: fsync alone leaves the data in the drive's cache.
        if (::fcntl(fd_, F_FULLFSYNC) == 0) {
            return {};
        }
#endif
        // Also reached on macOS when the file system refuses F_FULLFSYNC.
        return ::fsync(fd_) == 0 ? std::error_code() : LastError();
    }

    // The descriptor is forgotten before close(), whatever that returns: its number may soon
    // belong to another file, which a second close would hit.
    std::error_code Close() override {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code() : LastError();
    }

  private:
    int fd_;
    std::vector<unsigned char> pending_;
};

class SystemFileSystemImpl : public FileSystem {
  public:
    std::error_code CreateNew(const std::filesystem::path& path,
                              const std::filesystem::path& rightsFrom,
                              std::unique_ptr<WritableFile>& file) override {
        struct stat model {};
        // stat() follows a symbolic link, so the rights are those of its target. Where the model
        // is missing or can't be read, the file is created with 0666 less the umask.
        const bool haveModel = !rightsFrom.empty() && ::stat(rightsFrom.c_str(), &model) == 0;
        // Created private, then given the model's rights: never more open than either.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              haveModel ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0) {
            return LastError();
        }
        // fchmod() isn't subject to the umask: for a model of 0640 the file starts as 0600 and
        // ends as 0640, even under a umask of 077.
        if (haveModel) {
            // A failure leaves the file readable by its owner only, which is safe.
            (void)::fchmod(fd, model.st_mode & 07777);
        }
        file = std::make_unique<SystemFile>(fd);
        return {};
    }

    // `bytes` is left as it was when the open fails, and holds what was read up to then when a
    // later read fails. Reaching the limit is no error, so the caller isn't told whether the file
    // goes on.
    std::error_code ReadFile(const std::filesystem::path& path, std::size_t limit,
                             std::vector<unsigned char>& bytes) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return LastError();
        }
        bytes.clear();
        std::error_code result;
        unsigned char chunk[65536];
        while (bytes.size() < limit) {
            const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, limit - bytes.size()));
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                // Saved before close(), which may set errno itself.
                result = LastError();
                break;
            }
            if (got == 0) {
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        ::close(fd);
        return result;
    }

    std::error_code HardLink(const std::filesystem::path& existing,
                             const std::filesystem::path& link) override {
        // Following a symbolic link, so that the link's target is what is kept.
        return ::linkat(AT_FDCWD, existing.c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? std::error_code()
                   : LastError();
    }

    std::error_code Rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override {
        // rename() does nothing when both names are links to one file, which
        // would leave `from` behind; `to` already names the file then.
        struct stat a {};
        struct stat b {};
        // Device and inode together identify a file, as inode numbers repeat between file systems.
        // lstat() looks at a link itself, as rename() does. If `to` doesn't exist, its lstat()
        // fails and the plain rename below is done.
        if (::lstat(from.c_str(), &a) == 0 && ::lstat(to.c_str(), &b) == 0 &&
            a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
            return ::unlink(from.c_str()) == 0 ? std::error_code() : LastError();
        }
        return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
    }

    std::error_code Remove(const std::filesystem::path& path) override {
        return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
    }

    // Syncing a file doesn't guarantee that its name is on the disk too; the folder that holds the
    // entry needs its own fsync().
    std::error_code SyncFolder(const std::filesystem::path& folder) override {
        // A bare file name has an empty parent path, which stands for the working folder.
        const int fd =
            ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return LastError();
        }
        std::error_code result;
        if (::fsync(fd) != 0 && errno != EINVAL) {  // EINVAL: the file system can't sync folders
            result = LastError();
        }
        ::close(fd);
        return result;
    }
};

#endif

}  // namespace

// Created at the first call and shared by all callers. It has no data members, and the reference
// stays valid until the program's static objects are destroyed.
FileSystem& SystemFileSystem() {
    static SystemFileSystemImpl files;
    return files;
}

}  // namespace valdorinka
