// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the holdings are worth on a day (the face value and the yield earned
// so far) and what they pay in interest, and in interest tax, in each
// calendar year. Both read the cells as the recalculation wrote them and never
// change the register.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "register/Calendar.h"
#include "register/Grid.h"

namespace valdorinka {

struct Archive;

// The yield that holding `row` has earned by `day`: its yield cell y spread
// evenly over the n = maturity - start days of its term, the days elapsed
// D - start clamped to [0, n], so y * clamp(D - start, 0, n) / n rounded to
// the nearest forint, halves to even. Nothing before the start, the whole
// yield from the maturity on, 0 for a term of 0 days. A date or the yield
// that can't be read throws ConversionError; two-digit years are placed
// around the year of `day`.
[[nodiscard]] std::int64_t AccruedYield(const Grid& grid, int row, DayNumber day);

struct HoldingValue {
    int row = 0;
    std::int64_t faceValue = 0;
    std::int64_t accrued = 0;
    std::int64_t value = 0;  // faceValue + accrued
    friend bool operator==(const HoldingValue&, const HoldingValue&) = default;
};

struct Valuation {
    std::vector<HoldingValue> holdings;  // in row order
    HoldingValue total;                  // the sums; its row is unused (0)
};

// Every holding (a row with a name) valued on `day`. A holding whose face
// value, dates or yield can't be read throws ConversionError, as
// ComputeTotals does.
[[nodiscard]] Valuation ValueHoldings(const Grid& grid, DayNumber day);

// The holdings that pay out in one calendar year at one tax rate. The gross
// interest is the yield at no tax (ComputeYield at 0 %), the net yield the
// holding's yield cell, the tax the difference.
struct TaxYearLine {
    int year = 0;
    std::uint16_t taxHundredths = 0;  // the rate, in hundredths of a percent
    std::uint32_t count = 0;
    std::int64_t gross = 0;
    std::int64_t tax = 0;
    std::int64_t net = 0;
    friend bool operator==(const TaxYearLine&, const TaxYearLine&) = default;
};

// The holdings grouped by the year of their maturity and the rate they are
// taxed at: the holding's own "Adó" where it has one, `interestTaxPercent`
// otherwise. Sorted by year, then by rate. A holding whose cells can't be
// read throws ConversionError; `currentYear` places two-digit years.
[[nodiscard]] std::vector<TaxYearLine> TaxYears(const Grid& grid, std::uint8_t interestTaxPercent,
                                                int currentYear);
// The same for the holdings of the grid and those of the archive together.
[[nodiscard]] std::vector<TaxYearLine> TaxYears(const Grid& grid, const Archive& archive,
                                                std::uint8_t interestTaxPercent, int currentYear);

// A line of the interest by year as the companion's taxyear and the window
// "Adóév" show it: the sums of one year over all its rates, or, under its
// year's line, the sums of one rate in that year.
struct TaxYearReportLine {
    TaxYearLine sums;   // of a year's line, taxHundredths is 0 and means nothing
    bool rate = false;  // the line of one rate
    friend bool operator==(const TaxYearReportLine&, const TaxYearReportLine&) = default;
};

// The lines of TaxYears, in any order (lines of the same year and rate, from
// the grid and from elsewhere, are added together), as the report lists them:
// each year in year order with the sums of its holdings, followed, when
// `withRates`, by a line for each of its rates in rate order. `year` keeps
// that year's lines alone.
[[nodiscard]] std::vector<TaxYearReportLine> TaxYearReport(std::span<const TaxYearLine> lines,
                                                           bool withRates,
                                                           std::optional<int> year = std::nullopt);

// The "Év" field of a report line: the year ("2026"), and for the line of a
// rate the rate as the "Adó" cells show it ("2026 (15,00 %)").
[[nodiscard]] std::string TaxYearLabel(const TaxYearReportLine& line);

}  // namespace valdorinka
