// SPDX-License-Identifier: GPL-3.0-or-later
// A save that finds its file changed on disk by another writer keeps that
// version as a copy beside it before replacing the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RegisterFixtures.h"
#include "TempFolder.h"
#include "datafile/DataFile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::PutHolding;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

constexpr int kYear = 2024;
constexpr LocalMinute kWhen{.year = 2027, .month = 1, .day = 3, .hour = 15, .minute = 42};

fs::path U8(std::string_view text) {
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(Utf8(entry.path().filename()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OtherVersionFileName, PutsTheTimeAndNumberBeforeTheExtension) {
    const struct {
        const char* file;
        int n;
        const char* kept;
    } cases[] = {
        {"reg.dat", 1, "reg (másik változat 2027-01-03 15-42).dat"},
        {"reg.dat", 2, "reg (másik változat 2027-01-03 15-42) 2.dat"},
        {"a.b.dat", 1, "a.b (másik változat 2027-01-03 15-42).dat"},
        {"noext", 3, "noext (másik változat 2027-01-03 15-42) 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OtherVersionFileName(fs::path("dir") / c.file, kWhen, c.n),
                  fs::path("dir") / U8(c.kept))
            << c.file;
    }
    EXPECT_EQ(OtherVersionFileName("r.dat", {2027, 11, 30, 9, 5}),
              U8("r (másik változat 2027-11-30 09-05).dat"));
}

class OtherVersion : public ::testing::Test {
  protected:
    OtherVersion() {
        file = folder / "reg.dat";
        state.LocalNow = [] { return kWhen; };
    }

    // `name` saved to `path` by a register of its own, as another window
    // or the companion does.
    void SaveElsewhere(const fs::path& path, const char* name, const char* password = nullptr) {
        FileState other;
        other.CurrentFileName = path;
        if (password) {
            other.Password = password;
            other.PasswordSet = true;
        }
        RegisterGrid grid;
        PutHolding(grid, 0, {name, "2", "2,00", "2", "2002.02.02"});
        ASSERT_EQ(SaveDataFile(other, grid, false, kYear), SaveOutcome::Saved);
    }

    void Open(const char* password = nullptr) {
        const PasswordPrompt answer = [password]() -> std::optional<std::string> {
            return password ? std::optional<std::string>(password) : std::nullopt;
        };
        ASSERT_EQ(ReadDataFile(file, state, grid, answer, 15, kYear), OpenOutcome::Opened);
        PutHolding(grid, 1, {"saját", "3", "3,00", "3", "2003.03.03"});
    }

    fs::path Kept(int n = 1) const { return OtherVersionFileName(file, kWhen, n); }

    std::string NoteFor(const fs::path& copy) const {
        return std::string(kOtherVersionKeptMessage) + ": " + Utf8(copy) + ".";
    }

    TempFolder folder;
    fs::path file;
    FileState state;
    RegisterGrid grid;
};

// Replaced by a rename (a sync client, another window's save) or edited in
// place: the version on disk is kept byte for byte, and the save goes on.
TEST_F(OtherVersion, AChangedFileIsKeptBeforeTheSave) {
    const struct {
        const char* how;
        void (*change)(const fs::path& file, const Bytes& other);
    } cases[] = {
        {"replaced by rename",
         [](const fs::path& file, const Bytes& other) {
             const fs::path fresh = file.parent_path() / "fresh.tmp";
             WriteBytes(fresh, other);
             fs::rename(fresh, file);
         }},
        {"edited in place",
         [](const fs::path& file, const Bytes& other) {
             std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
             out.write(reinterpret_cast<const char*>(other.data()),
                       static_cast<std::streamsize>(other.size()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        SaveElsewhere(file, "első");
        SaveElsewhere(folder / "other.dat", "másik író");
        const Bytes other = ReadBytes(folder / "other.dat");
        fs::remove(folder / "other.dat");
        state = FileState();
        state.LocalNow = [] { return kWhen; };
        grid = RegisterGrid();
        Open();
        c.change(file, other);

        const Outcome<SaveOutcome> saved = SaveDataFile(state, grid, false, kYear);
        EXPECT_EQ(saved.kind, SaveOutcome::Saved);
        EXPECT_EQ(saved.refusal, NoteFor(Kept()));
        EXPECT_EQ(ReadBytes(Kept()), other);
        EXPECT_EQ(
            NamesIn(folder.Path()),
            (std::vector<std::string>{"reg (másik változat 2027-01-03 15-42).dat", "reg.dat"}));
        RegisterGrid reread;
        FileState check;
        ASSERT_EQ(ReadDataFile(file, check, reread, testing::NoPassword, 15, kYear),
                  OpenOutcome::Opened);
        EXPECT_EQ(reread.Cell(ColName, 1), "saját");

        // Saved once more with nobody else writing: no further copy.
        EXPECT_EQ(SaveDataFile(state, grid, false, kYear).refusal, "");
        EXPECT_EQ(NamesIn(folder.Path()).size(), 2u);
    }
}

// An unchanged file, a file that is gone, and a file that the register never
// read or wrote (as the companion's import replaces) keep nothing.
TEST_F(OtherVersion, NothingIsKeptWhereNoOtherVersionWasWritten) {
    SaveElsewhere(file, "első");
    Open();
    EXPECT_EQ(SaveDataFile(state, grid, true, kYear).refusal, "");
    fs::remove(file);
    fs::remove(folder / "reg.bak");
    EXPECT_EQ(SaveDataFile(state, grid, false, kYear).refusal, "");
    SaveElsewhere(file, "másik író");
    FileState fresh;
    fresh.CurrentFileName = file;
    fresh.LocalNow = [] { return kWhen; };
    EXPECT_EQ(SaveDataFile(fresh, grid, false, kYear).refusal, "");
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"reg.dat"});
}

// A copy of the same name, kept in the same minute or made by hand, is never
// replaced: the next number is taken.
TEST_F(OtherVersion, AnExistingCopyIsNeverReplaced) {
    SaveElsewhere(file, "első");
    Open();
    const Bytes mine = {'m', 'i', 'n', 'e'};
    WriteBytes(Kept(), mine);
    SaveElsewhere(file, "másik író");
    const Bytes other = ReadBytes(file);
    const Outcome<SaveOutcome> saved = SaveDataFile(state, grid, false, kYear);
    EXPECT_EQ(saved.refusal, NoteFor(Kept(2)));
    EXPECT_EQ(ReadBytes(Kept()), mine);
    EXPECT_EQ(ReadBytes(Kept(2)), other);
}

// The note of the kept version comes before that of a backup copy not made.
TEST_F(OtherVersion, BothNotesAreTold) {
    SaveElsewhere(file, "első");
    Open();
    SaveElsewhere(file, "másik író");
    fs::create_directory(folder / "reg.bak");  // no backup can take its name
    const std::string note = SaveDataFile(state, grid, true, kYear).refusal;
    EXPECT_EQ(note.rfind(NoteFor(Kept()) + "\n" + std::string(kBackupNotMadeMessage), 0), 0u)
        << note;
}

// The copy of a protected file is that file's own scrambled bytes: no
// holding's name stands in it in the clear, and only its owner may read it.
TEST_F(OtherVersion, AProtectedFileStaysProtectedInItsCopy) {
    SaveElsewhere(file, "első", "titok");
    Open("titok");
    SaveElsewhere(file, "Titkos Kötvény", "titok");
    const Bytes other = ReadBytes(file);
    ASSERT_EQ(SaveDataFile(state, grid, false, kYear).refusal, NoteFor(Kept()));
    const Bytes copy = ReadBytes(Kept());
    EXPECT_EQ(copy, other);
    for (const std::string name : {"Titkos", "első", "saját"}) {
        EXPECT_EQ(std::search(copy.begin(), copy.end(), name.begin(), name.end()), copy.end())
            << name;
    }
    RegisterGrid reread;
    FileState check;
    ASSERT_EQ(
        ReadDataFile(
            Kept(), check, reread, [] { return std::optional<std::string>("titok"); }, 15, kYear),
        OpenOutcome::Opened);
    EXPECT_EQ(reread.Cell(ColName, 0), "Titkos Kötvény");
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(::stat(Kept().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
}

}  // namespace
}  // namespace valdorinka
