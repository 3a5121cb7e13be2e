#pragma once

// When the money comes back: the holdings' payouts by the month of their
// maturity, for a run of months from a first one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "register/Grid.h"

namespace valdorinka {

// One line of the schedule: the holdings maturing in one month, or, for the
// line of the holdings that matured before the first month, in any earlier one.
struct ScheduleLine {
    int year = 0;
    unsigned month = 0;  // 1 to 12
    std::size_t holdings = 0;
    std::int64_t faceValue = 0;
    std::int64_t yield = 0;
    std::int64_t payout = 0;
};

struct PayoutSchedule {
    // The holdings that matured before the first month; nullopt when none did.
    std::optional<ScheduleLine> matured;
    // One line for each month from the first, in order, months without a
    // payout included with zeros.
    std::vector<ScheduleLine> months;
};

// The schedule of every row with a face value, by its maturity date, for
// `monthCount` months from `firstYear`.`firstMonth`; a row maturing after the
// last month is not counted. The cells are read as the totals read them (the
// face value in 32 bits, yield and payout in 64): a counted row whose cells
// can't be read throws ConversionError.
PayoutSchedule ComputeSchedule(const Grid& grid, int firstYear, unsigned firstMonth,
                               int monthCount);

}  // namespace valdorinka
