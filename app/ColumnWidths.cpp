#include "app/ColumnWidths.h"

#include <algorithm>
#include <cmath>

namespace valdorinka {
namespace {

// To the nearest whole number, a value exactly halfway to the even neighbour.
int RoundHalfEven(double value) noexcept {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) {
        return static_cast<int>(below) + 1;
    }
    return static_cast<int>(below);
}

}  // namespace

std::array<int, ColCount> ColumnWidthsFor(int windowWidth) noexcept {
    std::array<int, ColCount> widths{};
    widths[ColRowNumber] = kRowNumberColumnWidth;
    const int available = windowWidth - kWindowWidthOverhead;
    const double perWeight = static_cast<double>(available) / kColumnWeightTotal;
    int remainder = available;
    for (int column = ColFaceValue; column <= ColPayout; ++column) {
        const int width = RoundHalfEven(ColumnWeights[column - ColFaceValue] * perWeight);
        widths[column] = std::max(width, 0);
        remainder -= width;
    }
    widths[ColName] = std::max(remainder, 0);
    return widths;
}

}  // namespace valdorinka
