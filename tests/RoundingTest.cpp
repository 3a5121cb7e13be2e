// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "register/Rounding.h"

namespace valdorinka {
namespace {

struct RoundingCase {
    const char* what;
    double value;
    double rounded;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

const RoundingCase kCases[] = {
    {"a whole number stays", 7.0, 7.0},
    {"below a half goes down", 2.4, 2.0},
    {"above a half goes up", 2.6, 3.0},
    {"half to the even below", 2.5, 2.0},
    {"half to the even above", 3.5, 4.0},
    {"zero and a half to zero", 0.5, 0.0},
    {"the double just below a half goes down", 0.49999999999999994, 0.0},
    {"negative half to the even", -2.5, -2.0},
    {"negative half to the even beyond", -3.5, -4.0},
    {"negative above a half goes away from zero", -2.6, -3.0},
    {"the last halves before 2^52", 4503599627370494.5, 4503599627370494.0},
    {"and its odd neighbour", 4503599627370495.5, 4503599627370496.0},
    {"from 2^52 on every double is whole", 4503599627370497.0, 4503599627370497.0},
    {"infinity stays", kInfinity, kInfinity},
    {"negative infinity stays", -kInfinity, -kInfinity},
};

void ExpectTable() {
    for (const RoundingCase& c : kCases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.what;
    }
    EXPECT_TRUE(std::isnan(RoundHalfEven(std::numeric_limits<double>::quiet_NaN())));
    // A negative value that rounds to zero keeps its sign, as it does in the
    // floating-point environment's own rounding.
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4)));
    EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5)));
}

TEST(RoundHalfEven, RoundsToTheNearestAndHalvesToEven) {
    ExpectTable();
}

// Sets the floating-point rounding mode for a scope, and the one before again
// at its end, also when an assertion ends the test early.
class RoundingMode {
  public:
    explicit RoundingMode(int mode) : saved_(std::fegetround()) {
        set_ = std::fesetround(mode) == 0;
    }
    ~RoundingMode() { std::fesetround(saved_); }
    RoundingMode(const RoundingMode&) = delete;
    RoundingMode& operator=(const RoundingMode&) = delete;
    bool Set() const noexcept { return set_; }

  private:
    int saved_;
    bool set_ = false;
};

// Rounding to the nearest with halves to even is the environment's default
// mode; in every other mode the result stays the same.
TEST(RoundHalfEven, IgnoresTheFloatingPointRoundingMode) {
    const struct {
        const char* name;
        int mode;
        double positive;  // the environment's own rounding of 2.7 and -2.7 in that mode
        double negative;
    } modes[] = {
        {"upward", FE_UPWARD, 3.0, -2.0},
        {"downward", FE_DOWNWARD, 2.0, -3.0},
        {"toward zero", FE_TOWARDZERO, 2.0, -2.0},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        const RoundingMode mode(m.mode);
        ASSERT_TRUE(mode.Set());
        // The mode is in force: nearbyint follows it.
        volatile double probe = 2.7;
        ASSERT_EQ(std::nearbyint(probe), m.positive);
        ASSERT_EQ(std::nearbyint(-probe), m.negative);
        ExpectTable();
    }
}

}  // namespace
}  // namespace valdorinka
