#include "register/Sorting.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Cp1250.h"
#include "register/Recalculation.h"
#include "register/Register.h"

namespace valdorinka {
namespace {

// Each row's key is read once and travels with the row through the exchanges,
// so a test costs one comparison. The keys are chosen so that the exchange
// test "b is empty: no; a is empty: yes; else compare" becomes that one
// comparison:
// - text columns: the rank of the lower-cased code-page text among all keys
//   (equal texts share a rank), an empty cell ranking above every text, and
//   exchange when rank(b) < rank(a);
// - number columns: the value, an empty cell being minus infinity (no reading
//   gives an infinite value), and exchange when value(b) > value(a).

using Order = std::array<int, RowCount>;  // position -> the row that stands there

Order IdentityOrder() {
    Order order;
    std::iota(order.begin(), order.end(), 0);
    return order;
}

template <typename Key, typename Exchange>
void RunExchanges(std::array<Key, RowCount>& keys, Order& order, Exchange exchange) {
    for (int i = 0; i < LastRow; ++i) {
        for (int j = i + 1; j < RowCount; ++j) {
            if (exchange(keys[j], keys[i])) {
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
}

void SortTextColumn(const Grid& grid, int column, Order& order) {
    std::array<std::string, RowCount> texts;
    std::array<int, RowCount> byText{};
    int filled = 0;
    for (int row = 0; row < RowCount; ++row) {
        const std::string& cell = grid.Cell(column, row);
        if (!cell.empty()) {
            texts[row] = Cp1250SortKey(cell);
            byText[filled++] = row;
        }
    }
    std::sort(byText.begin(), byText.begin() + filled,
              [&texts](int a, int b) { return texts[a] < texts[b]; });

    constexpr std::uint32_t kEmptyRank = std::numeric_limits<std::uint32_t>::max();
    std::array<std::uint32_t, RowCount> ranks;
    ranks.fill(kEmptyRank);
    std::uint32_t rank = 0;
    for (int k = 0; k < filled; ++k) {
        if (k > 0 && texts[byText[k - 1]] < texts[byText[k]]) {
            ++rank;
        }
        ranks[byText[k]] = rank;
    }
    RunExchanges(ranks, order, [](std::uint32_t b, std::uint32_t a) { return b < a; });
}

void SortNumberColumn(const Grid& grid, int column, Order& order) {
    constexpr double kEmpty = -std::numeric_limits<double>::infinity();
    std::array<double, RowCount> values;
    // The first row whose text can't be read, with the reader's error.
    std::optional<int> firstBad;
    std::array<std::optional<ConversionError>, RowCount> errors;
    for (int row = 0; row < RowCount; ++row) {
        const std::string& cell = grid.Cell(column, row);
        if (cell.empty()) {
            values[row] = kEmpty;
            continue;
        }
        try {
            values[row] = ReadFloat(RemoveNbsp(cell));
        } catch (const ConversionError& error) {
            values[row] = 0;
            errors[row] = error;
            firstBad = firstBad.value_or(row);
        }
    }
    if (!firstBad) {
        RunExchanges(values, order, [](double b, double a) { return b > a; });
        return;
    }

    // Some cell can't be read: the same procedure, stopping at the first test
    // that would read it (a before b), with the exchanges so far in place.
    for (int i = 0; i < LastRow; ++i) {
        for (int j = i + 1; j < RowCount; ++j) {
            const double b = values[j];
            const bool bBad = errors[order[j]].has_value();
            if (b == kEmpty && !bBad) {
                continue;
            }
            const double a = values[i];
            const bool aBad = errors[order[i]].has_value();
            if (a == kEmpty && !aBad) {
                std::swap(values[i], values[j]);
                std::swap(order[i], order[j]);
                continue;
            }
            if (aBad || bBad) {
                throw ConversionError(*errors[order[aBad ? i : j]]);
            }
            if (b > a) {
                std::swap(values[i], values[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
}

// Moves the rows of the grid into `order` with at most 998 row exchanges.
void ApplyOrder(Grid& grid, const Order& order) {
    Order at = IdentityOrder();     // position -> row now standing there
    Order where = IdentityOrder();  // row -> its position now
    grid.BeginRowsChange();
    for (int position = 0; position < RowCount; ++position) {
        const int wanted = order[position];
        const int from = where[wanted];
        if (from != position) {
            grid.SwapRows(position, from);
            const int displaced = at[position];
            at[from] = displaced;
            where[displaced] = from;
            at[position] = wanted;
            where[wanted] = position;
        }
    }
    grid.EndRowsChange();
}

}  // namespace

void ExchangeSort(Grid& grid, int column) {
    Order order = IdentityOrder();
    if (IsTextColumn(column)) {
        SortTextColumn(grid, column, order);
    } else {
        try {
            SortNumberColumn(grid, column, order);
        } catch (const ConversionError&) {
            ApplyOrder(grid, order);
            throw;
        }
    }
    ApplyOrder(grid, order);
}

void Rendez(Grid& grid, int column, std::uint8_t interestTaxPercent, int currentYear) {
    if (CheckRowsComplete(grid)) {
        return;
    }
    Recalculate(grid, interestTaxPercent, currentYear);
    ExchangeSort(grid, column);
    grid.SetCursor({ColName, 0});
    grid.SetTopRow(0);
}

}  // namespace valdorinka
