#include <gtest/gtest.h>

#include "RegisterFixtures.h"
#include "register/CellFormat.h"
#include "register/ConversionError.h"
#include "register/Recalculation.h"
#include "register/RegisterGrid.h"
#include "register/Schedule.h"

namespace valdorinka {
namespace {

using testing::PutHolding;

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
    const PayoutSchedule schedule = ComputeSchedule(ScheduleRegister(), 2026, 12, 12);
    ASSERT_TRUE(schedule.matured);
    EXPECT_EQ(schedule.matured->holdings, 1u);
    EXPECT_EQ(schedule.matured->payout, 100);
    ASSERT_EQ(schedule.months.size(), 12u);
    EXPECT_EQ(schedule.months[0].year, 2026);
    EXPECT_EQ(schedule.months[0].month, 12u);
    EXPECT_EQ(schedule.months[11].year, 2027);
    EXPECT_EQ(schedule.months[11].month, 11u);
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
    }
}

TEST(ComputeSchedule, NoMaturedLineWhenNothingMaturedBefore) {
    const PayoutSchedule schedule = ComputeSchedule(ScheduleRegister(), 2026, 1, 24);
    EXPECT_FALSE(schedule.matured);
    EXPECT_EQ(schedule.months[10].holdings, 1u);  // 2026.11: the old one
    EXPECT_EQ(schedule.months[23].holdings, 0u);  // 2027.12
    EXPECT_EQ(schedule.months[12].holdings, 2u);  // 2027.01: the two January ones
    EXPECT_EQ(schedule.months[12].faceValue, 2000001000);
}

TEST(ComputeSchedule, AnUnrecalculatedRowIsAConversionError) {
    RegisterGrid grid;
    PutHolding(grid, 0, {"A", "1" NB "000", "5,25", "12", "2024.01.15"});
    EXPECT_THROW(ComputeSchedule(grid, 2024, 1, 12), ConversionError);
}

}  // namespace
}  // namespace valdorinka
