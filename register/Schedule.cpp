#include "register/Schedule.h"

#include "register/Calendar.h"
#include "register/CellFormat.h"
#include "register/Register.h"

namespace valdorinka {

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
        if (grid.Cell(ColFaceValue, row).empty()) {
            continue;
        }
        // The maturity cell as the recalculation wrote it, with a four-digit year.
        const std::chrono::year_month_day maturity =
            ToYmd(ParseDate(grid.Cell(ColMaturity, row), 2000));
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
        ++line->holdings;
        line->faceValue += ParseMoney(grid.Cell(ColFaceValue, row));
        line->yield += ParseMoney64(grid.Cell(ColYield, row));
        line->payout += ParseMoney64(grid.Cell(ColPayout, row));
    }
    return schedule;
}

}  // namespace valdorinka
