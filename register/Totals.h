// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The totals of the holdings (all of them, or those maturing on one day) and
// the yield that the running holdings earn today. Both read the cells as they
// stand and never change the register.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "register/Calendar.h"
#include "register/Grid.h"

namespace valdorinka {

// Sums are kept in 64 bits, so no total wraps around.
struct Totals {
    std::uint32_t count = 0;
    std::int64_t faceValue = 0;
    std::int64_t yield = 0;
    std::int64_t payout = 0;
};

struct TotalsTexts {
    std::string count;      // "N db"
    std::string faceValue;  // "... Ft"
    std::string yield;
    std::string payout;
};

// The captions of the four totals, in the order of TotalsTexts, as the totals
// window and the printout show them; "Ősszes" with the long Ő is the caption
// as the window has always shown it.
inline constexpr std::array<std::string_view, 4> kTotalsCaptions = {
    "Tételek száma:", "Összes alaptőke:", "Ősszes hozam:", "Összes kifizetés:"};

// With an empty filter every row with a face value counts; otherwise every row
// whose maturity text equals the filter exactly. A counted row whose face
// value, yield or payout can't be read throws ConversionError. The face value
// is read in 32 bits, the yield and the payout in 64, as they are written.
Totals ComputeTotals(const Grid& grid, std::string_view payoutDateFilter);
TotalsTexts FormatTotals(const Totals& totals);

// The payout day of the cursor row, the filter of that day's totals: the row's
// maturity text as it stands; nullopt when the row has no maturity date.
[[nodiscard]] std::optional<std::string> CursorPayoutDay(const Grid& grid);

// Each holding running today (start <= today <= maturity) adds its yield divided
// by its term in days; the sum is rounded to whole forints, halves to even.
// A holding whose term is 0 days earns nothing and is left out. A running row
// whose dates or yield can't be read throws ConversionError.
std::int64_t ComputeTodaysYield(const Grid& grid, DayNumber today);
// The sentence that shows today's yield: "A mai napra eső hozam: ... Ft".
std::string FormatTodaysYield(std::int64_t amount);

}  // namespace valdorinka
