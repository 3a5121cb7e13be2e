// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The identity of a holding's event in a calendar: the same holding gets the
// same UID at every export, wherever its row is, so that a calendar that
// imports the file again updates the event instead of adding another one.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "register/Grid.h"

namespace valdorinka {

// The 64-bit FNV-1a hash of `bytes`: offset basis 0xcbf29ce484222325, each
// byte XORed in, then multiplied by the prime 0x100000001b3 (mod 2^64).
[[nodiscard]] std::uint64_t Fnv1a64(std::string_view bytes) noexcept;

// The UIDs of the holdings (IsHolding) of `grid`, one for each in row order:
// "<h>-<n>@valdorinka", where <h> is the FNV-1a 64 hash, in 16 lower-case hex
// digits, of the name cell's UTF-8 bytes, a NUL byte and the start date as
// eight digits yyyymmdd, and <n> counts from 1 the holdings before it, in row
// order, with the same name and start date. The name and the start are what
// a user keeps of a holding while correcting its amount, rate or term; two
// holdings alike in both are told apart by their order alone. A start date
// that can't be read throws ConversionError; `currentYear` places a
// two-digit year.
[[nodiscard]] std::vector<std::string> HoldingUids(const Grid& grid, int currentYear);

}  // namespace valdorinka
