// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the commands of the settings menu do to the settings, apart from the
// dialogs that the window shows for them.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "register/Grid.h"
#include "register/Outcome.h"
#include "settings/Settings.h"

namespace valdorinka {

// The interest tax input box: its caption, its prompt and the text it opens
// with, the current rate in plain decimal.
inline constexpr std::string_view kKamatadoCaption = "Kamatadó";
inline constexpr std::string_view kKamatadoPrompt = "Mértéke (%):";
std::string KamatadoInputText(const Settings& settings);

// "Kamatadó...": `answer` is the input box's text, nullopt when it was
// cancelled, which stands for the text it opened with. A text that is not an
// integer throws ConversionError and changes nothing; a rate outside 0 to 50
// is refused (OutOfRange, with its message). Otherwise the rate is set, then
// the register is checked and, when no row is incomplete, recalculated with
// the new rate; an incomplete row keeps the new rate all the same
// (RowIncomplete, with the completeness check's text).
enum class RateChange { Recalculated, RowIncomplete, OutOfRange };
Outcome<RateChange> Kamatad1Click(Grid& grid, Settings& settings,
                                  std::optional<std::string_view> answer, int currentYear);

// "Biztonsági másolat" → "Igen" / "Nem". The checked item shows BackupEnabled.
void Igen1Click(Settings& settings) noexcept;
void Nem1Click(Settings& settings) noexcept;

// "Háttérszín..." / "Betűszín...": `chosen` is the colour that the colour
// dialog was confirmed with, nullopt when it was cancelled. A confirmed colour
// is stored by its components, even where the dialog opened with a system
// colour and the user kept it.
void Httrszn1Click(Settings& settings, std::optional<Color> chosen) noexcept;
void Betszn1Click(Settings& settings, std::optional<Color> chosen) noexcept;

// "Beállítások mentése": WriteSettings to the settings file, creating its
// folder when missing. A link on the way that may not be followed (see
// FileSystem::ResolveTarget) throws SettingsWriteError before anything is made.
void Belltsokmentse1Click(const Settings& settings, const std::filesystem::path& settingsPath);

}  // namespace valdorinka
