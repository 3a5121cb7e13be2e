// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsCommands.h"

#include "register/CellFormat.h"
#include "register/Recalculation.h"
#include "settings/SettingsLocation.h"

namespace valdorinka {

// Applies the settings menu's choices to the Settings in memory; only Belltsokmentse1Click writes
// them to the file. Kamatad1Click also recalculates the grid, so the rate reaches the rows at once
// if they are complete.
std::string KamatadoInputText(const Settings& settings) {
    return std::to_string(settings.InterestTaxPercent);
}

Outcome<RateChange> Kamatad1Click(Grid& grid, Settings& settings,
                                  std::optional<std::string_view> answer, int currentYear) {
    const std::string text = answer ? std::string(*answer) : KamatadoInputText(settings);
    const std::int32_t rate = ReadInteger(text);
    if (!IsInterestTaxPercent(rate)) {
        return {.kind = RateChange::OutOfRange, .refusal = std::string(kInterestTaxRangeMessage)};
    }
    settings.InterestTaxPercent = static_cast<std::uint8_t>(rate);
    // An incomplete row is reported; the new rate stays all the same.
    Outcome<RowsCheck> check = CheckAndRecalculate(grid, settings.InterestTaxPercent, currentYear);
    if (check == RowsCheck::Refused) {
        return {.kind = RateChange::RowIncomplete, .refusal = std::move(check.refusal)};
    }
    return {.kind = RateChange::Recalculated, .refusal = {}};
}

void Igen1Click(Settings& settings) noexcept {
    settings.BackupEnabled = true;
}

void Nem1Click(Settings& settings) noexcept {
    settings.BackupEnabled = false;
}

// The colour dialog gives components only; the mask keeps that true of any value.
void Httrszn1Click(Settings& settings, std::optional<Color> chosen) noexcept {
    if (chosen) {
        // A system colour such as 0x80000005 would be reduced to 5, a plain, nearly black colour.
        settings.BackgroundColor = *chosen & kComponentMask;
    }
}

void Betszn1Click(Settings& settings, std::optional<Color> chosen) noexcept {
    if (chosen) {
        settings.FontColor = *chosen & kComponentMask;
    }
}

void Belltsokmentse1Click(const Settings& settings, const std::filesystem::path& settingsPath) {
    // A link on the way that may not be followed refuses the save before a
    // missing folder is created through it; the write reports anything else.
    std::filesystem::path target;
    if (const std::error_code error = SystemFileSystem().ResolveTarget(settingsPath, target);
        error == FileError::UntrustedLink) {
        throw SettingsWriteError(settingsPath, error);
    }
    CreateSettingsFolder(settingsPath);
    WriteSettings(settingsPath, settings);
}

}  // namespace valdorinka
