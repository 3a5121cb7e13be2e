// SPDX-License-Identifier: GPL-3.0-or-later
// The edges of saving and reading a data file on a real file system: a backup
// copy that can't be replaced, files the user may not write, symbolic links,
// owners, the longest names, and special files that must never be read.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "FailingFileSystem.h"
#include "OtherUser.h"
#include "RegisterFixtures.h"
#include "TempFolder.h"
#include "datafile/DataFile.h"
#include "files/FileSystem.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::NoPassword;
using testing::PutHolding;
using testing::ReadBytes;
using testing::TempFolder;

constexpr int kYear = 2024;

const testing::Holding kFirst{"Első", "1000", "5,25", "12", "2020.01.01"};
const testing::Holding kSecond{"Második", "2000", "7,50", "6", "2021.02.02"};

class SaveEdges : public ::testing::Test {
  protected:
    // Saves a register holding `holding` to `path`, with a backup copy.
    void Save(const fs::path& path, const testing::Holding& holding) {
        RegisterGrid grid;
        PutHolding(grid, 0, holding);
        state.CurrentFileName = path;
        ASSERT_EQ(SaveDataFile(state, grid, true, kYear), SaveOutcome::Saved);
    }
    // The bytes that a save of `holding` writes.
    Bytes Version(const testing::Holding& holding) {
        const fs::path scratch = folder / "version.scratch";
        FileState scratchState;
        RegisterGrid grid;
        PutHolding(grid, 0, holding);
        scratchState.CurrentFileName = scratch;
        EXPECT_EQ(SaveDataFile(scratchState, grid, false, kYear), SaveOutcome::Saved);
        Bytes bytes = ReadBytes(scratch);
        fs::remove(scratch);
        return bytes;
    }

    TempFolder folder;
    FileState state;
};

// A backup copy that can't be made never stops the save, and the save tells
// why: here the backup's name is taken by a folder.
TEST_F(SaveEdges, ABackupThatCantBeReplacedNeverStopsTheSave) {
    fs::create_directory(folder / "p.bak");
    testing::WriteBytes(folder / "p.bak" / "inside", {1, 2, 3});
    state.CurrentFileName = folder / "p.dat";
    RegisterGrid grid;
    PutHolding(grid, 0, kFirst);
    // No previous file: nothing to keep, nothing to tell.
    EXPECT_EQ(SaveDataFile(state, grid, true, kYear).refusal, "");
    PutHolding(grid, 0, kSecond);
    const Outcome<SaveOutcome> saved = SaveDataFile(state, grid, true, kYear);
    EXPECT_EQ(saved.kind, SaveOutcome::Saved);
    EXPECT_EQ(
        saved.refusal.rfind(
            std::string(kBackupNotMadeMessage) + ": " + (folder / "p.bak").string() + ": ", 0),
        0u)
        << saved.refusal;
    EXPECT_EQ(ReadBytes(folder / "p.dat"), Version(kSecond));
    EXPECT_TRUE(fs::is_directory(folder / "p.bak"));
    EXPECT_EQ(ReadBytes(folder / "p.bak" / "inside"), (Bytes{1, 2, 3}));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.bak", "p.dat"}));
}

// The temporary names do not grow with the file's name: a name of 255 bytes
// (125 two-byte letters and "x.dat") saves, and so does its backup copy.
TEST_F(SaveEdges, TheLongestNameSaves) {
    std::string name;
    for (int i = 0; i < 125; ++i) {
        name += "é";
    }
    name += "x.dat";
    ASSERT_EQ(name.size(), 255u);
    const fs::path path = folder.Path() / fs::u8path(name);
    Save(path, kFirst);
    Save(path, kSecond);
    std::string backup = name;
    backup.replace(backup.size() - 4, 4, ".bak");
    EXPECT_EQ(ReadBytes(path), Version(kSecond));
    EXPECT_EQ(ReadBytes(folder.Path() / fs::u8path(backup)), Version(kFirst));
    EXPECT_EQ(folder.Names().size(), 2u) << "no temporary file is left";
    RegisterGrid grid;
    EXPECT_EQ(ReadDataFile(path, state, grid, NoPassword, 0, kYear), OpenOutcome::Opened);
    EXPECT_EQ(grid.Cell(ColName, 0), kSecond.name);
}

// A data file whose own name has the form of our temporary names, directly or
// as the target of a symbolic link, is the file saved, never a stale
// temporary: a save that fails (here the disk is full when the new file is
// created) keeps it, and one that succeeds keeps its previous version as the
// backup copy.
TEST_F(SaveEdges, ADataFileNamedLikeATemporaryIsNeverRemovedAsStale) {
    struct Case {
        fs::path saved;  // the name saved to
        fs::path file;   // the file it names
    };
    const Bytes first = Version(kFirst);
    const Bytes second = Version(kSecond);
    std::vector<Case> cases;
    const fs::path direct = TemporaryFileName(folder.Path());
    cases.push_back({direct, direct});
#ifndef _WIN32
    fs::create_directory(folder / "real");
    const fs::path linked = TemporaryFileName(folder / "real");
    fs::create_symlink(linked, folder / "link.dat");
    cases.push_back({folder / "link.dat", linked});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.string());
        Save(c.saved, kFirst);
        testing::FailingFileSystem full;
        // After the file on disk is read and stamped, the target resolved and
        // the stale temporaries removed.
        full.failAt = 4;
        full.error = ENOSPC;
        RegisterGrid grid;
        PutHolding(grid, 0, kSecond);
        state.CurrentFileName = c.saved;
        EXPECT_THROW(static_cast<void>(SaveDataFile(state, grid, true, kYear, full)),
                     DataFileError);
        EXPECT_EQ(full.steps.at(4), "create");
        EXPECT_EQ(ReadBytes(c.file), first);

        Save(c.saved, kSecond);
        EXPECT_EQ(ReadBytes(c.file), second);
        EXPECT_EQ(ReadBytes(BackupFileName(c.file)), first);
    }
}

#ifndef _WIN32

// A link is written through: its target gets the new version (replaced in
// its own folder, with the backup copy beside it) and the link stays a link.
// A link whose target does not exist yet creates that file.
TEST_F(SaveEdges, ASymbolicLinkIsWrittenThroughToItsTarget) {
    fs::create_directory(folder / "real");
    fs::create_symlink("real/target.dat", folder / "link.dat");
    fs::create_symlink("real/new.dat", folder / "dangling.dat");
    Save(folder / "link.dat", kFirst);
    Save(folder / "link.dat", kSecond);
    Save(folder / "dangling.dat", kFirst);

    EXPECT_TRUE(fs::is_symlink(folder / "link.dat"));
    EXPECT_EQ(fs::read_symlink(folder / "link.dat"), fs::path("real/target.dat"));
    EXPECT_EQ(ReadBytes(folder / "real" / "target.dat"), Version(kSecond));
    EXPECT_EQ(ReadBytes(folder / "real" / "target.bak"), Version(kFirst));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.dat"));
    EXPECT_EQ(ReadBytes(folder / "real" / "new.dat"), Version(kFirst));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dangling.dat", "link.dat", "real"}));
    std::vector<std::string> real;
    for (const auto& entry : fs::directory_iterator(folder / "real")) {
        real.push_back(entry.path().filename().string());
    }
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string>{"new.dat", "target.bak", "target.dat"}));
}

// A file the user may not write (mode 444) is not replaced behind their back,
// whether they are an ordinary user or root (whom the system lets write any
// file): the save fails with the system's reason, and the file still opens.
TEST_F(SaveEdges, AReadOnlyFileIsNotReplacedButStillOpens) {
    const fs::path path = folder / "readonly.dat";
    Save(path, kFirst);
    const Bytes kept = ReadBytes(path);
    fs::permissions(folder.Path(), fs::perms::all);  // the folder is not what stops it
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto attempt = [&]() -> std::string {
        RegisterGrid grid;
        PutHolding(grid, 0, kSecond);
        FileState saving;
        saving.CurrentFileName = path;
        std::string problems;
        try {
            static_cast<void>(SaveDataFile(saving, grid, true, kYear));
            problems += "the save did not fail; ";
        } catch (const DataFileError& error) {
            const std::string expected = "A fájl nem írható: " + path.string() + ": " +
                                         std::generic_category().message(EACCES);
            if (error.what() != expected || error.code() != std::errc::permission_denied) {
                problems += std::string("message: ") + error.what() + "; ";
            }
        }
        RegisterGrid opened;
        FileState reading;
        if (ReadDataFile(path, reading, opened, NoPassword, 0, kYear) == OpenOutcome::Refused ||
            opened.Cell(ColName, 0) != kFirst.name) {
            problems += "the file did not open; ";
        }
        return problems;
    };
    for (const bool unprivileged : {true, false}) {
        EXPECT_EQ(unprivileged ? testing::RunWithoutPrivileges(attempt) : attempt(), "")
            << (unprivileged ? "as an ordinary user" : "as the user running the test");
        EXPECT_EQ(ReadBytes(path), kept);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"readonly.dat"});
    }
}

// Root saving another user's file leaves it that user's, with its rights.
TEST_F(SaveEdges, TheOwnerGroupAndRightsAreKept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const fs::path path = folder / "theirs.dat";
    Save(path, kFirst);
    ASSERT_EQ(::chown(path.c_str(), testing::kNobody, testing::kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    Save(path, kSecond);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, testing::kNobody);
    EXPECT_EQ(info.st_gid, testing::kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(path), Version(kSecond));
}

// A link in a shared folder (world-writable, with the sticky bit, as /tmp)
// is followed only when it is the user's own or the folder owner's: a link
// planted there by another user does not steer a save into a folder of that
// user's choosing, neither as the file's name, nor as a folder on its way,
// nor at the end of a link of the user's own.
TEST_F(SaveEdges, ALinkPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a shared folder", 01777, 0, testing::kNobody, false},
        {"the user's own link there", 01777, 0, 0, true},
        {"the folder owner's link", 01777, testing::kNobody, testing::kNobody, true},
        {"a world-writable folder without the sticky bit", 0777, 0, testing::kNobody, true},
        {"a sticky folder that only its owner may write", 01755, 0, testing::kNobody, true},
    };
    const fs::path shared = folder / "shared";
    const fs::path aim = folder / "private" / "target.dat";
    fs::create_directory(folder / "private");
    ASSERT_EQ(::chmod((folder / "private").c_str(), 0700), 0);
    for (const Case& c : cases) {
        fs::create_directory(shared);
        fs::create_symlink("../private/target.dat", shared / "link.dat");
        fs::create_symlink("../private", shared / "dir");
        fs::create_symlink("shared/link.dat", folder / "outer.dat");
        for (const char* link : {"link.dat", "dir"}) {
            ASSERT_EQ(::lchown((shared / link).c_str(), c.linkOwner, c.linkOwner), 0);
        }
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
        for (const fs::path& path :
             {shared / "link.dat", shared / "dir" / "target.dat", folder / "outer.dat"}) {
            const std::string where = std::string(c.what) + ", " + path.string();
            RegisterGrid grid;
            PutHolding(grid, 0, kFirst);
            state.CurrentFileName = path;
            try {
                EXPECT_EQ(SaveDataFile(state, grid, true, kYear), SaveOutcome::Saved) << where;
                EXPECT_TRUE(c.followed) << where << ": saved";
                EXPECT_EQ(ReadBytes(aim), Version(kFirst)) << where;
            } catch (const DataFileError& error) {
                EXPECT_FALSE(c.followed) << where << ": " << error.what();
                EXPECT_EQ(std::string(error.what()),
                          "A fájl nem írható: " + path.string() +
                              ": más felhasználó szimbolikus linkje egy mindenki által írható "
                              "közös mappában")
                    << where;
                EXPECT_EQ(error.code(), FileError::UntrustedLink) << where;
                EXPECT_FALSE(fs::exists(aim)) << where;
            }
            fs::remove(aim);
        }
        EXPECT_TRUE(fs::is_empty(folder / "private")) << c.what << ": no backup, no temporary";
        fs::remove_all(shared);
        fs::remove(folder / "outer.dat");
    }
}

// A save removes what killed saves left beside it, and nothing else: a name
// of ours (made by TemporaryFileName) on a regular file of the user saving
// that no running save holds. Not a temporary file that a running save holds
// (its flock), not a folder of that name, not a file whose name only resembles
// ours or has its form without being one of ours, not a hard link of another
// file under such a name, not another user's file; in the folder of a
// symbolic link's target the same.
TEST_F(SaveEdges, TheCleanUpRemovesOnlyStaleTemporaryFilesOfOurs) {
    enum class Kind { File, HeldFile, Folder, HardLink, OtherUsersFile };
    struct Case {
        fs::path path;
        Kind kind;
        bool removed;
    };
    const fs::path real = folder / "real";
    fs::create_directory(real);
    fs::create_symlink("real/p.dat", folder / "link.dat");
    const fs::path here = folder.Path();
    std::vector<Case> cases = {
        {TemporaryFileName(here), Kind::File, true},
        {TemporaryFileName(real), Kind::File, true},
        {TemporaryFileName(here), Kind::HeldFile, false},
        {TemporaryFileName(here), Kind::Folder, false},
        {here / ".vdk-0123456789abcdef.tmp", Kind::File, false},
        {real / ".vdk-0123456789abcdef.tmp", Kind::File, false},
        {here / ".vdk-fedcba9876543210.tmp", Kind::HardLink, false},
        {here / ".vdk-0123456789ABCDEF.tmp", Kind::File, false},
        {here / ".vdk-0123456789abcde.tmp", Kind::File, false},
        {here / "x.vdk-0123456789abcdef.tmp", Kind::File, false},
        {here / "p.dat.0123abcd.tmp", Kind::File, false},
        {here / "notes.tmp", Kind::File, false},
    };
    if (::geteuid() == 0) {  // only root can give a file to another user
        cases.push_back({TemporaryFileName(here), Kind::OtherUsersFile, false});
    }
    const fs::path linked = folder / "notes.txt";
    testing::WriteBytes(linked, {2});
    int held = -1;
    for (const Case& c : cases) {
        switch (c.kind) {
            case Kind::Folder:
                fs::create_directory(c.path);
                break;
            case Kind::HardLink:
                fs::create_hard_link(linked, c.path);
                break;
            case Kind::File:
            case Kind::HeldFile:
            case Kind::OtherUsersFile:
                testing::WriteBytes(c.path, {1});
                break;
        }
        if (c.kind == Kind::HeldFile) {
            held = ::open(c.path.c_str(), O_RDONLY);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_SH), 0);
        }
        if (c.kind == Kind::OtherUsersFile) {
            ASSERT_EQ(::chown(c.path.c_str(), testing::kNobody, testing::kNobody), 0);
        }
    }

    Save(folder / "p.dat", kFirst);
    Save(folder / "link.dat", kFirst);
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), !c.removed) << c.path;
    }
    EXPECT_EQ(ReadBytes(linked), (Bytes{2}));

    ::close(held);
    Save(folder / "p.dat", kSecond);  // no longer held: stale now
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(fs::symlink_status(c.path)), !c.removed && c.kind != Kind::HeldFile)
            << c.path << " after the lock was released";
    }
}

// A save never waits on a lock that another program holds on the data file:
// a lock that goes within a moment delays it, one that stays fails it at once
// with its own message and leaves the data file, its backup copy and nothing
// else.
TEST_F(SaveEdges, ADataFileLockedByAnotherProgramFailsTheSaveWithoutWaiting) {
    using Clock = std::chrono::steady_clock;
    const fs::path path = folder / "p.dat";
    Save(path, kFirst);
    Save(path, kFirst);
    const struct {
        std::chrono::milliseconds heldFor;
        bool saved;
    } cases[] = {{std::chrono::milliseconds(50), true}, {std::chrono::seconds(2), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.heldFor.count()) + " ms");
        const Bytes data = ReadBytes(path);
        const Bytes backup = ReadBytes(folder / "p.bak");
        const int lock = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        std::thread release([&] {
            std::this_thread::sleep_for(c.heldFor);
            ::close(lock);
        });
        RegisterGrid grid;
        PutHolding(grid, 0, kSecond);
        state.CurrentFileName = path;
        const Clock::time_point start = Clock::now();
        std::string message;
        try {
            static_cast<void>(SaveDataFile(state, grid, true, kYear));
        } catch (const DataFileError& error) {
            message = error.what();
        }
        const auto took = Clock::now() - start;
        release.join();
        if (c.saved) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(ReadBytes(path), Version(kSecond));
        } else {
            EXPECT_EQ(message, "A fájlt egy másik program zárolta: " + path.string());
            EXPECT_LT(took, std::chrono::milliseconds(1500));
            EXPECT_EQ(ReadBytes(path), data);
            EXPECT_EQ(ReadBytes(folder / "p.bak"), backup);
        }
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"p.bak", "p.dat"}));
    }
}

// Nothing but a regular file is read or replaced, and nothing blocks: a FIFO
// would wait for a writer forever, a device would give endless bytes.
TEST_F(SaveEdges, SpecialFilesAreRefusedWithoutBlocking) {
    const fs::path fifo = folder / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder / "folder.dat");
    const fs::path cases[] = {fifo, "/dev/zero", folder / "folder.dat"};
    for (const fs::path& path : cases) {
        RegisterGrid grid;
        PutHolding(grid, 0, kFirst);
        try {
            static_cast<void>(ReadDataFile(path, state, grid, NoPassword, 0, kYear));
            ADD_FAILURE() << path << ": no error";
        } catch (const DataFileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "A fájl nem olvasható: " + path.string() + ": nem közönséges fájl")
                << path;
            EXPECT_EQ(error.code(), FileError::NotRegularFile);
        }
        EXPECT_EQ(grid.Cell(ColName, 0), kFirst.name) << "the register is left alone";
    }
    // A save does not put a data file in the FIFO's place.
    RegisterGrid grid;
    PutHolding(grid, 0, kFirst);
    state.CurrentFileName = fifo;
    try {
        static_cast<void>(SaveDataFile(state, grid, true, kYear));
        ADD_FAILURE() << "no error";
    } catch (const DataFileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "A fájl nem írható: " + fifo.string() + ": nem közönséges fájl");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"fifo.dat", "folder.dat"}));
}

#endif

}  // namespace
}  // namespace valdorinka
