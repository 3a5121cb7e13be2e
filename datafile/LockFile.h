// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lock file that tells who else has a data file open: a small text file
// beside it that names the user, the host, the process and the time. It is
// advice, not a system lock, so that it also reaches the other computers of a
// folder kept in step by a sync client: the window writes it while it holds
// the file, a second window tells its user who holds it, and the companion's
// import refuses to replace a held file unless forced.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/FileSystem.h"

namespace valdorinka {

using LockClock = std::chrono::system_clock;

struct LockHolder {
    std::string user;
    std::string host;
    std::int64_t process = 0;
    // When the lock was taken, in whole seconds.
    LockClock::time_point since;
    friend bool operator==(const LockHolder&, const LockHolder&) = default;
};

// The lock file of `dataFile`: ".<name>.vdk-lock" in its folder.
std::filesystem::path LockFileName(const std::filesystem::path& dataFile);

// This process as a holder, taking the lock at `now`.
LockHolder ThisProcessHolder(LockClock::time_point now);
// The name of this computer, as a lock names it.
std::string ThisHost();

// The lock file's text, UTF-8: a first line "valdorinka-lock 1", then the
// lines "user=", "host=", "process=" and "time=" (seconds since 1970 UTC).
std::string LockText(const LockHolder& holder);
// The holder of a lock file's text; nothing for a text that is no lock.
std::optional<LockHolder> ParseLockText(std::string_view text);

// The holder that the lock file of `dataFile` names; nothing where there is
// no lock file, or one that can't be read or is no lock.
std::optional<LockHolder> ReadLock(const std::filesystem::path& dataFile,
                                   FileSystem& files = SystemFileSystem());

// Whether a process of this computer runs with the id `process`.
bool ProcessRuns(std::int64_t process);

// A lock is stale when it is older than a day at `now`, or when it names
// this computer and a process that no longer runs; a stale lock is taken
// over without a word.
bool IsStaleLock(const LockHolder& holder, LockClock::time_point now);

// The holder of a live lock of `dataFile`; nothing where the file is free or
// its lock is stale.
std::optional<LockHolder> LiveHolder(const std::filesystem::path& dataFile,
                                     LockClock::time_point now,
                                     FileSystem& files = SystemFileSystem());

// The holder's name in a message: "user (host), YYYY.MM.DD HH:MM óta", in
// local time.
std::string HolderDescription(const LockHolder& holder);
// What tells that a window of the program holds the file: "A fájl meg van
// nyitva a programban: <HolderDescription>."
std::string HeldFileMessage(const LockHolder& holder);

// The lock that one window holds on its file. Take writes the lock file
// (atomically, for its owner alone) unless a live lock of another holder
// names the file; that holder keeps it, and Take returns it. Release removes
// the lock file where it is still the one written here. Where a lock can't
// be written (a read-only folder) the window goes on without one.
class HeldLock {
  public:
    explicit HeldLock(FileSystem& files = SystemFileSystem()) : files_(files) {}
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { Release(); }

    // Releases a lock held on another file, then takes the lock of `dataFile`.
    std::optional<LockHolder> Take(const std::filesystem::path& dataFile,
                                   LockClock::time_point now);
    void Release();
    // The data file whose lock is held; empty when none.
    const std::filesystem::path& File() const { return file_; }

  private:
    FileSystem& files_;
    std::filesystem::path file_;
    LockHolder written_;
};

}  // namespace valdorinka
