// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file operations of the readers and writers of the program's files,
// behind one small interface so that tests can fail any step. Every operation
// reports its failure as an error code (errno values on POSIX, Windows error
// codes on Windows, FileError for the refusals of our own) and throws nothing
// but std::bad_alloc.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>
#include <type_traits>
#include <vector>

namespace valdorinka {

// Refusals of our own, beside the system's errors.
enum class FileError {
    // Something that is not a regular file (a folder, a FIFO, a device, a
    // socket) where a file is read or replaced. Its message is the reason
    // that the error reports show: "nem közönséges fájl".
    NotRegularFile = 1,
    // A file that another program keeps locked, which a save does not wait
    // for. Its message is empty: the step's message says it all.
    LockedByAnotherProgram = 2,
    // A symbolic link on the way to a file that is replaced, which another
    // user planted in a shared folder (world-writable, with the sticky bit,
    // as /tmp): it is not followed, so that no other user chooses where a
    // save writes. "más felhasználó szimbolikus linkje egy mindenki által
    // írható közös mappában"
    UntrustedLink = 3,
};

const std::error_category& FileErrorCategory() noexcept;
std::error_code make_error_code(FileError error) noexcept;

}  // namespace valdorinka

template <>
struct std::is_error_code_enum<valdorinka::FileError> : std::true_type {};

namespace valdorinka {

// A file open for writing. Destroying it closes it when Close was not called,
// ignoring errors.
class WritableFile {
  public:
    virtual ~WritableFile() = default;

    // Appends the bytes; they may be held in memory until Flush.
    virtual std::error_code Write(std::span<const unsigned char> bytes) = 0;
    // Hands what was written to the operating system.
    virtual std::error_code Flush() = 0;
    // Waits until the operating system has put the file's data on the disk.
    virtual std::error_code Sync() = 0;
    // Closes the file for writing. A temporary file stays guarded against
    // RemoveStaleTemporaries until the object is destroyed.
    virtual std::error_code Close() = 0;
    // Gives a temporary file that was created without a name the name `name`
    // in its folder; errc::file_exists when that name exists. Possible after
    // Close as well.
    virtual std::error_code LinkAs(const std::filesystem::path& name);
    // Gives the file the access rights `rights` in place of those it was
    // created with. Where the system keeps no such rights (Windows: the
    // folder's access list decides) nothing is done and it succeeds.
    virtual std::error_code SetRights(std::filesystem::perms rights);
};

// Keeps a name guarded against RemoveStaleTemporaries while it lives.
class FileGuard {
  public:
    virtual ~FileGuard() = default;
};

// What tells one file from another on its volume, whatever its names.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// What a file is and how it was last written: its identity, its size and its
// modification time (in the system's own ticks), to tell a file replaced or
// changed since.
struct FileStamp {
    FileIdentity identity;
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Creates `path`, which must not exist yet (errc::file_exists otherwise).
    // The new file gets the access rights, and where the system allows the
    // owner and group, of `rightsFrom` where that file exists, so that
    // replacing a private file keeps it private.
    virtual std::error_code CreateNew(const std::filesystem::path& path,
                                      const std::filesystem::path& rightsFrom,
                                      std::unique_ptr<WritableFile>& file) = 0;
    // Reads at most `limit` bytes from the start of the file. Anything that is
    // not a regular file (a symbolic link to one is) is refused with
    // FileError::NotRegularFile without being read, and nothing blocks on it.
    virtual std::error_code ReadFile(const std::filesystem::path& path, std::size_t limit,
                                     std::vector<unsigned char>& bytes) = 0;
    // A second name `link` for the existing file `existing`; `link` must not exist.
    virtual std::error_code HardLink(const std::filesystem::path& existing,
                                     const std::filesystem::path& link) = 0;
    // Atomically gives the file `from` the name `to`, replacing a file of that
    // name; afterwards `from` no longer exists.
    virtual std::error_code Rename(const std::filesystem::path& from,
                                   const std::filesystem::path& to) = 0;
    virtual std::error_code Remove(const std::filesystem::path& path) = 0;
    // Puts the folder's entries (new names, renames) on the disk. Where the
    // system has no such operation it does nothing and succeeds.
    virtual std::error_code SyncFolder(const std::filesystem::path& folder) = 0;

    // The file that a save to `path` replaces: `path` itself, or the file
    // that a symbolic link there points to, through every link, so that the
    // link stays a link. A link on the way (at the end or in the place of a
    // folder) that another user planted in a shared folder, world-writable
    // with the sticky bit, is not followed: FileError::UntrustedLink, unless
    // the link is the user's own or the folder owner's. Where that file
    // exists it must be a regular file
    // (else FileError::NotRegularFile) that the user may write (else the
    // system's reason, such as errc::permission_denied; a file without any
    // write bit counts as read-only for root too). By default `path`.
    virtual std::error_code ResolveTarget(const std::filesystem::path& path,
                                          std::filesystem::path& target);
    // Whether `a` and `b` are one file: the same device and inode (on Windows
    // the same volume and file index), so that another name, a hard link or a
    // symbolic link leads to it as well. False, without an error, when only
    // one of them exists. By default std::filesystem::equivalent.
    virtual std::error_code IsSameFile(const std::filesystem::path& a,
                                       const std::filesystem::path& b, bool& same);
    // A new temporary file in `folder` with the rights of `rightsFrom` (see
    // CreateNew). Where the system can, it has no name yet: `name` is empty
    // and the file is named with WritableFile::LinkAs, so that nothing is
    // left behind when the program dies before that. Otherwise `name` is a
    // fresh TemporaryFileName. While the file object lives, no
    // RemoveStaleTemporaries removes the file. By default a named file made
    // with CreateNew.
    virtual std::error_code CreateTemporary(const std::filesystem::path& folder,
                                            const std::filesystem::path& rightsFrom,
                                            std::unique_ptr<WritableFile>& file,
                                            std::filesystem::path& name);
    // HardLink, with `link` guarded against RemoveStaleTemporaries while
    // `guard` lives; FileError::LockedByAnotherProgram when another program
    // keeps `existing` locked for more than a moment. By default HardLink
    // without a guard.
    virtual std::error_code GuardedHardLink(const std::filesystem::path& existing,
                                            const std::filesystem::path& link,
                                            std::unique_ptr<FileGuard>& guard);
    // The identity of the file that the name `path` itself stands for (a
    // symbolic link is not followed, as a rename does not follow it). By
    // default errc::operation_not_supported.
    virtual std::error_code Identify(const std::filesystem::path& path, FileIdentity& identity);
    // The stamp of the file at `path`, through symbolic links (the file that a
    // read reads). By default errc::operation_not_supported.
    virtual std::error_code Stamp(const std::filesystem::path& path, FileStamp& stamp);
    // Removes the files in `folder` with a TemporaryFileName that no living
    // file object or guard of any process holds: what saves that were killed
    // left behind. Only what is provably such a file: a regular file (not
    // followed through a symbolic link) that belongs to the user saving. Never `target`, the file
    // being saved, whatever its name. Best effort: whatever fails is left. By default nothing.
    virtual void RemoveStaleTemporaries(const std::filesystem::path& folder,
                                        const std::filesystem::path& target);
};

// The system's files (POSIX or Windows).
FileSystem& SystemFileSystem();

// A fresh name for a temporary file in `folder`: a short name of a fixed
// length, whatever the name of the file it will replace, so that every name
// that can exist can be saved. Creating the file exclusively is what makes it
// safe; the random part only avoids clashes.
std::filesystem::path TemporaryFileName(const std::filesystem::path& folder);
// True for the file-name part of a TemporaryFileName: of its form, with the
// check that TemporaryFileName puts in it.
bool IsTemporaryFileName(const std::filesystem::path& name);

}  // namespace valdorinka
