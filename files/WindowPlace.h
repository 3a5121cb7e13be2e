// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's size, place and maximised state, kept in the state folder
// from one run to the next, and fitted to the screens there are at start.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/AtomicReplace.h"
#include "files/FileSystem.h"

namespace valdorinka {

struct PlaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PlaceRect&) const = default;
};

struct WindowPlace {
    // The window's normal (not maximised) geometry.
    PlaceRect rect;
    bool maximized = false;

    bool operator==(const WindowPlace&) const = default;
};

// The text of the file: "x y width height maximized", one line, and back;
// nothing for a text that is not such a line or holds no positive size.
std::string WindowPlaceText(const WindowPlace& place);
std::optional<WindowPlace> ParseWindowPlace(std::string_view text);

// `saved` moved and shrunk onto the screens there are (their available
// areas): on the screen that it overlaps most, or on `primary`, centred,
// where it overlaps none; a size larger than that screen is cut to it. The
// width stays at least `minimumWidth`, the window's own minimum, which a
// narrower screen shows from its left edge.
PlaceRect FitOnScreens(const PlaceRect& saved, std::span<const PlaceRect> screens,
                       const PlaceRect& primary, int minimumWidth = 0);

std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file,
                                           FileSystem& files = SystemFileSystem());
[[nodiscard]] std::optional<ReplaceFailure> WriteWindowPlace(
    const std::filesystem::path& file, const WindowPlace& place,
    FileSystem& files = SystemFileSystem());

}  // namespace valdorinka
