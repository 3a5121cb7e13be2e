// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user settings, the table that ties each to its key in the settings
// file, and the reading and writing of that file.

#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "files/FileSystem.h"

namespace valdorinka {

// A colour: 0 to 16777215 by its components, red in the lowest byte, green in
// the next, blue in the third; or a system colour, 0x80000000 plus the
// platform's index of it (negative as a signed number), looked up each time it
// is drawn so that it follows the user's colour scheme.
using Color = std::int32_t;

inline constexpr Color kSystemColorBase = std::numeric_limits<Color>::min();
inline constexpr Color kComponentMask = 0xFFFFFF;

constexpr Color SystemColor(int index) noexcept {
    return kSystemColorBase + index;
}
constexpr bool IsSystemColor(Color color) noexcept {
    return color < 0;
}
constexpr int SystemColorIndex(Color color) noexcept {
    return color - kSystemColorBase;
}
constexpr Color RgbColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
    return Color{red} | Color{green} << 8 | Color{blue} << 16;
}

inline constexpr Color kSystemWindowColor = SystemColor(5);
inline constexpr Color kSystemWindowTextColor = SystemColor(8);
static_assert(kSystemWindowColor == -2147483643 && kSystemWindowTextColor == -2147483640);

// The interest tax rates that "Kamatadó..." and the companion's --tax take,
// and the refusal of any other.
inline constexpr int kMaxInterestTaxPercent = 50;
inline constexpr std::string_view kInterestTaxRangeMessage =
    "Helyes érték csak a 0..50 tartományban!";
constexpr bool IsInterestTaxPercent(std::int64_t percent) noexcept {
    return percent >= 0 && percent <= kMaxInterestTaxPercent;
}

struct Settings {
    Color BackgroundColor = kSystemWindowColor;  // the grid's background
    Color FontColor = kSystemWindowTextColor;    // the grid's text
    std::uint8_t InterestTaxPercent = 0;         // whole percent, deducted from every yield
    bool BackupEnabled = true;                   // keep the previous data file as ".bak"
    bool ShowMaturingAfterOpen = false;  // list the holdings maturing soon after a file opens

    friend constexpr bool operator==(const Settings&, const Settings&) = default;
};

enum class SettingKey { BackgroundColor, FontColor, InterestTax, Backup, MaturingAfterOpen };

// One setting in the settings file. Every value there is an integer.
struct SettingDefinition {
    SettingKey key;
    std::string_view iniName;
    std::int32_t defaultValue;               // what a missing or unreadable key reads as
    void (*read)(Settings&, std::int32_t);   // the integer from the file into the setting
    std::int32_t (*write)(const Settings&);  // the integer written to the file
    // False for a key that is written only when its value is not the default
    // or the file holds it already, so that a user who never changes it keeps
    // a file with the original keys alone.
    bool writtenWhenDefault = true;
};

inline constexpr std::string_view kSettingsSection = "Settings";

// In the order the keys are written.
inline constexpr std::array<SettingDefinition, 5> SettingsTable = {{
    {SettingKey::BackgroundColor, "BackGroundColor", kSystemWindowColor,
     [](Settings& s, std::int32_t v) { s.BackgroundColor = v; },
     [](const Settings& s) { return s.BackgroundColor; }},
    {SettingKey::FontColor, "FontColor", kSystemWindowTextColor,
     [](Settings& s, std::int32_t v) { s.FontColor = v; },
     [](const Settings& s) { return s.FontColor; }},
    // The low 8 bits, without a range check: 300 reads as 44 and -1 as 255.
    {SettingKey::InterestTax, "Kamatado", 0,
     [](Settings& s, std::int32_t v) {
         s.InterestTaxPercent = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v));
     },
     [](const Settings& s) { return std::int32_t{s.InterestTaxPercent}; }},
    {SettingKey::Backup, "Backup", 1, [](Settings& s, std::int32_t v) { s.BackupEnabled = v != 0; },
     [](const Settings& s) { return std::int32_t{s.BackupEnabled ? 1 : 0}; }},
    {SettingKey::MaturingAfterOpen, "LejaroTetelek", 0,
     [](Settings& s, std::int32_t v) { s.ShowMaturingAfterOpen = v != 0; },
     [](const Settings& s) { return std::int32_t{s.ShowMaturingAfterOpen ? 1 : 0}; }, false},
}};

// The settings file of a program file: its path with the extension replaced
// by ".ini", or ".ini" appended where it has none. Reading and writing both use
// this path as it is, never lower-cased, so that on a file system where case
// matters they reach the same file.
std::filesystem::path SettingsPathFor(const std::filesystem::path& executablePath);

// The settings in the file; each missing or unreadable key, and a missing or
// unreadable file, gives that setting's default, as an empty path (no
// settings file) does. Nothing is written. A file larger than 1 MiB, and
// something that is not a regular file (a FIFO, a folder), is not read at
// all: the defaults hold, and when `message` is given it gets the text that
// tells the user so (kSettingsTooLargeMessage or kSettingsNotAFileMessage,
// and the path); otherwise it is left empty.
Settings ReadSettings(const std::filesystem::path& settingsPath, std::string* message = nullptr);

inline constexpr std::string_view kSettingsTooLargeMessage =
    "A beállításfájl túl nagy (legfeljebb 1 MiB lehet), ezért az alapbeállítások érvényesek: ";

inline constexpr std::string_view kSettingsNotAFileMessage =
    "A beállításfájl nem közönséges fájl, ezért az alapbeállítások érvényesek: ";

// The start of the refusals to save the settings.
inline constexpr std::string_view kSettingsNotSavedMessage = "A beállítások nem menthetők: ";
// Where there is no settings file (an empty path).
inline constexpr std::string_view kNoSettingsFileMessage =
    "A beállítások nem menthetők: nincs beállításfájl, mert a környezet nem nevez meg "
    "beállításmappát.";

// "Unable to write to %s", with the settings file's path; code() tells why.
// A link on the way that is not followed (FileError::UntrustedLink) says so:
// kSettingsNotSavedMessage, the path, ": " and the reason; an empty path (no
// settings file) gives kNoSettingsFileMessage.
class SettingsWriteError : public std::runtime_error {
  public:
    SettingsWriteError(const std::filesystem::path& path, std::error_code code);

    const std::filesystem::path& path() const noexcept { return path_; }
    std::error_code code() const noexcept { return code_; }

  private:
    std::filesystem::path path_;
    std::error_code code_;
};

// Writes the keys to section "Settings" in table order (a key that is not
// writtenWhenDefault left out while it has its default and the file lacks
// it), keeping everything else in the file, in one replacement of the file
// (as IniFile::Save does it): all the keys are written, or, when the file
// can't be written, none, and SettingsWriteError is thrown; so it is where
// there is no settings file (an empty path). A file that is there but
// can't be read (too large included) is not replaced.
void WriteSettings(const std::filesystem::path& settingsPath, const Settings& settings,
                   FileSystem& files = SystemFileSystem());

}  // namespace valdorinka
