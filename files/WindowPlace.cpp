// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/WindowPlace.h"

#include <algorithm>
#include <sstream>

#include "files/StateFolder.h"

namespace valdorinka {

namespace {

// One line of five numbers.
constexpr std::size_t kWindowPlaceLimit = 256;

long long OverlapArea(const PlaceRect& a, const PlaceRect& b) {
    const long long width = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height =
        std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0;
}

// `start` moved so that `length` lies within [low, low + room), or starts at
// `low` where it is longer than the room.
int Clamp(int start, int length, int low, int room) {
    return length >= room ? low : std::clamp(start, low, low + room - length);
}

}  // namespace

std::string WindowPlaceText(const WindowPlace& place) {
    std::ostringstream text;
    text << place.rect.x << ' ' << place.rect.y << ' ' << place.rect.width << ' '
         << place.rect.height << ' ' << (place.maximized ? 1 : 0) << '\n';
    return text.str();
}

std::optional<WindowPlace> ParseWindowPlace(std::string_view text) {
    std::istringstream in{std::string(text)};
    WindowPlace place;
    int maximized = 0;
    if (!(in >> place.rect.x >> place.rect.y >> place.rect.width >> place.rect.height >>
          maximized) ||
        place.rect.width <= 0 || place.rect.height <= 0 || (maximized != 0 && maximized != 1)) {
        return std::nullopt;
    }
    std::string rest;
    if (in >> rest) {
        return std::nullopt;
    }
    place.maximized = maximized == 1;
    return place;
}

PlaceRect FitOnScreens(const PlaceRect& saved, std::span<const PlaceRect> screens,
                       const PlaceRect& primary, int minimumWidth) {
    const PlaceRect* screen = nullptr;
    long long most = 0;
    for (const PlaceRect& candidate : screens) {
        if (const long long area = OverlapArea(saved, candidate); area > most) {
            most = area;
            screen = &candidate;
        }
    }
    PlaceRect fitted = saved;
    const PlaceRect& on = screen ? *screen : primary;
    fitted.width = std::max(std::min(saved.width, on.width), minimumWidth);
    fitted.height = std::min(saved.height, on.height);
    if (!screen) {
        fitted.x = on.x + std::max(on.width - fitted.width, 0) / 2;
        fitted.y = on.y + (on.height - fitted.height) / 2;
    } else {
        fitted.x = Clamp(saved.x, fitted.width, on.x, on.width);
        fitted.y = Clamp(saved.y, fitted.height, on.y, on.height);
    }
    return fitted;
}

std::optional<WindowPlace> ReadWindowPlace(const std::filesystem::path& file, FileSystem& files) {
    const std::optional<std::string> text = ReadStateFile(file, kWindowPlaceLimit, files);
    return text ? ParseWindowPlace(*text) : std::nullopt;
}

std::optional<ReplaceFailure> WriteWindowPlace(const std::filesystem::path& file,
                                               const WindowPlace& place, FileSystem& files) {
    return WriteStateFile(file, WindowPlaceText(place), files);
}

}  // namespace valdorinka
