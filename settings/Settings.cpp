// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Settings.h"

#include <string>

#include "files/FileNames.h"
#include "register/CellFormat.h"
#include "settings/IniFile.h"

namespace valdorinka {
namespace {

namespace fs = std::filesystem;

constexpr Settings DefaultsFromTable() {
    Settings settings;
    for (const SettingDefinition& definition : SettingsTable) {
        definition.read(settings, definition.defaultValue);
    }
    return settings;
}
static_assert(DefaultsFromTable() == Settings{}, "the table's defaults are the struct's");

constexpr bool TableInKeyOrder() {
    for (std::size_t i = 0; i < SettingsTable.size(); ++i) {
        if (static_cast<std::size_t>(SettingsTable[i].key) != i) {
            return false;
        }
    }
    return true;
}
static_assert(TableInKeyOrder());

std::string PathText(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

fs::path SettingsPathFor(const fs::path& executablePath) {
    // A program file named ".valdorinka" has that name, and no extension.
    return ReplaceExtension(executablePath, ".ini", LeadingDot::StartsName);
}

namespace {

// The integer form of a settings value: decimal with an optional sign, or one
// to eight hexadecimal digits after "0x", "0X" or "$", taken as signed 32 bits.
// Nothing else: no blanks, no sign before a hexadecimal number, no bare "x".
bool TryReadSettingInteger(std::string_view text, std::int32_t& out) noexcept {
    // The integer reading of the cells also takes blanks in front and a bare
    // "x" or "X" before hexadecimal digits; a settings value takes neither.
    if (text.empty() || text.front() == ' ' || text.front() == 'x' || text.front() == 'X') {
        return false;
    }
    return TryReadInteger(text, out);
}

}  // namespace

Settings ReadSettings(const fs::path& settingsPath, std::string* message) {
    if (message != nullptr) {
        message->clear();
    }
    IniFile ini;
    try {
        if (!settingsPath.empty()) {
            ini = IniFile::Load(settingsPath);
        }
    } catch (const fs::filesystem_error& error) {
        // A file that can't be read gives the defaults, as a missing one does;
        // one too large to be a settings file, or no file at all, is worth a word.
        if (message != nullptr && error.code() == std::errc::file_too_large) {
            *message = std::string(kSettingsTooLargeMessage) + PathText(settingsPath);
        } else if (message != nullptr && error.code() == FileError::NotRegularFile) {
            *message = std::string(kSettingsNotAFileMessage) + PathText(settingsPath);
        }
    }
    Settings settings;
    for (const SettingDefinition& definition : SettingsTable) {
        std::int32_t value = definition.defaultValue;
        const std::optional<std::string> text = ini.Value(kSettingsSection, definition.iniName);
        if (!text || !TryReadSettingInteger(*text, value)) {
            value = definition.defaultValue;
        }
        definition.read(settings, value);
    }
    return settings;
}

namespace {

std::string WriteErrorText(const fs::path& path, std::error_code code) {
    if (path.empty()) {
        return std::string(kNoSettingsFileMessage);
    }
    if (code == FileError::UntrustedLink) {
        return std::string(kSettingsNotSavedMessage) + PathText(path) + ": " + code.message();
    }
    return "Unable to write to " + PathText(path);
}

}  // namespace

SettingsWriteError::SettingsWriteError(const fs::path& path, std::error_code code)
    : std::runtime_error(WriteErrorText(path, code)), path_(path), code_(code) {}

void WriteSettings(const fs::path& settingsPath, const Settings& settings, FileSystem& files) {
    if (settingsPath.empty()) {
        throw SettingsWriteError(settingsPath, std::make_error_code(std::errc::invalid_argument));
    }
    IniFile ini;
    try {
        ini = IniFile::Load(settingsPath, files);
    } catch (const fs::filesystem_error& error) {
        // A file that is there but can't be read is not replaced by one that
        // would lose the rest of its content.
        throw SettingsWriteError(settingsPath, error.code());
    }
    for (const SettingDefinition& definition : SettingsTable) {
        const std::int32_t value = definition.write(settings);
        if (!definition.writtenWhenDefault && value == definition.defaultValue &&
            !ini.Value(kSettingsSection, definition.iniName)) {
            continue;
        }
        ini.SetValue(kSettingsSection, definition.iniName, std::to_string(value));
    }
    try {
        ini.Save(settingsPath, files);
    } catch (const fs::filesystem_error& error) {
        throw SettingsWriteError(settingsPath, error.code());
    }
}

}  // namespace valdorinka
