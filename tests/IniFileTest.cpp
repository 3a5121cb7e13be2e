// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "FailingFileSystem.h"
#include "settings/IniFile.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
class TemporaryFolder {
  public:
    // Two random numbers in the name keep tests that run at the same time out of each other's
    // folders.
    TemporaryFolder() {
        std::random_device random;
        path_ = fs::temp_directory_path() /
                ("valdorinka-ini-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TemporaryFolder() {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test run.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

std::string ReadBytes(const fs::path& path) {
    // Binary mode keeps \r\n as two bytes on Windows as well, which the byte comparisons need. A
    // file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Comments, blank lines, mixed line endings, lines that are neither sections
// nor keys, repeated sections and keys, and no line ending at the end.
const std::string kMessy =
    "\xEF\xBB\xBF"
    "top=before any section\r\n"
    "; a comment\r\n"
    "\r\n"
    "[ Main ]  ; trailing text\r\n"
    "  Colour =  12  \t\n"
    "Colour=second\r\n"
    ";Hidden=1\r\n"
    "#Hash=1\r\n"
    "no equals sign here\r\n"
    "Empty=\r\n"
    "[broken\r\n"
    "AfterBroken=yes\r\n"
    "\r\n"
    "[Other]\r\n"
    "Colour=other\r\n"
    "[main]\r\n"
    "Late=in the repeated section";

TEST(IniFile, ParseKeepsEveryByte) {
    // The byte order mark, the mixed line endings and the unfinished last line must all come back,
    // since Text() is compared with the whole input.
    EXPECT_EQ(IniFile::Parse(kMessy).Text(), kMessy);
    EXPECT_EQ(IniFile::Parse("").Text(), "");
    EXPECT_EQ(IniFile::Parse("\n\n[a]\nb=c\n").Text(), "\n\n[a]\nb=c\n");
}

TEST(IniFile, ValueFindsTheFirstSectionAndKeyWithoutRegardToCase) {
    const IniFile ini = IniFile::Parse(kMessy);
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"Main", "Colour", "12"},         {"MAIN", "colour", "12"},
        {"Other", "Colour", "other"},     {"Main", "Empty", ""},
        {"Main", "AfterBroken", "yes"},  // "[broken" is no section header
        {"Main", "Late", std::nullopt},  // only the first [Main] counts
        {"Main", "Hidden", std::nullopt}, {"Main", ";Hidden", std::nullopt},
        {"Main", "#Hash", std::nullopt},  {"Main", "top", std::nullopt},
        {"", "top", std::nullopt},        {"Missing", "Colour", std::nullopt},
    };
    for (const auto& c : cases) {
        // Comparing optionals tells an empty value from a missing one: "Empty=" gives "", while
        // "top", which stands before any section, gives nullopt even for the section name "". "
        // Colour =  12  \t" gives "12" without its blanks, and the later "Colour=second" is passed
        // over.
        EXPECT_EQ(ini.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

TEST(IniFile, SetValueChangesOnlyTheLineItWrites) {
    const struct {
        // Printed when a case fails, as the loop runs all cases in one test.
        const char* what;
        std::string before;
        const char* key;
        std::string after;
    } cases[] = {
        {"a present key keeps its spelling and the blanks before the value",
         "; c\n[s]\n  KEY =  old  \nz=1\n", "key", "; c\n[s]\n  KEY =  new\nz=1\n"},
        {"a new key goes after the section's last key, before what leads into the next",
         "[s]\na=1\n\n; next\n[t]\na=2\n", "b", "[s]\na=1\nb=new\n\n; next\n[t]\na=2\n"},
        {"a new key in a section without keys goes right after its header", "[s]\n; note\n[t]\n",
         "b", "[s]\nb=new\n; note\n[t]\n"},
        {"a missing section goes at the end, which stays without a line ending", "[t]\r\na=1", "b",
         "[t]\r\na=1\r\n[s]\r\nb=new"},
        {"new lines take the document's line ending", "[t]\n", "b", "[t]\n[s]\nb=new\n"},
        {"an empty document gets CRLF", "", "b", "[s]\r\nb=new\r\n"},
    };
    for (const auto& c : cases) {
        // Each case parses its own document because SetValue edits the object in place.
        IniFile ini = IniFile::Parse(c.before);
        ini.SetValue("s", c.key, "new");
        // The whole text is compared, so a change to any other line fails too. In the first case "
        // KEY =  old  " becomes "  KEY =  new": the blanks after the value go, those before it
        // stay. When "[t]\r\na=1" gets a new section, a=1 first gains the \r\n it lacked, and
        // b=new ends the text without one.
        EXPECT_EQ(ini.Text(), c.after) << c.what;
        EXPECT_EQ(ini.Value("s", c.key), "new") << c.what;
    }
}

TEST(IniFile, LoadAndSaveGoThroughTheFile) {
    TemporaryFolder folder;
    const fs::path path = folder.path() / "settings.ini";

    // A missing file loads as an empty document and is not created by loading.
    EXPECT_EQ(IniFile::Load(path).Text(), "");
    EXPECT_FALSE(fs::exists(path));

    IniFile ini = IniFile::Parse(kMessy);
    // "main" reaches the section written "[ Main ]", and the first Colour line there changes from
    // 12 to 99.
    ini.SetValue("main", "Colour", "99");
    ini.Save(path);
    EXPECT_EQ(ReadBytes(path), ini.Text());
    EXPECT_EQ(IniFile::Load(path).Value("Main", "Colour"), "99");
    // The one entry allowed is settings.ini itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1)
        << "no temporary file is left";

    // Only a missing file counts as empty; a path that exists but can't be read as a file, here a
    // folder, throws.
    EXPECT_THROW(IniFile::Load(folder.path()), fs::filesystem_error);
    // Save does not create missing parent folders.
    EXPECT_THROW(ini.Save(folder.path() / "no such folder" / "settings.ini"), fs::filesystem_error);
}

TEST(IniFile, AFailedSaveLeavesThePreviousFileWhole) {
    TemporaryFolder folder;
    const fs::path path = folder.path() / "settings.ini";
    WriteBytes(path, kMessy);
    // The temporary file can't be made.
    testing::FailingFileSystem files;
    // The steps are counted from 0, so the third one fails.
    files.failAt = 2;

    IniFile ini = IniFile::Parse(kMessy);
    ini.SetValue("Main", "Colour", "99");
    EXPECT_THROW(ini.Save(path, files), fs::filesystem_error);
    // Pins which step failed. If Save gains or loses a step before this one, the test stops here
    // instead of quietly checking a different failure.
    ASSERT_EQ(files.steps.at(2), "create");
    // Read from the disk and not from ini, which already holds the 99.
    EXPECT_EQ(ReadBytes(path), kMessy);
}

TEST(IniFile, SaveKeepsPermissionsAndSymbolicLinks) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    TemporaryFolder folder;
    const fs::path target = folder.path() / "real.ini";
    const fs::path link = folder.path() / "link.ini";
    WriteBytes(target, "[s]\na=1\n");
    // Read and write for the owner alone differs from what a new file gets under the common umask
    // 022, so a replacement file that didn't take over the permissions would show.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, link);

    IniFile ini = IniFile::Load(link);
    ini.SetValue("s", "a", "2");
    ini.Save(link);

    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // a=1 in real.ini; this check and the next one catch both halves of that.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "[s]\na=2\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
}

}  // namespace
}  // namespace valdorinka
