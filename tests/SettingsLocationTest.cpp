// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "OtherUser.h"
#include "TempFolder.h"
#include "settings/Settings.h"
#include "settings/SettingsLocation.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace valdorinka {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Facts of a made-up machine: the environment and the folders its user may
// write to.
SettingsPlaceFacts MadeUpFacts(std::map<std::string, std::string> environment,
                               std::set<fs::path> writable) {
    SettingsPlaceFacts facts;
    facts.variable = [environment](const char* name) -> std::optional<fs::path> {
        const auto found = environment.find(name);
        if (found == environment.end()) {
            return std::nullopt;
        }
        return fs::path(found->second);
    };
    facts.canWrite = [writable](const fs::path& folder) { return writable.count(folder) != 0; };
    return facts;
}

#ifndef _WIN32
TEST(SettingsPathForProgram, BesideAProgramOfItsUsersOwnFolderElseInTheConfigurationFolder) {
    const std::map<std::string, std::string> anna = {{"HOME", "/home/anna"}};
    const std::map<std::string, std::string> root = {{"HOME", "/root"}};
    const struct {
        const char* what;
        const char* executable;
        std::map<std::string, std::string> environment;
        std::set<fs::path> writable;
        const char* settings;
    } cases[] = {
        {"a build folder",
         "/home/anna/build/valdorinka",
         anna,
         {"/home/anna/build"},
         "/home/anna/build/valdorinka.ini"},
        {"a copy on a USB stick",
         "/media/anna/STICK/Valdorinka",
         anna,
         {"/media/anna/STICK"},
         "/media/anna/STICK/Valdorinka.ini"},
        {"installed, for a user",
         "/usr/bin/valdorinka",
         anna,
         {"/home/anna"},
         "/home/anna/.config/valdorinka/valdorinka.ini"},
        {"installed, for root, who may write there",
         "/usr/bin/valdorinka",
         root,
         {"/usr/bin", "/root"},
         "/root/.config/valdorinka/valdorinka.ini"},
        {"under /usr/local, for root",
         "/usr/local/bin/valdorinka",
         root,
         {"/usr/local/bin"},
         "/root/.config/valdorinka/valdorinka.ini"},
        {"under /opt, for root",
         "/opt/valdorinka/bin/valdorinka",
         root,
         {"/opt/valdorinka/bin"},
         "/root/.config/valdorinka/valdorinka.ini"},
        {"a folder named like /usr is no system folder",
         "/usrdata/valdorinka",
         root,
         {"/usrdata"},
         "/usrdata/valdorinka.ini"},
        {"a name that leads out of /usr",
         "/usr/../home/anna/build/valdorinka",
         anna,
         {"/home/anna/build"},
         "/usr/../home/anna/build/valdorinka.ini"},
        {"a read-only stick",
         "/media/anna/CD/valdorinka",
         anna,
         {},
         "/home/anna/.config/valdorinka/valdorinka.ini"},
        {"XDG_CONFIG_HOME goes first",
         "/usr/bin/valdorinka",
         {{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", "/home/anna/cfg"}},
         {},
         "/home/anna/cfg/valdorinka/valdorinka.ini"},
        {"a relative XDG_CONFIG_HOME is ignored",
         "/usr/bin/valdorinka",
         {{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", "cfg"}},
         {},
         "/home/anna/.config/valdorinka/valdorinka.ini"},
        {"an empty XDG_CONFIG_HOME is ignored",
         "/usr/bin/valdorinka",
         {{"HOME", "/home/anna"}, {"XDG_CONFIG_HOME", ""}},
         {},
         "/home/anna/.config/valdorinka/valdorinka.ini"},
        {"no configuration folder known: no settings file", "/usr/bin/valdorinka", {}, {}, ""},
        {"only relative folders known: no settings file",
         "/usr/bin/valdorinka",
         {{"HOME", "anna"}, {"XDG_CONFIG_HOME", "cfg"}},
         {"/usr/bin"},
         ""},
        {"a read-only stick and no configuration folder: no settings file",
         "/media/anna/CD/valdorinka",
         {{"HOME", ""}},
         {},
         ""},
        {"no configuration folder is needed beside a program of the user's own",
         "/home/anna/build/valdorinka",
         {},
         {"/home/anna/build"},
         "/home/anna/build/valdorinka.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsPathForProgram(c.executable, MadeUpFacts(c.environment, c.writable)),
                  fs::path(c.settings))
            << c.what;
    }
}

TEST(SettingsPathForProgram, AskTheSystemWhetherTheUserMayWriteTheProgramsFolder) {
    TempFolder folder;
    const fs::path config = folder / "config";
    fs::create_directory(folder / "bin");
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    const std::optional<std::string> saved =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(SettingsPathForProgram(folder / "bin" / "valdorinka"),
              folder / "bin" / "valdorinka.ini");

    // A folder that only its owner may write to, as /usr/bin is to a user.
    fs::permissions(folder / "bin", fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    fs::permissions(folder.Path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);
    const std::string outcome = testing::RunWithoutPrivileges([&]() -> std::string {
        const fs::path got = SettingsPathForProgram(folder / "bin" / "valdorinka");
        return got == config / "valdorinka" / "valdorinka.ini" ? "" : "got " + got.string();
    });
    if (saved) {
        ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(outcome, "");
}

TEST(CreateSettingsFolder, CreatesThePrivateFoldersThatAWriteNeeds) {
    TempFolder folder;
    const fs::path settings = folder / "home" / ".config" / "valdorinka" / "valdorinka.ini";
    EXPECT_THROW(WriteSettings(settings, Settings{.InterestTaxPercent = 15}), SettingsWriteError);

    CreateSettingsFolder(settings);
    for (const fs::path& created :
         {folder / "home", settings.parent_path().parent_path(), settings.parent_path()}) {
        EXPECT_EQ(fs::status(created).permissions(), fs::perms::owner_all) << created;
    }
    WriteSettings(settings, Settings{.InterestTaxPercent = 15});
    EXPECT_EQ(ReadSettings(settings).InterestTaxPercent, 15);

    // A folder that is there keeps its rights.
    fs::permissions(settings.parent_path(),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    CreateSettingsFolder(settings);
    EXPECT_EQ(fs::status(settings.parent_path()).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(ReadSettings(settings).InterestTaxPercent, 15);
}
#else
TEST(SettingsPathForProgram, BesideAProgramOfItsUsersOwnFolderElseInAppData) {
    const std::map<std::string, std::string> environment = {
        {"APPDATA", "C:\\Users\\Anna\\AppData\\Roaming"},
        {"ProgramFiles", "C:\\Program Files"},
        {"ProgramFiles(x86)", "C:\\Program Files (x86)"},
        {"SystemRoot", "C:\\Windows"}};
    const struct {
        const char* executable;
        std::set<fs::path> writable;
        const char* settings;
    } cases[] = {
        {"D:\\Valdorinka\\valdorinka.exe", {"D:\\Valdorinka"}, "D:\\Valdorinka\\valdorinka.ini"},
        {"C:\\Program Files\\Valdorinka\\valdorinka.exe",
         {},
         "C:\\Users\\Anna\\AppData\\Roaming\\valdorinka\\valdorinka.ini"},
        {"c:\\program files (x86)\\Valdorinka\\valdorinka.exe",
         {"c:\\program files (x86)\\Valdorinka"},
         "C:\\Users\\Anna\\AppData\\Roaming\\valdorinka\\valdorinka.ini"},
        {"E:\\ro\\valdorinka.exe",
         {},
         "C:\\Users\\Anna\\AppData\\Roaming\\valdorinka\\valdorinka.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsPathForProgram(c.executable, MadeUpFacts(environment, c.writable)),
                  fs::path(c.settings))
            << c.executable;
    }
}
#endif

}  // namespace
}  // namespace valdorinka
