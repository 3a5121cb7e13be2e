// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the settings of a program file where "Beállítások mentése" saves the
// window's: beside the program in a folder of its user's own, else in the
// user's configuration folder, which is created when missing.
//   valdorinka_settings_write PROGRAM-FILE [TAX]
// The settings are the defaults, with the interest tax TAX when it is given.
// Exits 0 and prints the settings file's path when it was written; prints the
// message of the SettingsWriteError and exits 1 when the write was refused.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

#include "settings/Settings.h"
#include "settings/SettingsCommands.h"
#include "settings/SettingsLocation.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: valdorinka_settings_write PROGRAM-FILE [TAX]\n");
        return 2;
    }
    valdorinka::Settings settings;
    if (argc == 3) {
        settings.InterestTaxPercent = static_cast<std::uint8_t>(std::atoi(argv[2]));
    }
    try {
        const std::filesystem::path path =
            valdorinka::SettingsPathForProgram(std::filesystem::path(argv[1]));
        valdorinka::Belltsokmentse1Click(settings, path);
        std::printf("%s\n", path.string().c_str());
    } catch (const valdorinka::SettingsWriteError& error) {
        std::printf("%s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "unexpected error: %s\n", error.what());
        return 3;
    }
    return 0;
}
