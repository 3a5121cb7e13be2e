// Saves the default settings beside a program file, as "Beállítások mentése"
// does for the window:
//   valdorinka_settings_write PROGRAM-FILE
// Exits 0 when the settings file was written; prints the message of the
// SettingsWriteError and exits 1 when the write was refused.

#include <cstdio>
#include <exception>
#include <filesystem>

#include "settings/Settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: valdorinka_settings_write PROGRAM-FILE\n");
        return 2;
    }
    try {
        valdorinka::WriteSettings(valdorinka::SettingsPathFor(std::filesystem::path(argv[1])),
                                  valdorinka::Settings{});
    } catch (const valdorinka::SettingsWriteError& error) {
        std::printf("%s\n", error.what());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "unexpected error: %s\n", error.what());
        return 3;
    }
    return 0;
}
