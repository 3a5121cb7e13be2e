// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When the money comes back: the holdings' payouts by the month of their
// maturity, for a run of months from a first one.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/Calendar.h"
#include "register/Grid.h"

namespace valdorinka {

// One line of the schedule: the holdings maturing in one month, or, for the
// line of the holdings that matured before the first month, in any earlier one.
struct ScheduleLine {
    // The month; left 0/0 on the line of the matured holdings.
    std::chrono::year_month month{};
    std::size_t holdings = 0;
    std::int64_t faceValue = 0;
    std::int64_t yield = 0;
    std::int64_t payout = 0;
    // The topmost row of the line's holdings; -1 when it has none.
    int firstRow = -1;
};

// The schedule's column titles, as the payouts window and the companion show
// them, and the name of the line of the holdings that matured before the
// first month.
inline constexpr std::array<std::string_view, 5> kScheduleTitles = {"Hónap", "Tételek", "Névérték",
                                                                    "Hozam", "Kifizetés"};
inline constexpr std::string_view kMaturedLineName = "Lejárt";

struct PayoutSchedule {
    // The holdings that matured before the first month; nullopt when none did.
    std::optional<ScheduleLine> matured;
    // One line for each month from the first, in order, months without a
    // payout included with zeros.
    std::vector<ScheduleLine> months;
};

// The schedule of every row with a face value, by its maturity date, for
// `monthCount` months from `first`, but none past 9999.12, the last month a
// date can have; a row maturing after the last month is not counted. The
// cells are read as the totals read them (the face value in 32 bits, yield
// and payout in 64): a counted row whose cells can't be read throws
// ConversionError.
PayoutSchedule ComputeSchedule(const Grid& grid, std::chrono::year_month first, int monthCount);

// The same from the month that `today` falls in.
PayoutSchedule ComputeScheduleFrom(const Grid& grid, DayNumber today, int monthCount);

// A month line's name: the four-digit year, `separator`, the two-digit month
// ("2027.03", or "2027-03" with '-').
std::string ScheduleMonthText(const ScheduleLine& line, char separator = '.');

// A holding that has matured or matures soon.
struct MaturingHolding {
    int row = 0;
    std::string name;      // the name cell as it is
    std::string maturity;  // the maturity cell as it is
    DayNumber maturityDay = 0;
    std::int64_t payout = 0;
};

inline constexpr int kMaturingSoonDays = 30;

// Every row with a face value whose maturity is on or before `today` plus
// `days` days, the long matured ones included, by maturity and, on the same
// day, from the top. The cells are read as ComputeSchedule reads them: a row
// with a face value whose maturity or payout can't be read throws
// ConversionError.
std::vector<MaturingHolding> ComputeMaturingSoon(const Grid& grid, DayNumber today,
                                                 int days = kMaturingSoonDays);

}  // namespace valdorinka
