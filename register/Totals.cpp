// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Totals.h"

#include "register/CellFormat.h"
#include "register/Register.h"
#include "register/Rounding.h"
#include "register/RowOperations.h"

namespace valdorinka {

Totals ComputeTotals(const Grid& grid, std::string_view payoutDateFilter) {
    Totals totals;
    for (int row = 0; row < RowCount; ++row) {
        const bool counts = payoutDateFilter.empty()
                                ? HasFaceValue(grid, row)
                                : grid.Cell(ColMaturity, row) == payoutDateFilter;
        if (!counts) {
            continue;
        }
        ++totals.count;
        totals.faceValue += ParseMoney(grid.Cell(ColFaceValue, row));
        // The computed cells are written in 64 bits and read back so.
        totals.yield += ParseMoney64(grid.Cell(ColYield, row));
        totals.payout += ParseMoney64(grid.Cell(ColPayout, row));
    }
    return totals;
}

std::optional<std::string> CursorPayoutDay(const Grid& grid) {
    const std::string& maturity = grid.Cell(ColMaturity, grid.Cursor().row);
    if (maturity.empty()) {
        return std::nullopt;
    }
    return maturity;
}

TotalsTexts FormatTotals(const Totals& totals) {
    return {std::to_string(totals.count) + " db", FormatTotal(totals.faceValue),
            FormatTotal(totals.yield), FormatTotal(totals.payout)};
}

std::int64_t ComputeTodaysYield(const Grid& grid, DayNumber today) {
    const int currentYear = static_cast<int>(ToYmd(today).year());
    double sum = 0;
    for (int row = 0; row < RowCount; ++row) {
        if (grid.Cell(ColMaturity, row).empty()) {
            continue;
        }
        const DayNumber start = ParseDate(grid.Cell(ColStart, row), currentYear);
        if (start > today) {
            continue;
        }
        const DayNumber maturity = ParseDate(grid.Cell(ColMaturity, row), currentYear);
        if (maturity < today) {
            continue;
        }
        const std::int32_t days = maturity - start;
        const std::int64_t yield = ParseMoney64(grid.Cell(ColYield, row));
        if (days != 0) {
            sum += static_cast<double>(yield) / days;
        }
    }
    return static_cast<std::int64_t>(RoundHalfEven(sum));
}

std::string FormatTodaysYield(std::int64_t amount) {
    return "A mai napra eső hozam: " + FormatTotal(amount);
}

}  // namespace valdorinka
