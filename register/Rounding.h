// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rounding to whole numbers, the same everywhere a computed amount or width
// becomes an integer.

namespace valdorinka {

// To the nearest whole number, a value exactly halfway to the even neighbour
// (0.5 -> 0, 1.5 -> 2, -2.5 -> -2). Every step is exact, so the result does not
// depend on the floating-point environment's rounding mode. Infinities and NaN
// come back as they are; the sign of a value that rounds to zero is kept.
double RoundHalfEven(double value) noexcept;

}  // namespace valdorinka
