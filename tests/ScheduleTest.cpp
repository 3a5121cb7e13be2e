// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include "RegisterFixtures.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"
#include "register/Schedule.h"

namespace valdorinka {
namespace {

using testing::PutHolding;
using namespace std::chrono;

// Holdings maturing 2026.11.30 (before the first month), 2027.01.15 twice,
// 2027.03.01 and 2028.01.01 (past the last month), with a gap row between.
RegisterGrid ScheduleRegister() {
    RegisterGrid grid;
    PutHolding(grid, 0, {"Régi", "100", "0,00", "1", "2026.10.31"});
    PutHolding(grid, 1, {"Január A", "1" NB "000", "12,00", "12", "2026.01.15"});
    PutHolding(grid, 3, {"Január B", "2" NB "000" NB "000" NB "000", "8,00", "12", "2026.01.15"});
    PutHolding(grid, 4, {"Március", "500", "0,00", "3", "2026.12.01"});
    PutHolding(grid, 5, {"Később", "7", "0,00", "12", "2027.01.01"});
    Recalculate(grid, 0, 2026);
    return grid;
}

TEST(ComputeSchedule, CountsEachMonthAndTheMaturedOnesFirst) {
    const PayoutSchedule schedule = ComputeSchedule(ScheduleRegister(), 2026y / December, 12);
    ASSERT_TRUE(schedule.matured);
    EXPECT_EQ(schedule.matured->holdings, 1u);
    EXPECT_EQ(schedule.matured->payout, 100);
    ASSERT_EQ(schedule.months.size(), 12u);
    EXPECT_EQ(schedule.months[0].month, 2026y / December);
    EXPECT_EQ(schedule.months[11].month, 2027y / November);
    // January: two holdings, a payout past 32 bits.
    EXPECT_EQ(schedule.months[1].holdings, 2u);
    EXPECT_EQ(schedule.months[1].faceValue, 2000001000);
    EXPECT_EQ(schedule.months[1].yield, 160000120);
    EXPECT_EQ(schedule.months[1].payout, 2160001120);
    EXPECT_EQ(schedule.months[3].holdings, 1u);  // March
    EXPECT_EQ(schedule.months[3].payout, 500);
    for (const std::size_t empty : {0u, 2u, 4u, 11u}) {
        EXPECT_EQ(schedule.months[empty].holdings, 0u);
        EXPECT_EQ(schedule.months[empty].payout, 0);
        EXPECT_EQ(schedule.months[empty].firstRow, -1);
    }
    // The topmost row of each line, the one a click on it selects.
    EXPECT_EQ(schedule.matured->firstRow, 0);
    EXPECT_EQ(schedule.months[1].firstRow, 1);
    EXPECT_EQ(schedule.months[3].firstRow, 4);
}

TEST(ComputeSchedule, NoMaturedLineWhenNothingMaturedBefore) {
    const PayoutSchedule schedule = ComputeSchedule(ScheduleRegister(), 2026y / January, 24);
    EXPECT_FALSE(schedule.matured);
    EXPECT_EQ(schedule.months[10].holdings, 1u);  // 2026.11: the old one
    EXPECT_EQ(schedule.months[23].holdings, 0u);  // 2027.12
    EXPECT_EQ(schedule.months[12].holdings, 2u);  // 2027.01: the two January ones
    EXPECT_EQ(schedule.months[12].faceValue, 2000001000);
}

TEST(ComputeSchedule, StartsAtTodaysMonthWhateverItsDay) {
    // The first and the last day of December 2026 both start with December:
    // 2026.12.01 is in the first line, 2026.11.30 matured before it.
    for (const DayNumber today : {EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 31)}) {
        const PayoutSchedule schedule = ComputeScheduleFrom(ScheduleRegister(), today, 60);
        ASSERT_EQ(schedule.months.size(), 60u);
        EXPECT_EQ(ScheduleMonthText(schedule.months.front()), "2026.12");
        EXPECT_EQ(ScheduleMonthText(schedule.months.back()), "2031.11");
        ASSERT_TRUE(schedule.matured);
        EXPECT_EQ(schedule.matured->holdings, 1u);
        EXPECT_EQ(schedule.months[13].holdings, 1u);  // 2028.01, counted over five years
    }
}

TEST(ComputeSchedule, AnEmptyRegisterGivesZeroLines) {
    const PayoutSchedule schedule = ComputeSchedule(RegisterGrid(), 2026y / July, 12);
    EXPECT_FALSE(schedule.matured);
    ASSERT_EQ(schedule.months.size(), 12u);
    for (const ScheduleLine& line : schedule.months) {
        EXPECT_EQ(line.holdings, 0u);
        EXPECT_EQ(line.faceValue + line.yield + line.payout, 0);
        EXPECT_EQ(line.firstRow, -1);
    }
    EXPECT_EQ(ScheduleMonthText(schedule.months[6]), "2027.01");
}

// No date lies past 9999.12: the months stop there, however many were asked for;
// a range that ends before it is listed whole.
TEST(ComputeSchedule, EndsAtTheLastMonthOfTheCalendar) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"Utolsó", "1" NB "000", "0,00", "11", "9999.01.31"});
    Recalculate(grid, 0, 2026);
    const struct {
        year_month first;
        int asked;
        std::size_t months;
    } cases[] = {
        {9999y / December, 600, 1},  {9999y / January, 12, 12},   {9999y / January, 13, 12},
        {9950y / January, 600, 600}, {9951y / January, 600, 588}, {9998y / January, 12, 12},
    };
    for (const auto& c : cases) {
        const PayoutSchedule schedule = ComputeSchedule(grid, c.first, c.asked);
        ASSERT_EQ(schedule.months.size(), c.months) << c.asked;
        const ScheduleLine& last = schedule.months.back();
        EXPECT_EQ(last.month, c.first + months(static_cast<int>(c.months) - 1));
        EXPECT_EQ(last.holdings, last.month == 9999y / December ? 1u : 0u);
    }
}

TEST(ScheduleMonthText, PadsYearAndMonth) {
    const struct {
        std::chrono::year_month month;
        char separator;
        const char* text;
    } cases[] = {{2027y / March, '.', "2027.03"},
                 {2027y / December, '-', "2027-12"},
                 {999y / January, '.', "0999.01"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScheduleMonthText({.month = c.month}, c.separator), c.text);
    }
}

TEST(ComputeSchedule, AnUnrecalculatedRowIsAConversionError) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"A", "1" NB "000", "5,25", "12", "2024.01.15"});
    EXPECT_THROW(ComputeSchedule(grid, 2024y / January, 12), ConversionError);
}

// A row with the four cells the maturing list reads.
void PutMaturing(RegisterGrid& grid, int row, const std::string& name, const std::string& maturity,
                 const std::string& payout) {
    grid.SetCell(ColName, row, name);
    grid.SetCell(ColFaceValue, row, "1" NB "000");
    grid.SetCell(ColMaturity, row, maturity);
    grid.SetCell(ColPayout, row, payout);
}

std::string NamesOf(const std::vector<MaturingHolding>& holdings) {
    std::string names;
    for (const MaturingHolding& holding : holdings) {
        names += holding.name + ' ';
    }
    return names;
}

TEST(ComputeMaturingSoon, TakesUpToThirtyDaysAheadAndEverythingMatured) {
    // Today is 2026.12.10; the thirtieth day after it is 2027.01.09.
    RegisterGrid grid;
    PutMaturing(grid, 0, "Jan10", "2027.01.10", "1");
    PutMaturing(grid, 2, "Jan09", "2027.01.09", "3" NB "000" NB "000" NB "000");
    PutMaturing(grid, 3, "Ma", "2026.12.10", "4");
    PutMaturing(grid, 4, "Régen", "2001.05.05", "5");
    PutMaturing(grid, 5, "MaIs", "2026.12.10", "6");
    PutMaturing(grid, 6, "Tegnap", "2026.12.09", "7");
    grid.SetCell(ColName, 7, "Névérték nélkül");
    grid.SetCell(ColMaturity, 7, "2026.12.10");

    const std::vector<MaturingHolding> soon = ComputeMaturingSoon(grid, EncodeDate(2026, 12, 10));
    EXPECT_EQ(NamesOf(soon), "Régen Tegnap Ma MaIs Jan09 ");
    ASSERT_EQ(soon.size(), 5u);
    EXPECT_EQ(soon[0].row, 4);
    EXPECT_EQ(soon[0].maturity, "2001.05.05");
    EXPECT_EQ(soon[2].row, 3);
    EXPECT_EQ(soon[3].row, 5);
    EXPECT_EQ(soon[4].maturityDay, EncodeDate(2027, 1, 9));
    EXPECT_EQ(soon[4].payout, 3000000000);

    EXPECT_EQ(NamesOf(ComputeMaturingSoon(grid, EncodeDate(2026, 12, 11))),
              "Régen Tegnap Ma MaIs Jan09 Jan10 ");
    // 2001.05.05 is the thirty-first day after 2001.04.04, the thirtieth after 2001.04.05.
    EXPECT_EQ(NamesOf(ComputeMaturingSoon(grid, EncodeDate(2001, 4, 4))), "");
    EXPECT_EQ(NamesOf(ComputeMaturingSoon(grid, EncodeDate(2001, 4, 5))), "Régen ");
    EXPECT_TRUE(ComputeMaturingSoon(RegisterGrid(), EncodeDate(2026, 12, 10)).empty());
}

TEST(ComputeMaturingSoon, ACellThatCantBeReadIsAConversionError) {
    for (const auto& [maturity, payout] : {std::pair<std::string, std::string>{"", "1"},
                                           {"2026.12.10", ""},
                                           {"2026.12.10", "12a"}}) {
        RegisterGrid grid;
        PutMaturing(grid, 0, "A", maturity, payout);
        EXPECT_THROW(ComputeMaturingSoon(grid, EncodeDate(2026, 12, 10)), ConversionError)
            << maturity << " / " << payout;
    }
}

}  // namespace
}  // namespace valdorinka
