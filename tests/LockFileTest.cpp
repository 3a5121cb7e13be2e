// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "FailingFileSystem.h"
#include "TempFolder.h"
#include "datafile/LockFile.h"
#include "files/AtomicReplace.h"

namespace valdorinka {

// As a lock file's text, in the failures' messages.
void PrintTo(const LockHolder& holder, std::ostream* out) {
    *out << LockText(holder);
}

namespace {

using namespace std::chrono_literals;
using testing::TempFolder;

// No process has this id: it is above the largest id that POSIX systems and
// Windows hand out.
constexpr std::int64_t kNoProcess = 0x7FFFFFF0;

const LockClock::time_point kNow = LockClock::time_point(std::chrono::seconds(1'800'000'000));

void WriteLock(const std::filesystem::path& dataFile, const LockHolder& holder) {
    const std::string text = LockText(holder);
    testing::WriteBytes(LockFileName(dataFile), testing::Bytes(text.begin(), text.end()));
}

TEST(LockFileTest, TextRoundTripsAndOtherTextsAreNoLock) {
    const LockHolder holder{"Kovács Éva", "iroda-gép", 4321, kNow};
    EXPECT_EQ(ParseLockText(LockText(holder)), holder);
    std::string crlf;
    for (const char c : LockText(holder)) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    EXPECT_EQ(ParseLockText(crlf), holder) << "a copy edited on Windows";

    for (const char* text : {
             "",
             "VALDORINKA",
             "valdorinka-lock 2\nuser=a\nhost=b\nprocess=1\ntime=2\n",
             "valdorinka-lock 1\nuser=a\nhost=b\nprocess=1\n",
             "valdorinka-lock 1\nhost=b\nuser=a\nprocess=1\ntime=2\n",
             "valdorinka-lock 1\nuser=a\nhost=b\nprocess=x1\ntime=2\n",
             "valdorinka-lock 1\nuser=a\nhost=b\nprocess=1\ntime=2s\n",
         }) {
        EXPECT_EQ(ParseLockText(text), std::nullopt) << text;
    }
}

TEST(LockFileTest, StaleWhenItsProcessIsGoneHereOrWhenOlderThanADay) {
    const LockHolder self = ThisProcessHolder(kNow);
    struct Case {
        const char* what;
        std::string host;
        std::int64_t process;
        LockClock::duration age;
        bool stale;
    };
    const Case cases[] = {
        {"this process, just now", self.host, self.process, 0s, false},
        {"this process, almost a day ago", self.host, self.process, 23h + 59min, false},
        {"this process, over a day ago", self.host, self.process, 24h + 1s, true},
        {"a process gone on this host", self.host, kNoProcess, 0s, true},
        {"another host, whose processes can't be seen", "masik-gep", kNoProcess, 1h, false},
        {"another host, over a day ago", "masik-gep", self.process, 25h, true},
    };
    for (const Case& c : cases) {
        const LockHolder holder{"valaki", c.host, c.process, kNow - c.age};
        EXPECT_EQ(IsStaleLock(holder, kNow), c.stale) << c.what;
    }
    EXPECT_TRUE(ProcessRuns(self.process));
    EXPECT_FALSE(ProcessRuns(kNoProcess));
}

TEST(LockFileTest, HeldLockWritesOwnerOnlyLockBesideTheFileAndRemovesIt) {
    TempFolder folder;
    const auto dataFile = folder / "reg.dat";
    const auto other = folder / "masik.dat";
    {
        HeldLock lock;
        EXPECT_EQ(lock.Take(dataFile, LockClock::now()), std::nullopt);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{".reg.dat.vdk-lock"});
        const std::optional<LockHolder> written = ReadLock(dataFile);
        ASSERT_TRUE(written);
        EXPECT_EQ(written->process, ThisProcessHolder(kNow).process);
        EXPECT_EQ(written->host, ThisHost());
#if !defined(_WIN32)
        EXPECT_EQ(std::filesystem::status(LockFileName(dataFile)).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
        // A save beside it cleans up the stale temporaries of the folder,
        // and the lock file is none of them.
        EXPECT_FALSE(IsTemporaryFileName(LockFileName(dataFile)));
        ASSERT_FALSE(ReplaceFileAtomically(dataFile, testing::Bytes{1, 2, 3}, {}));
        EXPECT_EQ(ReadLock(dataFile), written);

        // Holding another file lets go of the first.
        EXPECT_EQ(lock.Take(other, LockClock::now()), std::nullopt);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{".masik.dat.vdk-lock", "reg.dat"}));
    }
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"reg.dat"}) << "released when destroyed";
}

TEST(LockFileTest, LiveLockOfAnotherHolderStaysTheirsAndStaleOneIsTakenOver) {
    TempFolder folder;
    const auto dataFile = folder / "reg.dat";
    // Whole seconds, as a lock file keeps them.
    const LockClock::time_point now = std::chrono::floor<std::chrono::seconds>(LockClock::now());
    const LockHolder elsewhere{"Kovács Éva", "masik-gep", 77, now - 1h};
    WriteLock(dataFile, elsewhere);
    {
        HeldLock lock;
        EXPECT_EQ(lock.Take(dataFile, now), elsewhere);
        EXPECT_EQ(LiveHolder(dataFile, now), elsewhere);
        EXPECT_TRUE(lock.File().empty());
    }
    EXPECT_EQ(ReadLock(dataFile), elsewhere) << "the window that did not take it leaves it";

    struct Case {
        const char* what;
        LockHolder stale;
    };
    const Case cases[] = {
        {"a process gone on this host", {"valaki", ThisHost(), kNoProcess, now}},
        {"over a day old", {elsewhere.user, elsewhere.host, elsewhere.process, now - 25h}},
        {"a file that is no lock", {}},
    };
    for (const Case& c : cases) {
        if (c.stale.user.empty()) {
            testing::WriteBytes(LockFileName(dataFile), {'x'});
        } else {
            WriteLock(dataFile, c.stale);
        }
        EXPECT_EQ(LiveHolder(dataFile, now), std::nullopt) << c.what;
        HeldLock lock;
        EXPECT_EQ(lock.Take(dataFile, now), std::nullopt) << c.what;
        EXPECT_EQ(ReadLock(dataFile), ThisProcessHolder(now)) << c.what;
        // Another holder takes it over as stale: releasing leaves theirs.
        WriteLock(dataFile, elsewhere);
        lock.Release();
        EXPECT_EQ(ReadLock(dataFile), elsewhere) << c.what;
    }
}

TEST(LockFileTest, LockThatCantBeWrittenIsGoneWithout) {
    TempFolder folder;
    testing::FailingFileSystem files;
    files.failAt = 0;
    files.kill = true;
    files.error = EACCES;
    HeldLock lock(files);
    EXPECT_EQ(lock.Take(folder / "reg.dat", LockClock::now()), std::nullopt);
    EXPECT_TRUE(lock.File().empty());
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace valdorinka
