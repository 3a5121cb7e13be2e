// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FailingFileSystem.h"
#include "OtherUser.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/SettingsCommands.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

#define NB "\xC2\xA0"

constexpr int kYear = 2025;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets a settings file path in a folder of its own, never the real file.
class SettingsFile : public ::testing::Test {
  protected:
    SettingsFile() {
        std::random_device random;
        folder_ = fs::temp_directory_path() /
                  ("valdorinka-settings-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(folder_);
        path_ = folder_ / "Valdorinka.ini";
    }
    ~SettingsFile() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    fs::path path_;
};

TEST_F(SettingsFile, NoFileGivesTheDefaults) {
    const Settings settings = ReadSettings(path_);
    EXPECT_EQ(settings.BackgroundColor, -2147483643);
    EXPECT_EQ(settings.FontColor, -2147483640);
    EXPECT_EQ(settings.InterestTaxPercent, 0);
    EXPECT_TRUE(settings.BackupEnabled);
    EXPECT_FALSE(settings.ShowMaturingAfterOpen);
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFile, SavingTheDefaultsCreatesTheFileWithTheFourKeys) {
    Belltsokmentse1Click(ReadSettings(path_), path_);
    EXPECT_EQ(ReadBytes(path_),
              "[Settings]\r\n"
              "BackGroundColor=-2147483643\r\n"
              "FontColor=-2147483640\r\n"
              "Kamatado=0\r\n"
              "Backup=1\r\n");
    EXPECT_EQ(ReadSettings(path_), Settings{});
}

TEST_F(SettingsFile, ReadsTheIntegerFormsAndFallsBackToTheDefault) {
    const struct {
        const char* lines;
        Settings expected;
    } cases[] = {
        {"BackGroundColor=0xFF", {.BackgroundColor = 255}},
        {"BackGroundColor=$FF", {.BackgroundColor = 255}},
        {"BackGroundColor=0XfF", {.BackgroundColor = 255}},
        {"BackGroundColor=$FFFFFFFF", {.BackgroundColor = -1}},
        {"BackGroundColor=16777215", {.BackgroundColor = 16777215}},
        {"BackGroundColor=-2147483648", {.BackgroundColor = -2147483647 - 1}},
        {"BackGroundColor=+12", {.BackgroundColor = 12}},
        {"BackGroundColor = \t12  ", {.BackgroundColor = 12}},
        {"backgroundcolor=12", {.BackgroundColor = 12}},
        // Unreadable: the default.
        {"BackGroundColor=xFF", {}},
        {"BackGroundColor=XFF", {}},
        {"BackGroundColor=-$FF", {}},
        {"BackGroundColor=$123456789", {}},
        {"BackGroundColor=0x", {}},
        {"BackGroundColor=2147483648", {}},
        {"BackGroundColor=1 2", {}},
        {"BackGroundColor=", {}},
        {"FontColor=$0000FF", {.FontColor = 255}},
        {"Kamatado=15", {.InterestTaxPercent = 15}},
        {"Kamatado=300", {.InterestTaxPercent = 44}},
        {"Kamatado=-1", {.InterestTaxPercent = 255}},
        {"Kamatado=abc", {}},
        {"Backup=0", {.BackupEnabled = false}},
        {"Backup=0x0", {.BackupEnabled = false}},
        {"Backup=2", {.BackupEnabled = true}},
        {"Backup=-1", {.BackupEnabled = true}},
        {"Backup=yes\nKamatado=7", {.InterestTaxPercent = 7, .BackupEnabled = true}},
        {"LejaroTetelek=1", {.ShowMaturingAfterOpen = true}},
        {"LejaroTetelek=0", {.ShowMaturingAfterOpen = false}},
        {"LejaroTetelek=-1", {.ShowMaturingAfterOpen = true}},
        {"LejaroTetelek=igen", {.ShowMaturingAfterOpen = false}},
    };
    for (const auto& c : cases) {
        WriteBytes(path_, std::string("; settings\n[Settings]\n") + c.lines + "\n");
        EXPECT_EQ(ReadSettings(path_), c.expected) << c.lines;
    }
    WriteBytes(path_, "[Other]\nBackup=0\nKamatado=5\n");
    EXPECT_EQ(ReadSettings(path_), Settings{}) << "keys of another section";
}

TEST_F(SettingsFile, TheMaturingListKeyIsWrittenOnceSwitchedOn) {
    Settings settings;
    settings.ShowMaturingAfterOpen = true;
    Belltsokmentse1Click(settings, path_);
    EXPECT_EQ(ReadBytes(path_),
              "[Settings]\r\n"
              "BackGroundColor=-2147483643\r\n"
              "FontColor=-2147483640\r\n"
              "Kamatado=0\r\n"
              "Backup=1\r\n"
              "LejaroTetelek=1\r\n");
    EXPECT_TRUE(ReadSettings(path_).ShowMaturingAfterOpen);

    // Switched off again, the key stays in the file with the new value.
    settings.ShowMaturingAfterOpen = false;
    Belltsokmentse1Click(settings, path_);
    EXPECT_NE(ReadBytes(path_).find("Backup=1\r\nLejaroTetelek=0\r\n"), std::string::npos);
    EXPECT_EQ(ReadSettings(path_), Settings{});
}

TEST_F(SettingsFile, SavingKeepsTheRestOfTheFileByteForByte) {
    WriteBytes(path_,
               "; notes of the user\n"
               "[Other]\n"
               "Kamatado=99\n"
               "BackGroundColor=1\n"
               "\n"
               "[settings]\n"
               "fontcolor = 255   \n"
               "Extra=keep me\n"
               "; comment inside\n"
               "\n"
               "[Last]\n"
               "Key=Value\n");
    Settings settings = ReadSettings(path_);
    EXPECT_EQ(settings, Settings{.FontColor = 255});

    settings = {.BackgroundColor = 16777215,
                .FontColor = 0,
                .InterestTaxPercent = 15,
                .BackupEnabled = false};
    Belltsokmentse1Click(settings, path_);

    EXPECT_EQ(ReadBytes(path_),
              "; notes of the user\n"
              "[Other]\n"
              "Kamatado=99\n"
              "BackGroundColor=1\n"
              "\n"
              "[settings]\n"
              "fontcolor = 0\n"
              "Extra=keep me\n"
              "BackGroundColor=16777215\n"
              "Kamatado=15\n"
              "Backup=0\n"
              "; comment inside\n"
              "\n"
              "[Last]\n"
              "Key=Value\n");
    EXPECT_EQ(ReadSettings(path_), settings);
}

TEST_F(SettingsFile, AFailedWriteSaysWhereAndKeepsWhatWasThere) {
    const std::string previous = "[Settings]\r\nKamatado=20\r\n; mine\r\n";
    const struct {
        const char* what;
        fs::path path;
        void (*prepare)(const fs::path&);
        int failAt;  // the step of the save that fails, -1 for none
    } cases[] = {
        {"a folder that does not exist", folder_ / "missing" / "Valdorinka.ini",
         [](const fs::path&) {}, -1},
        {"the temporary file can't be made", path_,
         [](const fs::path& path) { WriteBytes(path, "[Settings]\r\nKamatado=20\r\n; mine\r\n"); },
         3},
        {"a folder stands at the path", folder_ / "folder.ini",
         [](const fs::path& path) { fs::create_directory(path); }, -1},
    };
    for (const auto& c : cases) {
        c.prepare(c.path);
        testing::FailingFileSystem files;
        files.failAt = c.failAt;
        try {
            WriteSettings(c.path, Settings{.InterestTaxPercent = 3}, files);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + c.path.string()) << c.what;
            EXPECT_TRUE(error.code()) << c.what;
        }
        if (c.failAt >= 0) {
            EXPECT_EQ(files.steps.at(static_cast<std::size_t>(c.failAt)), "create") << c.what;
        }
    }
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    EXPECT_EQ(ReadBytes(path_), previous);
    EXPECT_TRUE(fs::is_empty(folder_ / "folder.ini"));
}

// The steps of a settings save, which is replaced as a data file is (without a
// backup copy): the file read, the target checked, the folder cleaned of stale
// temporary files, the new file made without a name, written, synced, closed
// and named, renamed over the file, the folder synced.
enum class SettingsOutcome { Kept, Saved, SavedReported };
const struct {
    const char* step;
    SettingsOutcome outcome;
} kSettingsSteps[] = {
    {"read", SettingsOutcome::Kept},
    {"resolve", SettingsOutcome::Kept},
    {"clean up", SettingsOutcome::Saved},  // what is stale stays, the save goes on
    {"create", SettingsOutcome::Kept},
    {"write", SettingsOutcome::Kept},
    {"flush", SettingsOutcome::Kept},
    {"sync", SettingsOutcome::Kept},
    {"close", SettingsOutcome::Kept},
    {"name", SettingsOutcome::Kept},
    {"rename", SettingsOutcome::Kept},
    // The new file is in place, but its name may not be on the disk yet.
    {"sync folder", SettingsOutcome::SavedReported},
};

// Each step in turn fails with each error, or the program dies there: the
// settings file is its previous or its complete new text, a failure is
// "Unable to write to" the file with the system's reason and leaves no
// temporary file, and after a kill the next save leaves none either.
TEST_F(SettingsFile, NoFailureLosesTheSettingsFile) {
    const std::string previous = "[Settings]\r\nKamatado=20\r\n; mine\r\n";
    const Settings next{.InterestTaxPercent = 3};
    const std::string written = [&] {
        WriteBytes(path_, previous);
        WriteSettings(path_, next);
        return ReadBytes(path_);
    }();
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            found.push_back(entry.path().filename().string());
        }
        return found;
    };
    for (const bool unnamed : {true, false}) {
        if (unnamed && !testing::SystemMakesUnnamedTemporaries(folder_)) {
            continue;  // the system has no such files: a save never takes that way
        }
        std::vector<std::string> steps;
        for (const auto& c : kSettingsSteps) {
            if (unnamed || std::string(c.step) != "name") {
                steps.emplace_back(c.step);
            }
        }
        {
            WriteBytes(path_, previous);
            testing::FailingFileSystem files;
            files.unnamedUnsupported = !unnamed;
            WriteSettings(path_, next, files);
            EXPECT_EQ(files.steps, steps) << "the table lists every step";
        }
        for (std::size_t at = 0; at < steps.size(); ++at) {
            for (const int error : {EIO, ENOSPC, EACCES}) {
                for (const bool kill : {false, true}) {
                    SCOPED_TRACE(std::string(unnamed ? "unnamed" : "named") + ", step " +
                                 std::to_string(at) + " " + steps[at] + ", " +
                                 std::generic_category().message(error) + (kill ? ", killed" : ""));
                    WriteBytes(path_, previous);
                    testing::FailingFileSystem files;
                    files.unnamedUnsupported = !unnamed;
                    files.failAt = static_cast<int>(at);
                    files.error = error;
                    files.kill = kill;
                    std::optional<SettingsWriteError> failure;
                    try {
                        WriteSettings(path_, next, files);
                    } catch (const SettingsWriteError& e) {
                        failure = e;
                    }
                    const std::string text = ReadBytes(path_);
                    EXPECT_TRUE(text == previous || text == written);
                    if (kill) {
                        if (error == EIO) {
                            WriteSettings(path_, next);
                            EXPECT_EQ(names(), std::vector<std::string>{"Valdorinka.ini"});
                        }
                        continue;
                    }
                    const auto outcome =
                        std::find_if(std::begin(kSettingsSteps), std::end(kSettingsSteps),
                                     [&](const auto& c) { return steps[at] == c.step; })
                            ->outcome;
                    EXPECT_EQ(text, outcome == SettingsOutcome::Kept ? previous : written);
                    EXPECT_EQ(failure.has_value(), outcome != SettingsOutcome::Saved);
                    if (failure) {
                        EXPECT_EQ(std::string(failure->what()),
                                  "Unable to write to " + path_.string());
                        EXPECT_EQ(failure->code(), std::error_code(error, std::generic_category()));
                    }
                    EXPECT_EQ(names(), std::vector<std::string>{"Valdorinka.ini"});
                }
            }
        }
    }
}

// Something at the path that can't be read as a file is neither taken for an
// empty file nor replaced.
TEST_F(SettingsFile, WhatCantBeReadIsNotReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a named pipe in the file system";
#else
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    std::string message;
    EXPECT_EQ(ReadSettings(path_, &message), Settings{});
    EXPECT_EQ(message,
              "A beállításfájl nem közönséges fájl, ezért az alapbeállítások érvényesek: " +
                  path_.string());
    EXPECT_THROW(WriteSettings(path_, Settings{}), SettingsWriteError);
    EXPECT_TRUE(fs::is_fifo(path_));
#endif
}

// Where the environment names no settings folder, there is no settings file
// (an empty path): the defaults hold without a word, as for a missing file,
// and saving is refused with a message, writing nothing, not even in the
// working folder.
TEST_F(SettingsFile, NoSettingsFileGivesTheDefaultsAndRefusesSaving) {
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    std::string message = "left over";
    EXPECT_EQ(ReadSettings({}, &message), Settings{});
    EXPECT_EQ(message, "");
    try {
        Belltsokmentse1Click(Settings{.InterestTaxPercent = 7}, {});
        ADD_FAILURE() << "saved";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "A beállítások nem menthetők: nincs beállításfájl, mert a környezet nem nevez "
                  "meg beállításmappát.");
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(folder_));
}

// A settings file larger than 1 MiB (a sparse one of 2 GiB here, so nothing
// is written or read) is neither read nor replaced: the defaults hold, with a
// message that names the file.
TEST_F(SettingsFile, AnOversizedFileGivesTheDefaultsWithAMessage) {
    WriteBytes(path_, "[Settings]\r\nKamatado=20\r\n");
    fs::resize_file(path_, std::uintmax_t{2} << 30);
    std::string message = "left over";
    EXPECT_EQ(ReadSettings(path_, &message), Settings{});
    EXPECT_EQ(message,
              "A beállításfájl túl nagy (legfeljebb 1 MiB lehet), ezért az alapbeállítások "
              "érvényesek: " +
                  path_.string());
    EXPECT_THROW(WriteSettings(path_, Settings{}), SettingsWriteError);
    EXPECT_EQ(fs::file_size(path_), std::uintmax_t{2} << 30);

    // At the limit the file is read, without a message.
    fs::resize_file(path_, IniFile::kMaxFileSize);
    EXPECT_EQ(ReadSettings(path_, &message).InterestTaxPercent, 20);
    EXPECT_EQ(message, "");
}

#ifndef _WIN32
// A settings file the user may not write (mode 444) is not replaced behind
// their back by the rename.
TEST_F(SettingsFile, AReadOnlyFileIsNotReplaced) {
    const std::string previous = "[Settings]\r\nKamatado=20\r\n";
    WriteBytes(path_, previous);
    fs::permissions(folder_, fs::perms::all);  // the folder is not what stops it
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string outcome = testing::RunWithoutPrivileges([&]() -> std::string {
        try {
            WriteSettings(path_, Settings{.InterestTaxPercent = 3});
        } catch (const SettingsWriteError& error) {
            if (error.what() != "Unable to write to " + path_.string() ||
                error.code() != std::errc::permission_denied) {
                return std::string("message: ") + error.what() + ", " + error.code().message();
            }
            return "";
        }
        return "no error";
    });
    EXPECT_EQ(outcome, "");
    EXPECT_EQ(ReadBytes(path_), previous);
    EXPECT_EQ(ReadSettings(path_).InterestTaxPercent, 20);
}

// "Beállítások mentése" follows no link that another user planted in a shared
// folder (world-writable, sticky, as /tmp): not one in the settings file's
// place, nor one in the place of a folder on its way, through which the
// missing settings folder would be created in a folder of that user's choosing.
TEST_F(SettingsFile, ALinkPlantedInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    const fs::path shared = folder_ / "shared";
    const fs::path aim = folder_ / "private";
    fs::create_directory(shared);
    fs::create_directory(aim);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(aim.c_str(), 0700), 0);
    fs::create_symlink("../private/valdorinka.ini", shared / "valdorinka.ini");
    fs::create_symlink("../private", shared / "config");
    for (const char* link : {"valdorinka.ini", "config"}) {
        ASSERT_EQ(::lchown((shared / link).c_str(), testing::kNobody, testing::kNobody), 0);
    }
    for (const fs::path& path :
         {shared / "valdorinka.ini", shared / "config" / "valdorinka" / "valdorinka.ini"}) {
        try {
            Belltsokmentse1Click(Settings{.InterestTaxPercent = 7}, path);
            ADD_FAILURE() << path << ": saved";
        } catch (const SettingsWriteError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "A beállítások nem menthetők: " + path.string() +
                          ": más felhasználó szimbolikus linkje egy mindenki által írható "
                          "közös mappában");
            EXPECT_EQ(error.code(), FileError::UntrustedLink);
        }
        EXPECT_TRUE(fs::is_empty(aim)) << path;
    }
}
#endif

TEST(SettingsPathFor, ReplacesOrAppendsTheExtensionAndKeepsCase) {
    const struct {
        const char* executable;
        const char* settings;
    } cases[] = {
        {"/opt/Valdorinka/Valdorinka.exe", "/opt/Valdorinka/Valdorinka.ini"},
        {"/opt/Valdorinka/Valdorinka", "/opt/Valdorinka/Valdorinka.ini"},
        {"/opt/v.2/valdorinka", "/opt/v.2/valdorinka.ini"},
        {"/opt/v/valdorinka.1.exe", "/opt/v/valdorinka.1.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsPathFor(c.executable), fs::path(c.settings)) << c.executable;
    }
}

TEST_F(SettingsFile, MenuCommandsChangeWhatIsSaved) {
    Settings settings = ReadSettings(path_);
    // The dialog opens on the system colour; confirming stores components.
    Httrszn1Click(settings, RgbColor(255, 255, 255));
    Betszn1Click(settings, std::nullopt);
    Nem1Click(settings);
    Belltsokmentse1Click(settings, path_);
    EXPECT_EQ(ReadBytes(path_),
              "[Settings]\r\n"
              "BackGroundColor=16777215\r\n"
              "FontColor=-2147483640\r\n"
              "Kamatado=0\r\n"
              "Backup=0\r\n");

    Igen1Click(settings);
    Betszn1Click(settings, RgbColor(255, 0, 0));
    Belltsokmentse1Click(settings, path_);
    EXPECT_EQ(ReadSettings(path_),
              (Settings{.BackgroundColor = 16777215, .FontColor = 255, .BackupEnabled = true}));
}

// One complete holding whose computed cells hold stale texts, so that a
// recalculation shows.
class Kamatado : public ::testing::Test {
  protected:
    Kamatado() {
        grid_.SetCell(ColName, 0, "Kötvény");
        grid_.SetCell(ColFaceValue, 0, "100" NB "000");
        grid_.SetCell(ColInterest, 0, "5,25");
        grid_.SetCell(ColMonths, 0, "12");
        grid_.SetCell(ColStart, 0, "2024.01.15");
        for (int column = ColMaturity; column <= ColPayout; ++column) {
            grid_.SetCell(column, 0, "old");
        }
    }

    RegisterGrid grid_;
};

TEST_F(Kamatado, SetsTheRateInRangeAndRecalculates) {
    const char* const kRange = "Helyes érték csak a 0..50 tartományban!";
    const struct {
        std::optional<std::string> answer;  // nullopt: Cancel
        std::uint8_t rateBefore;
        std::uint8_t rateAfter;
        std::vector<std::string> messages;
        std::string error;
        std::string yield;
    } cases[] = {
        {"15", 7, 15, {}, "", "4" NB "462"},  // 4462.5 to even
        {"0", 7, 0, {}, "", "5" NB "250"},
        {"50", 7, 50, {}, "", "2" NB "625"},
        {"51", 7, 7, {kRange}, "", "old"},
        {"-1", 7, 7, {kRange}, "", "old"},
        {"abc", 7, 7, {}, "'abc' is not a valid integer value", "old"},
        {"", 7, 7, {}, "'' is not a valid integer value", "old"},
        {std::nullopt, 15, 15, {}, "", "4" NB "462"},
    };
    for (const auto& c : cases) {
        const std::string what = c.answer ? "\"" + *c.answer + "\"" : "Cancel";
        grid_.SetCell(ColYield, 0, "old");
        Settings settings{.InterestTaxPercent = c.rateBefore};
        std::vector<std::string> messages;
        std::string error;
        try {
            const Outcome<RateChange> changed = Kamatad1Click(grid_, settings, c.answer, kYear);
            if (!changed.refusal.empty()) {
                messages.push_back(changed.refusal);
            }
            EXPECT_EQ(changed,
                      c.messages.empty() ? RateChange::Recalculated : RateChange::OutOfRange)
                << what;
        } catch (const ConversionError& e) {
            error = e.what();
        }
        EXPECT_EQ(settings.InterestTaxPercent, c.rateAfter) << what;
        EXPECT_EQ(messages, c.messages) << what;
        EXPECT_EQ(error, c.error) << what;
        EXPECT_EQ(grid_.Cell(ColYield, 0), c.yield) << what;
    }
    EXPECT_EQ(grid_.Cell(ColMaturity, 0), "2025.01.15");
    EXPECT_EQ(grid_.Cell(ColPayout, 0), "104" NB "462");
    EXPECT_EQ(KamatadoInputText(Settings{.InterestTaxPercent = 15}), "15");
}

TEST_F(Kamatado, AnIncompleteRowKeepsTheNewRateForTheNextRecalculation) {
    grid_.SetCell(ColName, 1, "half a holding");
    Settings settings;

    const Outcome<RateChange> changed = Kamatad1Click(grid_, settings, "20", kYear);

    EXPECT_EQ(settings.InterestTaxPercent, 20);
    EXPECT_EQ(changed, RateChange::RowIncomplete);
    EXPECT_EQ(changed.refusal, "Hiba a(z) 2. sorban!");
    EXPECT_EQ(grid_.Cell(ColYield, 0), "old");

    grid_.SetCell(ColName, 1, "");
    Recalculate(grid_, settings.InterestTaxPercent, kYear);
    EXPECT_EQ(grid_.Cell(ColYield, 0), "4" NB "200");
}

}  // namespace
}  // namespace valdorinka
