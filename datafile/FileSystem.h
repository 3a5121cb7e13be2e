#pragma once

// The file operations of the data-file reader and writer, behind one small
// interface so that tests can fail any step. Every operation reports its
// failure as an error code (errno values on POSIX, Windows error codes on
// Windows) and throws nothing but std::bad_alloc.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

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
    virtual std::error_code Close() = 0;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Creates `path`, which must not exist yet (errc::file_exists otherwise).
    // The new file gets the access rights of `rightsFrom` where that file
    // exists, so that replacing a private file keeps it private.
    virtual std::error_code CreateNew(const std::filesystem::path& path,
                                      const std::filesystem::path& rightsFrom,
                                      std::unique_ptr<WritableFile>& file) = 0;
    // Reads at most `limit` bytes from the start of the file.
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
};

// The system's files (POSIX or Windows).
FileSystem& SystemFileSystem();

}  // namespace valdorinka
