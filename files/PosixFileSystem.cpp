// SPDX-License-Identifier: GPL-3.0-or-later
// The system's files on POSIX systems.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <string>
#include <thread>

#include "files/FileSystem.h"
#include "files/TemporaryNames.h"

namespace valdorinka {
namespace {

// As many symbolic links as the system itself follows in one path.
constexpr int kMaxLinkHops = 40;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Every living temporary name of ours refers to a file on which some process
// holds a shared flock; RemoveStaleTemporaries removes only what it can lock
// exclusively.
bool Guard(int fd) {
    while (::flock(fd, LOCK_SH) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

// How long a save lets another program's lock on the previous file go before
// it gives up, and how often it tries meanwhile. Our own clean-up locks a file
// for a moment too.
constexpr std::chrono::milliseconds kLockPatience{500};
constexpr std::chrono::milliseconds kLockRetry{10};

// Guard for a file that other programs may have locked: never waits on their
// lock for more than kLockPatience.
std::error_code GuardWithoutWaiting(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    while (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return LastError();
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            return make_error_code(FileError::LockedByAnotherProgram);
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    return {};
}

// The rights, and where the system allows the owner and group, of `model`.
// Failures leave the file private to its creator, which is safe.
void TakeRightsFrom(int fd, const struct stat& model) {
    if (::fchown(fd, model.st_uid, model.st_gid) != 0) {
        // Where the owner can't be kept, the group alone may be.
        [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), model.st_gid);
    }
    // After the owner: a change of owner may clear some of the mode's bits.
    (void)::fchmod(fd, model.st_mode & 07777);
}

// The name of an open file for linkat, where /proc gives one.
std::string ProcFdPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool HaveProcFd() {
    static const bool have = ::access("/proc/self/fd", X_OK) == 0;
    return have;
}

// Whether the link `link`, found in the folder `folder`, may be followed by
// this user: in a shared folder (world-writable, with the sticky bit, as
// /tmp) only a link of the user's own or of the folder's owner is, as the
// system itself allows where it guards shared folders. A link that another
// user planted there would otherwise choose the file that a save replaces.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return link.st_uid == ::geteuid() || (folder.st_mode & kShared) != kShared ||
           link.st_uid == folder.st_uid;
}

// `path` with every symbolic link on its way followed, name by name, each
// only where MayFollow allows it (else FileError::UntrustedLink). The part
// from the first name that does not exist yet is kept as it is written, so
// that a link to a file still to be made is followed as well.
std::error_code FollowLinks(const std::filesystem::path& path, std::filesystem::path& resolved) {
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error) {
        return error;
    }
    const std::filesystem::path names = whole.relative_path();
    std::deque<std::filesystem::path> rest(names.begin(), names.end());
    resolved = whole.root_path();
    int hops = 0;
    while (!rest.empty()) {
        const std::filesystem::path name = std::move(rest.front());
        rest.pop_front();
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            resolved = resolved.parent_path();  // `resolved` holds no link
            continue;
        }
        const std::filesystem::path next = resolved / name;
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                return LastError();
            }
            resolved = next;
            for (const std::filesystem::path& later : rest) {
                resolved /= later;
            }
            resolved = resolved.lexically_normal();
            return {};
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = next;
            continue;
        }
        struct stat folder {};
        if (::stat(resolved.c_str(), &folder) != 0) {
            return LastError();
        }
        if (!MayFollow(info, folder)) {
            return make_error_code(FileError::UntrustedLink);
        }
        if (++hops > kMaxLinkHops) {
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        }
        const std::filesystem::path to = std::filesystem::read_symlink(next, error);
        if (error) {
            return error;
        }
        if (to.is_absolute()) {
            resolved = to.root_path();
        }
        const std::filesystem::path further = to.relative_path();
        rest.insert(rest.begin(), further.begin(), further.end());
    }
    return {};
}

class SystemFile : public WritableFile {
  public:
    // `guard` keeps the flock and the file after Close.
    SystemFile(int fd, int guard) : fd_(fd), guard_(guard) {}
    ~SystemFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (guard_ >= 0) {
            ::close(guard_);
        }
    }

    std::error_code Write(std::span<const unsigned char> bytes) override {
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
        return {};
    }

    std::error_code Flush() override {
        std::size_t done = 0;
        while (done < pending_.size()) {
            const ssize_t written = ::write(fd_, pending_.data() + done, pending_.size() - done);
            if (written < 0) {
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
        return ::fsync(fd_) == 0 ? std::error_code() : LastError();
    }

    std::error_code Close() override {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code() : LastError();
    }

    std::error_code LinkAs(const std::filesystem::path& name) override {
        if (guard_ < 0) {
            return std::make_error_code(std::errc::bad_file_descriptor);
        }
        const std::string self = ProcFdPath(guard_);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? std::error_code()
                   : LastError();
    }

    std::error_code SetRights(std::filesystem::perms rights) override {
        // The guard is the same open file, and it outlives Close.
        return ::fchmod(fd_ >= 0 ? fd_ : guard_, static_cast<mode_t>(rights) & 07777) == 0
                   ? std::error_code()
                   : LastError();
    }

  private:
    int fd_;
    int guard_;
    std::vector<unsigned char> pending_;
};

class DescriptorGuard : public FileGuard {
  public:
    explicit DescriptorGuard(int fd) : fd_(fd) {}
    ~DescriptorGuard() override { ::close(fd_); }

  private:
    int fd_;
};

// Wraps a new, guarded file descriptor; closes it on failure.
std::error_code Wrap(int fd, std::unique_ptr<WritableFile>& file) {
    if (!Guard(fd)) {
        const std::error_code error = LastError();
        ::close(fd);
        return error;
    }
    const int guard = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (guard < 0) {
        const std::error_code error = LastError();
        ::close(fd);
        return error;
    }
    file = std::make_unique<SystemFile>(fd, guard);
    return {};
}

class SystemFileSystemImpl : public FileSystem {
  public:
    std::error_code CreateNew(const std::filesystem::path& path,
                              const std::filesystem::path& rightsFrom,
                              std::unique_ptr<WritableFile>& file) override {
        struct stat model {};
        const bool haveModel = !rightsFrom.empty() && ::stat(rightsFrom.c_str(), &model) == 0;
        // Created private, then given the model's rights: never more open than either.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              haveModel ? S_IRUSR | S_IWUSR : 0666);
        if (fd < 0) {
            return LastError();
        }
        std::unique_ptr<WritableFile> created;
        if (const std::error_code error = Wrap(fd, created)) {
            ::unlink(path.c_str());
            return error;
        }
        // Between the creation and the flock a clean-up of another process
        // may have taken the name away; a fresh name is then the way out.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) != 0 || ::lstat(path.c_str(), &named) != 0 ||
            !SameFile(opened, named)) {
            return std::make_error_code(std::errc::file_exists);
        }
        if (haveModel) {
            TakeRightsFrom(fd, model);
        }
        file = std::move(created);
        return {};
    }

    std::error_code CreateTemporary(const std::filesystem::path& folder,
                                    const std::filesystem::path& rightsFrom,
                                    std::unique_ptr<WritableFile>& file,
                                    std::filesystem::path& name) override {
#ifdef O_TMPFILE
        if (HaveProcFd()) {
            struct stat model {};
            const bool haveModel = !rightsFrom.empty() && ::stat(rightsFrom.c_str(), &model) == 0;
            const std::filesystem::path in = folder.empty() ? std::filesystem::path(".") : folder;
            const int fd = ::open(in.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                                  haveModel ? S_IRUSR | S_IWUSR : 0666);
            if (fd >= 0) {
                if (const std::error_code error = Wrap(fd, file)) {
                    return error;
                }
                if (haveModel) {
                    TakeRightsFrom(fd, model);
                }
                name.clear();
                return {};
            }
            // File systems without unnamed files say so in one of these ways
            // (EISDIR: a kernel that does not know O_TMPFILE).
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                return LastError();
            }
        }
#endif
        return FileSystem::CreateTemporary(folder, rightsFrom, file, name);
    }

    std::error_code ReadFile(const std::filesystem::path& path, std::size_t limit,
                             std::vector<unsigned char>& bytes) override {
        // Without O_NONBLOCK, opening a FIFO waits for a writer.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            return LastError();
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            const std::error_code error = LastError();
            ::close(fd);
            return error;
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            return make_error_code(FileError::NotRegularFile);
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0) {
            (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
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

    // The link is made from an open, locked descriptor of `existing`, so it
    // names exactly the file that is guarded, even when `existing` is being
    // replaced at the same moment.
    std::error_code GuardedHardLink(const std::filesystem::path& existing,
                                    const std::filesystem::path& link,
                                    std::unique_ptr<FileGuard>& guard) override {
        const int fd = ::open(existing.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            if (errno == EACCES) {
                return HardLink(existing, link);  // linked all the same, unguarded
            }
            return LastError();
        }
        auto held = std::make_unique<DescriptorGuard>(fd);
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            return LastError();
        }
        if (!S_ISREG(info.st_mode)) {
            return make_error_code(FileError::NotRegularFile);
        }
        if (const std::error_code error = GuardWithoutWaiting(fd)) {
            return error;
        }
        if (HaveProcFd()) {
            const std::string self = ProcFdPath(fd);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                return LastError();
            }
        } else {
            if (const std::error_code error = HardLink(existing, link)) {
                return error;
            }
            struct stat linked {};
            if (::lstat(link.c_str(), &linked) != 0 || !SameFile(info, linked)) {
                ::unlink(link.c_str());
                return std::make_error_code(std::errc::resource_unavailable_try_again);
            }
        }
        guard = std::move(held);
        return {};
    }

    std::error_code Rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) {
            return LastError();
        }
        // rename() does nothing when both names are links to one file, which
        // leaves `from` behind; `to` already names the file then.
        struct stat a {};
        struct stat b {};
        if (::lstat(from.c_str(), &a) == 0 && ::lstat(to.c_str(), &b) == 0 && SameFile(a, b)) {
            return ::unlink(from.c_str()) == 0 ? std::error_code() : LastError();
        }
        return {};
    }

    std::error_code Identify(const std::filesystem::path& path, FileIdentity& identity) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return LastError();
        }
        identity = {static_cast<std::uint64_t>(info.st_dev),
                    static_cast<std::uint64_t>(info.st_ino)};
        return {};
    }

    std::error_code Stamp(const std::filesystem::path& path, FileStamp& stamp) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return LastError();
        }
        stamp = {.identity = {static_cast<std::uint64_t>(info.st_dev),
                              static_cast<std::uint64_t>(info.st_ino)},
                 .size = static_cast<std::uint64_t>(info.st_size),
                 .modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                             info.st_mtim.tv_nsec};
        return {};
    }

    std::error_code Remove(const std::filesystem::path& path) override {
        return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
    }

    std::error_code SyncFolder(const std::filesystem::path& folder) override {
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

    std::error_code ResolveTarget(const std::filesystem::path& path,
                                  std::filesystem::path& target) override {
        // Every link on the way is checked, in the folders as well, since the
        // system follows those of a name it is given without asking.
        std::filesystem::path resolved;
        if (const std::error_code error = FollowLinks(path, resolved)) {
            return error;
        }
        // A link at the end is replaced by its target, so the link stays.
        std::error_code error;
        target = std::filesystem::is_symlink(path, error) ? resolved : path;
        struct stat info {};
        if (::stat(target.c_str(), &info) != 0) {
            return errno == ENOENT ? std::error_code() : LastError();
        }
        if (!S_ISREG(info.st_mode)) {
            return make_error_code(FileError::NotRegularFile);
        }
        // The rename would replace a file that the user may not write; the
        // system's own check tells, root and immutable files included.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            return LastError();
        }
        // That check passes every file for root; a file without any write bit
        // (mode 444) is read-only for root as well.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
            return std::make_error_code(std::errc::permission_denied);
        }
        return {};
    }

    void RemoveStaleTemporaries(const std::filesystem::path& folder,
                                const std::filesystem::path& target) override {
        for (const std::filesystem::path& name : TemporaryNamesIn(folder, target)) {
            const int fd =
                ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
            if (fd < 0) {
                continue;
            }
            struct stat opened {};
            struct stat named {};
            // Another user's file is left alone, by root too. (Root's killed
            // save of another user's file leaves a temporary of that user,
            // which that user's next save in the folder removes.)
            if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                opened.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                ::lstat(name.c_str(), &named) == 0 && SameFile(opened, named)) {
                ::unlink(name.c_str());
            }
            ::close(fd);
        }
    }
};

}  // namespace

FileSystem& SystemFileSystem() {
    static SystemFileSystemImpl files;
    return files;
}

}  // namespace valdorinka
