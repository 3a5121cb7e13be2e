// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/Valuation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "register/Archive.h"
#include "register/CellFormat.h"
#include "register/Details.h"
#include "register/Int128.h"
#include "register/Recalculation.h"
#include "register/Register.h"
#include "register/Rounding.h"
#include "register/RowOperations.h"

namespace valdorinka {
namespace {

void AddTo(TaxYearLine& sums, const TaxYearLine& line) {
    sums.count += line.count;
    sums.gross += line.gross;
    sums.tax += line.tax;
    sums.net += line.net;
}

}  // namespace

std::int64_t AccruedYield(const Grid& grid, int row, DayNumber day) {
    const int currentYear = static_cast<int>(ToYmd(day).year());
    const DayNumber start = ParseDate(grid.Cell(ColStart, row), currentYear);
    const DayNumber maturity = ParseDate(grid.Cell(ColMaturity, row), currentYear);
    const std::int64_t yield = ParseMoney64(grid.Cell(ColYield, row));
    const std::int64_t term = std::int64_t{maturity} - start;
    if (term <= 0) {
        return 0;
    }
    const std::int64_t elapsed = std::clamp<std::int64_t>(std::int64_t{day} - start, 0, term);
    // |yield| < 2^63 and elapsed <= term < 2^22: the product needs 128 bits.
    return static_cast<std::int64_t>(DivideHalfEven(Int128{yield} * elapsed, term));
}

Valuation ValueHoldings(const Grid& grid, DayNumber day) {
    Valuation valuation;
    for (int row = 0; row < RowCount; ++row) {
        if (!IsHolding(grid, row)) {
            continue;
        }
        HoldingValue holding{.row = row,
                             .faceValue = ParseMoney(grid.Cell(ColFaceValue, row)),
                             .accrued = AccruedYield(grid, row, day)};
        holding.value = holding.faceValue + holding.accrued;
        valuation.total.faceValue += holding.faceValue;
        valuation.total.accrued += holding.accrued;
        valuation.total.value += holding.value;
        valuation.holdings.push_back(holding);
    }
    return valuation;
}

namespace {

using TaxYearMap = std::map<std::pair<int, std::uint16_t>, TaxYearLine>;

// Every holding of `grid` among rows 0 to rows - 1 added to its year and rate.
void AddTaxYears(TaxYearMap& lines, const Grid& grid, int rows, std::uint8_t interestTaxPercent,
                 int currentYear) {
    for (int row = 0; row < rows; ++row) {
        if (!IsHolding(grid, row)) {
            continue;
        }
        const int year =
            static_cast<int>(ToYmd(ParseDate(grid.Cell(ColMaturity, row), currentYear)).year());
        const std::optional<std::uint16_t> ownTax = ReadTaxCell(grid.Cell(ColTax, row));
        const std::uint16_t rate =
            ownTax.value_or(static_cast<std::uint16_t>(interestTaxPercent * 100));
        const std::int64_t gross = ComputeYield(ParseMoney(grid.Cell(ColFaceValue, row)),
                                                ParseInterest(grid.Cell(ColInterest, row)),
                                                ParseMonths(grid.Cell(ColMonths, row)), 0);
        const std::int64_t net = ParseMoney64(grid.Cell(ColYield, row));
        TaxYearLine& line = lines[{year, rate}];
        line.year = year;
        line.taxHundredths = rate;
        ++line.count;
        line.gross += gross;
        line.net += net;
        line.tax += gross - net;
    }
}

std::vector<TaxYearLine> Lines(TaxYearMap& lines) {
    std::vector<TaxYearLine> result;
    result.reserve(lines.size());
    for (auto& entry : lines) {
        result.push_back(entry.second);
    }
    return result;
}

}  // namespace

std::vector<TaxYearLine> TaxYears(const Grid& grid, std::uint8_t interestTaxPercent,
                                  int currentYear) {
    TaxYearMap lines;
    AddTaxYears(lines, grid, RowCount, interestTaxPercent, currentYear);
    return Lines(lines);
}

std::vector<TaxYearLine> TaxYears(const Grid& grid, const Archive& archive,
                                  std::uint8_t interestTaxPercent, int currentYear) {
    TaxYearMap lines;
    AddTaxYears(lines, grid, RowCount, interestTaxPercent, currentYear);
    const ArchiveGrid archived(archive);
    AddTaxYears(lines, archived, archived.Rows(), interestTaxPercent, currentYear);
    return Lines(lines);
}

std::vector<TaxYearReportLine> TaxYearReport(std::span<const TaxYearLine> lines, bool withRates,
                                             std::optional<int> year) {
    // By year, then by rate: the map's order is the report's.
    std::map<int, std::map<std::uint16_t, TaxYearLine>> years;
    for (const TaxYearLine& line : lines) {
        if (year && line.year != *year) {
            continue;
        }
        TaxYearLine& sums = years[line.year][line.taxHundredths];
        sums.year = line.year;
        sums.taxHundredths = line.taxHundredths;
        AddTo(sums, line);
    }
    std::vector<TaxYearReportLine> report;
    for (const auto& [lineYear, rates] : years) {
        TaxYearReportLine& total = report.emplace_back();
        total.sums.year = lineYear;
        for (const auto& entry : rates) {
            AddTo(total.sums, entry.second);
        }
        if (withRates) {
            for (const auto& entry : rates) {
                report.push_back({.sums = entry.second, .rate = true});
            }
        }
    }
    return report;
}

std::string TaxYearLabel(const TaxYearReportLine& line) {
    std::string label = std::to_string(line.sums.year);
    if (line.rate) {
        label += " (" + FormatInterest(line.sums.taxHundredths) + " %)";
    }
    return label;
}

}  // namespace valdorinka
