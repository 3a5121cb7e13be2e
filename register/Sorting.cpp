#include "register/Sorting.h"

#include <algorithm>
#include <array>
#include <exception>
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

// Each row's key is read once and travels with the row through the exchanges.
// The key is the rank of the cell among the column's cells in sort order:
// equal cells share a rank, the first in order has rank 0, and an empty cell
// ranks after every other. The exchange test "b is empty: no; a is empty:
// yes; otherwise compare" is then exactly rank(b) < rank(a), for text columns
// (ascending lower-cased code-page text) and number columns (descending value)
// alike.

using Order = std::array<int, RowCount>;  // position -> the row that stands there
using Ranks = std::array<std::uint32_t, RowCount>;

constexpr std::uint32_t kEmptyRank = std::numeric_limits<std::uint32_t>::max();

// A sort stopped by a cell that can't be read: the order reached, and the error.
struct PartialSort {
    Order order;
    std::exception_ptr error;
};

Order IdentityOrder() {
    Order order;
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// Ranks for the rows listed in `filled`, ordered by `before`; every other row
// keeps the empty rank.
template <typename Before>
Ranks RankRows(std::array<int, RowCount>& filled, int count, Before before) {
    std::sort(filled.begin(), filled.begin() + count, before);
    Ranks ranks;
    ranks.fill(kEmptyRank);
    std::uint32_t rank = 0;
    for (int k = 0; k < count; ++k) {
        if (k > 0 && before(filled[k - 1], filled[k])) {
            ++rank;
        }
        ranks[filled[k]] = rank;
    }
    return ranks;
}

// One exchange test on the held rank and row of position i and the rank and
// row at position j: when rank < heldRank, the two trade places. Returns what
// position j holds afterwards and updates the held pair.
//
// An exchange happens in about half of all tests, in no pattern a branch
// predictor can follow, so the selection must be made with conditional moves;
// compilers turn the plain form into branches, so x86-64 gets it spelled out.
struct Slot {
    std::uint32_t rank;
    std::uint32_t row;
};

inline Slot ExchangeTest(std::uint32_t rank, std::uint32_t row, std::uint32_t& heldRank,
                         std::uint32_t& heldRow) noexcept {
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
    Slot stays;
    asm("mov %[rank], %[stayRank]\n\t"
        "mov %[row], %[stayRow]\n\t"
        "cmp %[heldRank], %[rank]\n\t"
        "cmovb %[heldRank], %[stayRank]\n\t"
        "cmovb %[heldRow], %[stayRow]\n\t"
        "cmovb %[rank], %[heldRank]\n\t"
        "cmovb %[row], %[heldRow]"
        : [stayRank] "=&r"(stays.rank), [stayRow] "=&r"(stays.row), [heldRank] "+r"(heldRank),
          [heldRow] "+r"(heldRow)
        : [rank] "r"(rank), [row] "r"(row)
        : "cc");
    return stays;
#else
    if (rank < heldRank) {
        const Slot stays{heldRank, heldRow};
        heldRank = rank;
        heldRow = row;
        return stays;
    }
    return {rank, row};
#endif
}

// The exchange procedure over ranks, with each row's index moving beside its
// rank. Position i's rank and row are held in registers through pass i.
//
// Passes run two at a time: pass i + 1 tests position j right after pass i has
// tested it, which is the order the procedure gives, since pass i never comes
// back to a position it has passed. The two held pairs form two independent
// chains of conditional moves, which the processor runs side by side.
void RunExchanges(Ranks& ranks, Order& order) {
    int i = 0;
    for (; i + 1 < LastRow; i += 2) {
        std::uint32_t firstRank = ranks[i];
        auto firstRow = static_cast<std::uint32_t>(order[i]);
        const Slot next = ExchangeTest(ranks[i + 1], static_cast<std::uint32_t>(order[i + 1]),
                                       firstRank, firstRow);
        std::uint32_t secondRank = next.rank;
        std::uint32_t secondRow = next.row;
        for (int j = i + 2; j < RowCount; ++j) {
            const Slot afterFirst =
                ExchangeTest(ranks[j], static_cast<std::uint32_t>(order[j]), firstRank, firstRow);
            const Slot afterSecond =
                ExchangeTest(afterFirst.rank, afterFirst.row, secondRank, secondRow);
            ranks[j] = afterSecond.rank;
            order[j] = static_cast<int>(afterSecond.row);
        }
        ranks[i] = firstRank;
        order[i] = static_cast<int>(firstRow);
        ranks[i + 1] = secondRank;
        order[i + 1] = static_cast<int>(secondRow);
    }
    for (; i < LastRow; ++i) {  // a last single pass when the count of passes is odd
        std::uint32_t heldRank = ranks[i];
        auto heldRow = static_cast<std::uint32_t>(order[i]);
        for (int j = i + 1; j < RowCount; ++j) {
            const Slot stays =
                ExchangeTest(ranks[j], static_cast<std::uint32_t>(order[j]), heldRank, heldRow);
            ranks[j] = stays.rank;
            order[j] = static_cast<int>(stays.row);
        }
        ranks[i] = heldRank;
        order[i] = static_cast<int>(heldRow);
    }
}

Order SortTextColumn(const Grid& grid, int column) {
    std::array<std::string, RowCount> texts;
    std::array<int, RowCount> filled{};
    int count = 0;
    for (int row = 0; row < RowCount; ++row) {
        const std::string& cell = grid.Cell(column, row);
        if (!cell.empty()) {
            texts[row] = Cp1250SortKey(cell);
            filled[count++] = row;
        }
    }
    Ranks ranks = RankRows(filled, count, [&texts](int a, int b) { return texts[a] < texts[b]; });
    Order order = IdentityOrder();
    RunExchanges(ranks, order);
    return order;
}

// A number column with a cell that can't be read: the same procedure on the
// values, stopping at the first test that would read a bad cell (a before b),
// with the exchanges made so far recorded in `order`.
void SortNumbersUntilBadCell(const std::array<double, RowCount>& parsed,
                             const std::array<std::optional<ConversionError>, RowCount>& errors,
                             const std::array<bool, RowCount>& empty, Order& order) {
    for (int i = 0; i < LastRow; ++i) {
        for (int j = i + 1; j < RowCount; ++j) {
            const int a = order[i];
            const int b = order[j];
            if (empty[b]) {
                continue;
            }
            if (!empty[a]) {
                if (errors[a] || errors[b]) {
                    throw ConversionError(errors[a] ? *errors[a] : *errors[b]);
                }
                if (!(parsed[b] > parsed[a])) {
                    continue;
                }
            }
            std::swap(order[i], order[j]);
        }
    }
}

Order SortNumberColumn(const Grid& grid, int column) {
    std::array<double, RowCount> values{};
    std::array<bool, RowCount> empty{};
    std::array<std::optional<ConversionError>, RowCount> errors;
    std::array<int, RowCount> filled{};
    int count = 0;
    bool anyBad = false;
    for (int row = 0; row < RowCount; ++row) {
        const std::string& cell = grid.Cell(column, row);
        empty[row] = cell.empty();
        if (empty[row]) {
            continue;
        }
        try {
            values[row] = ReadFloat(RemoveNbsp(cell));
            filled[count++] = row;
        } catch (const ConversionError& error) {
            errors[row] = error;
            anyBad = true;
        }
    }
    if (anyBad) {
        Order order = IdentityOrder();
        try {
            SortNumbersUntilBadCell(values, errors, empty, order);
        } catch (const ConversionError&) {
            throw PartialSort{order, std::current_exception()};
        }
        return order;
    }
    // Larger values first; no reading gives a NaN, so the order is total.
    Ranks ranks = RankRows(filled, count, [&values](int a, int b) { return values[a] > values[b]; });
    Order order = IdentityOrder();
    RunExchanges(ranks, order);
    return order;
}

// Moves the rows of the grid into `order` with at most 998 row exchanges.
void ApplyOrder(Grid& grid, const Order& order) {
    Order at = IdentityOrder();     // position -> row now standing there
    Order where = IdentityOrder();  // row -> its position now
    const RowsChange change(grid);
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
}

}  // namespace

void ExchangeSort(Grid& grid, int column) {
    try {
        ApplyOrder(grid, IsTextColumn(column) ? SortTextColumn(grid, column)
                                              : SortNumberColumn(grid, column));
    } catch (const PartialSort& partial) {
        ApplyOrder(grid, partial.order);
        std::rethrow_exception(partial.error);
    }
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
