// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "files/RecentFiles.h"
#include "files/WindowPlace.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Where an absolute path begins.
#ifdef _WIN32
const std::string kRoot = "C:";
#else
const std::string kRoot;
#endif

// Keeps each spelling as given, with no normalising, so expected lists can tell "/d/x/../b.dat"
// from "/d/b.dat".
RecentFileList Paths(const std::vector<std::string>& names) {
    RecentFileList list;
    for (const std::string& name : names) {
        list.emplace_back(name);
    }
    return list;
}

// Adding a file drops the entry that names the same file, puts the new one in front and cuts the
// list to ten. Paths that differ only in "." or ".." steps count as one file, but the spelling
// just added is the one kept. Path equality compares element by element, so the expected lists
// check that spelling too.
TEST(RecentFiles, NewestFirstOnceEachAndAtMostTheCount) {
    const struct {
        const char* what;
        std::vector<std::string> before;
        std::string added;
        std::vector<std::string> after;
    } cases[] = {
        {"into an empty list", {}, "/d/a.dat", {"/d/a.dat"}},
        {"in front", {"/d/a.dat", "/d/b.dat"}, "/d/c.dat", {"/d/c.dat", "/d/a.dat", "/d/b.dat"}},
        {"an earlier entry moves up",
         {"/d/a.dat", "/d/b.dat", "/d/c.dat"},
         "/d/c.dat",
         {"/d/c.dat", "/d/a.dat", "/d/b.dat"}},
        {"the same file by another spelling",
         {"/d/a.dat", "/d/b.dat"},
         "/d/x/../b.dat",
         {"/d/x/../b.dat", "/d/a.dat"}},
        {"the oldest falls off",
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9", "/10"},
         "/11",
         {"/11", "/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithRecentFile(Paths(c.before), c.added), Paths(c.after)) << c.what;
    }
    // Removal matches in the same way as adding: "/d/./a.dat" takes out "/d/a.dat".
    EXPECT_EQ(WithoutRecentFile(Paths({"/d/a.dat", "/d/b.dat"}), "/d/./a.dat"),
              Paths({"/d/b.dat"}));
}

// Spelling alone can't match a link with its target, so the comparison has to ask the file system.
// Both must exist for that, hence the file is written first. The entry kept is the link's own
// path, and b.dat, which was never created, stays in the list.
TEST(RecentFiles, ALinkToAListedFileIsThatFile) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "a.dat";
    const fs::path link = folder.Path() / "link.dat";
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    testing::WriteBytes(file, {});
    fs::create_symlink(file, link);
    EXPECT_EQ(WithRecentFile({file, folder.Path() / "b.dat"}, link),
              (RecentFileList{link, folder.Path() / "b.dat"}));
#endif
}

TEST(RecentFiles, TextKeepsAbsolutePathsOnceEachInOrder) {
    const std::string& r = kRoot;
    // The text holds one path per line. A carriage return before the line end is dropped, empty
    // lines and relative paths are skipped, a repeated path keeps its first place, and the last
    // line needs no line end.
    EXPECT_EQ(ParseRecentFiles(r + "/d/b.dat\r\n\nrelative.dat\n" + r + "/d/a.dat\n" + r +
                               "/d/b.dat\n" + r + "/d/c.dat"),
              Paths({r + "/d/b.dat", r + "/d/a.dat", r + "/d/c.dat"}));
    // A limit keeps the first entries, which are the newest ones in a list kept newest first.
    EXPECT_EQ(ParseRecentFiles(r + "/1\n" + r + "/2\n" + r + "/3\n", 2),
              Paths({r + "/1", r + "/2"}));
    // A path containing a line break would read back as two lines, so it is left out when writing.
    EXPECT_EQ(RecentFilesText(Paths({"/d/b.dat", "/d/a\nb.dat", "/d/a.dat"})),
              "/d/b.dat\n/d/a.dat\n");
}

// The path is built from a u8string because a plain narrow string would be taken in the system's
// own encoding on Windows. The bytes are then compared directly: ö must be C3 B6 and ő C5 91 on
// any platform.
TEST(RecentFiles, WrittenAndReadBackInUtf8) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "state" / "recent";
    const RecentFileList list = {
        fs::path(std::u8string(kRoot.begin(), kRoot.end()) + u8"/home/anna/kötvények ő.vny"),
        kRoot + "/d/a.dat"};
    // Nothing has been written yet, and a missing file reads as an empty list and not as an error.
    // The "state" folder doesn't exist either; the write has to create it.
    EXPECT_EQ(ReadRecentFiles(file), RecentFileList());
    ASSERT_FALSE(WriteRecentFiles(file, list));
    const std::string text =
        kRoot + "/home/anna/k\xC3\xB6tv\xC3\xA9nyek \xC5\x91.vny\n" + kRoot + "/d/a.dat\n";
    EXPECT_EQ(testing::ReadBytes(file), testing::Bytes(text.begin(), text.end()));
    EXPECT_EQ(ReadRecentFiles(file), list);
#ifndef _WIN32
    // For the user alone: the list names the user's files.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
}

// Position may be negative, as on a screen left of the primary one, but width and height must be
// above zero. The fifth number is a flag, so 2 is refused, and so is a sixth number. Any fault
// rejects the whole text; no partial place is returned.
TEST(WindowPlace, TextOfFiveNumbers) {
    const WindowPlace place{{-20, 35, 900, 600}, true};
    EXPECT_EQ(WindowPlaceText(place), "-20 35 900 600 1\n");
    EXPECT_EQ(ParseWindowPlace(WindowPlaceText(place)), place);
    for (const char* text :
         {"", "1 2 3 4", "1 2 0 4 0", "1 2 3 -4 0", "1 2 3 4 2", "1 2 3 4 0 5", "a b c d e"}) {
        EXPECT_EQ(ParseWindowPlace(text), std::nullopt) << text;
    }
}

// The screen sharing the most area with the saved window is chosen, the size is cut to it, and the
// window is then shifted inside. At x 1800 a width of 812 has 120 on the primary and 692 on the
// second, so it moves to 1920. At x 3000 it would pass the edge at 3200, so it moves to 3200 - 812
// = 2388. With no overlap it is centred on the primary: (1920 - 812) / 2 = 554.
TEST(WindowPlace, FittedOntoTheScreensThereAre) {
    const PlaceRect primary{0, 0, 1920, 1040};
    const PlaceRect right{1920, 0, 1280, 1024};
    const struct {
        const char* what;
        PlaceRect saved;
        PlaceRect fitted;
    } cases[] = {
        {"within the primary screen", {100, 50, 812, 568}, {100, 50, 812, 568}},
        {"within the second screen", {2000, 100, 812, 568}, {2000, 100, 812, 568}},
        {"partly off the second screen's right edge", {3000, 100, 812, 568}, {2388, 100, 812, 568}},
        {"across both, more on the second", {1800, 10, 812, 568}, {1920, 10, 812, 568}},
        {"off every screen: centred on the primary", {5000, -3000, 812, 568}, {554, 236, 812, 568}},
        {"larger than its screen", {1900, -50, 2000, 1500}, {1920, 0, 1280, 1024}},
        {"larger and off every screen", {-4000, 0, 3000, 2000}, {0, 0, 1920, 1040}},
    };
    const PlaceRect screens[] = {primary, right};
    for (const auto& c : cases) {
        EXPECT_EQ(FitOnScreens(c.saved, screens, primary), c.fitted) << c.what;
    }
    // The window's minimum width holds on a narrower screen.
    const PlaceRect narrow[] = {{0, 0, 800, 600}};
    // The width of 900 is cut to the screen's 800 and raised again to the minimum of 812. It can't
    // fit, so the left edge is held at 0 and the overhang goes to the right.
    EXPECT_EQ(FitOnScreens({-100, 20, 900, 500}, narrow, narrow[0], 812),
              (PlaceRect{0, 20, 812, 500}));
    // x 900 lies beyond the screen, so this one is centred: y is (600 - 500) / 2 = 50, while x
    // would be (800 - 812) / 2 = -6 and is held at 0.
    EXPECT_EQ(FitOnScreens({900, 20, 700, 500}, narrow, narrow[0], 812),
              (PlaceRect{0, 50, 812, 500}));
}

TEST(WindowPlace, WrittenAndReadBack) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "state" / "window";
    EXPECT_EQ(ReadWindowPlace(file), std::nullopt);
    const WindowPlace place{{10, 20, 900, 700}, false};
    ASSERT_FALSE(WriteWindowPlace(file, place));
    EXPECT_EQ(ReadWindowPlace(file), place);
    // A file with unreadable content counts the same as a missing one, so the caller has a single
    // case without a saved place to handle.
    testing::WriteBytes(file, {'x'});
    EXPECT_EQ(ReadWindowPlace(file), std::nullopt);
}

}  // namespace
}  // namespace valdorinka
