// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Schedule.h"

#include <algorithm>

#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Register.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

// The maturity cell as the recalculation wrote it, with a four-digit year.
DayNumber MaturityOf(const Grid& grid, int row) {
    return ParseDate(grid.Cell(ColMaturity, row), 2000);
}

}  // namespace

PayoutSchedule ComputeSchedule(const Grid& grid, int firstYear, unsigned firstMonth,
                               int monthCount) {
    PayoutSchedule schedule;
    schedule.months.resize(static_cast<std::size_t>(monthCount > 0 ? monthCount : 0));
    for (std::size_t k = 0; k < schedule.months.size(); ++k) {
        const int index = static_cast<int>(firstMonth) - 1 + static_cast<int>(k);
        schedule.months[k].year = firstYear + index / 12;
        schedule.months[k].month = static_cast<unsigned>(index % 12 + 1);
    }
    const long first = static_cast<long>(firstYear) * 12 + static_cast<long>(firstMonth) - 1;
    for (int row = 0; row < RowCount; ++row) {
        if (!HasFaceValue(grid, row)) {
            continue;
        }
        const std::chrono::year_month_day maturity = ToYmd(MaturityOf(grid, row));
        const long at = static_cast<long>(static_cast<int>(maturity.year())) * 12 +
                        static_cast<long>(static_cast<unsigned>(maturity.month())) - 1;
        ScheduleLine* line = nullptr;
        if (at < first) {
            if (!schedule.matured) {
                schedule.matured.emplace();
            }
            line = &*schedule.matured;
        } else if (at - first < static_cast<long>(schedule.months.size())) {
            line = &schedule.months[static_cast<std::size_t>(at - first)];
        } else {
            continue;
        }
        if (line->firstRow < 0) {
            line->firstRow = row;
        }
        ++line->holdings;
        line->faceValue += ParseMoney(grid.Cell(ColFaceValue, row));
        line->yield += ParseMoney64(grid.Cell(ColYield, row));
        line->payout += ParseMoney64(grid.Cell(ColPayout, row));
    }
    return schedule;
}

PayoutSchedule ComputeScheduleFrom(const Grid& grid, DayNumber today, int monthCount) {
    const std::chrono::year_month_day ymd = ToYmd(today);
    return ComputeSchedule(grid, static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                           monthCount);
}

std::string ScheduleMonthText(const ScheduleLine& line, char separator) {
    std::string text = std::to_string(line.year);
    text.insert(0, 4 - std::min<std::size_t>(text.size(), 4), '0');
    text += separator;
    if (line.month < 10) {
        text += '0';
    }
    text += std::to_string(line.month);
    return text;
}

std::vector<MaturingHolding> ComputeMaturingSoon(const Grid& grid, DayNumber today, int days) {
    // Widened, so that a last day past the calendar's end still compares.
    const long last = static_cast<long>(today) + days;
    std::vector<MaturingHolding> holdings;
    for (int row = 0; row < RowCount; ++row) {
        if (!HasFaceValue(grid, row)) {
            continue;
        }
        const DayNumber maturity = MaturityOf(grid, row);
        if (maturity > last) {
            continue;
        }
        holdings.push_back({row, grid.Cell(ColName, row), grid.Cell(ColMaturity, row), maturity,
                            ParseMoney64(grid.Cell(ColPayout, row))});
    }
    std::stable_sort(holdings.begin(), holdings.end(),
                     [](const MaturingHolding& a, const MaturingHolding& b) {
                         return a.maturityDay < b.maturityDay;
                     });
    return holdings;
}

}  // namespace valdorinka
