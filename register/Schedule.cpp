// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Schedule.h"

#include <algorithm>

#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Register.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

// The recalculation writes every maturity with a four-digit year, which the
// date reading takes as it stands whatever the current year; this one only
// places the one- or two-digit year of a cell written otherwise.
constexpr int kYearForShortMaturityYears = 2000;

// The maturity cell as the recalculation wrote it.
DayNumber MaturityOf(const Grid& grid, int row) {
    return ParseDate(grid.Cell(ColMaturity, row), kYearForShortMaturityYears);
}

constexpr std::chrono::year_month MonthOf(DayNumber day) {
    const std::chrono::year_month_day ymd = ToYmd(day);
    return {ymd.year(), ymd.month()};
}

constexpr std::chrono::year_month kLastMonth = MonthOf(kLastDay);

}  // namespace

PayoutSchedule ComputeSchedule(const Grid& grid, std::chrono::year_month first, int monthCount) {
    PayoutSchedule schedule;
    // No date lies past 9999.12.31, so no month after 9999.12 is listed.
    const long monthsLeft = (kLastMonth - first).count() + 1;
    schedule.months.resize(
        static_cast<std::size_t>(std::clamp<long>(monthCount, 0, std::max(monthsLeft, 0L))));
    for (std::size_t k = 0; k < schedule.months.size(); ++k) {
        schedule.months[k].month = first + std::chrono::months(static_cast<int>(k));
    }
    for (int row = 0; row < RowCount; ++row) {
        if (!HasFaceValue(grid, row)) {
            continue;
        }
        const std::chrono::year_month maturity = MonthOf(MaturityOf(grid, row));
        const std::chrono::months after = maturity - first;
        ScheduleLine* line = nullptr;
        if (maturity < first) {
            if (!schedule.matured) {
                schedule.matured.emplace();
            }
            line = &*schedule.matured;
        } else if (after.count() < static_cast<long>(schedule.months.size())) {
            line = &schedule.months[static_cast<std::size_t>(after.count())];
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
    return ComputeSchedule(grid, MonthOf(today), monthCount);
}

std::string ScheduleMonthText(const ScheduleLine& line, char separator) {
    std::string text = std::to_string(static_cast<int>(line.month.year()));
    text.insert(0, 4 - std::min<std::size_t>(text.size(), 4), '0');
    text += separator;
    const auto month = static_cast<unsigned>(line.month.month());
    if (month < 10) {
        text += '0';
    }
    text += std::to_string(month);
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
