// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "register/CellFormat.h"
#include "register/ConversionError.h"

namespace valdorinka {
namespace {

// U+00A0 in UTF-8, to keep the expected texts readable.
#define NB "\xC2\xA0"

// Pins down how cell texts are turned into integers, money, interest, months, dates and floating
// point numbers, and how values are written back as text. Most tests walk a table of cases and
// stream the failing input into the message, so one wrong case doesn't stop the rest. Refusals go
// through ErrorOf, which runs the call and hands back the text of the ConversionError, so the
// exact wording is checked along with the refusal. Where a format has both directions, the tests
// feed the output of one into the other.
template <typename F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const ConversionError& error) {
        return error.what();
    }
    // A call that returns normally gives this marker, which matches no expected message, so a
    // missing refusal fails the comparison. Exceptions of other types are not caught here and fail
    // the test through GoogleTest.
    return "(no error)";
}

TEST(FormatMoney, GroupsByThreesWithNoBreakSpace) {
    const struct {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {950, "950"},
        {999, "999"},
        {1000, "1" NB "000"},
        {-1234, "-1" NB "234"},
        {-5000, "-5" NB "000"},
        {1234567, "1" NB "234" NB "567"},
        {INT64_MIN, "-9" NB "223" NB "372" NB "036" NB "854" NB "775" NB "808"},
    };
    // The sign takes no part in the grouping: -1234 has a separator after the 1, none after the
    // minus. INT64_MIN is there because its magnitude, 9223372036854775808, does not fit in
    // int64_t, so negating the value before grouping would overflow.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMoney(c.value), c.text) << c.value;
    }
    EXPECT_EQ(FormatTotal(0), "0 Ft");
    EXPECT_EQ(FormatTotal(1234567), "1" NB "234" NB "567 Ft");
}

TEST(IntegerReading, AcceptsDecimalAndHexadecimalForms) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"012", 12},
        {"  42", 42},
        {"+7", 7},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"$FF", 255},
        {"$ff", 255},
        {"xA", 10},
        {"X10", 16},
        {"0x1f", 31},
        {"0XFFFFFFFF", -1},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"  $10", 16},
    };
    // A leading zero does not mean octal: "012" is 12. Hexadecimal digits give the 32-bit pattern,
    // not a magnitude, so $80000000 is INT32_MIN and $FFFFFFFF is -1, while decimal input stops at
    // 2147483647.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInteger(c.text), c.value) << c.text;
    }
}

TEST(IntegerReading, RefusesEverythingElseNamingTheText) {
    // Spaces may lead but not trail, and a tab is refused even in front. A sign cannot be combined
    // with a hexadecimal prefix, a prefix needs at least one digit, and $123456789 has nine digits
    // where 32 bits hold eight.
    for (const char* text : {"", " ", "+", "-", "12 ", "1 2", "12a", "2147483648", "-2147483649",
                             "99999999999999999999", "$", "0x", "$123456789", "-$FF", "+0x1", "$FG",
                             "1,5", "1.5", "\t1"}) {
        EXPECT_EQ(ErrorOf([&] { ReadInteger(text); }),
                  std::string("'") + text + "' is not a valid integer value");
    }
}

// The yield and payout cells' reading: the same forms in 64 bits.
TEST(IntegerReading, ReadsTheComputedCellsInSixtyFourBits) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"2160000000", 2160000000},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"$FFFFFFFF", 4294967295},
        {"$12345678901234567", std::nullopt},
        {"12 ", std::nullopt},
    };
    // The width decides the sign of a hexadecimal text: $FFFFFFFF is 4294967295 here but -1 in
    // ReadInteger, and it takes sixteen F digits to reach -1.
    for (const auto& c : cases) {
        std::int64_t value = 0;
        EXPECT_EQ(TryReadInteger64(c.text, value), c.value.has_value()) << c.text;
        // After a refusal only the returned false is checked; what the output holds then is left
        // open.
        if (c.value) {
            EXPECT_EQ(value, *c.value) << c.text;
        }
    }
    // 2160000000 is above the 32-bit limit of 2147483647, so this passes only if the whole path is
    // 64 bits wide. Unlike TryReadInteger64, ParseMoney64 reports a refusal by throwing.
    EXPECT_EQ(ParseMoney64("2" NB "160" NB "000" NB "000"), 2160000000);
    EXPECT_EQ(ErrorOf([] { ParseMoney64("1x"); }), "'1x' is not a valid integer value");
}

TEST(ParseMoney, RemovesOnlyNoBreakSpaces) {
    EXPECT_EQ(ParseMoney("1" NB "234" NB "567"), 1234567);
    EXPECT_EQ(ParseMoney("-5" NB "000"), -5000);
    EXPECT_EQ(ErrorOf([] { ParseMoney("1 234 567"); }), "'1 234 567' is not a valid integer value");
    EXPECT_EQ(ErrorOf([] { ParseMoney(""); }), "'' is not a valid integer value");
    // The message names the text after the removal.
    EXPECT_EQ(ErrorOf([] { ParseMoney("1" NB "2x"); }), "'12x' is not a valid integer value");
}

TEST(JoinDigitGroups, RemovesNoBreakAndOrdinarySpacesOnly) {
    const struct {
        const char* what;
        std::string text;
        std::string joined;
    } cases[] = {
        {"no-break spaces", "1" NB "234" NB "567", "1234567"},
        {"ordinary spaces, leading and trailing too", " 1 234 ", "1234"},
        {"both mixed", "-1 234" NB "567", "-1234567"},
        {"tabs and other blanks stay", "1\t234", "1\t234"},
        {"the bytes of U+00A0 the other way round stay", "1\xA0\xC2", "1\xA0\xC2"},
        {"the no-break spaces go first: a space between their bytes joins them", "\xC2 \xA0", NB},
        {"empty", "", ""},
    };
    // The two bytes of U+00A0 count only as a pair in that order. In "\xC2 \xA0" the first pass
    // finds no pair, the second drops the space, and the pair that then forms is not looked for
    // again.
    for (const auto& c : cases) {
        EXPECT_EQ(JoinDigitGroups(c.text), c.joined) << c.what;
    }
}

TEST(Interest, FormatsAndParsesHundredths) {
    const struct {
        std::uint32_t hundredths;
        const char* text;
    } cases[] = {{0, "0,00"}, {5, "0,05"}, {525, "5,25"}, {1250, "12,50"}, {10000, "100,00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatInterest(c.hundredths), c.text);
        // Parsing drops the comma and reads the remaining digits as an integer: "5,25" becomes
        // 525. This relies on exactly two decimals, which is why 5 is written as "0,05".
        EXPECT_EQ(ParseInterest(c.text), c.hundredths);
    }
    // Only the first comma goes; the value keeps its low 16 bits.
    EXPECT_EQ(ErrorOf([] { ParseInterest("5,2,5"); }), "'52,5' is not a valid integer value");
    // "-100" is read as -100, and its low 16 bits are 65536 - 100 = 65436.
    EXPECT_EQ(ParseInterest("-1,00"), 65436);
    // 65536 is one more than 16 bits can hold, so it wraps to 0 without an error.
    EXPECT_EQ(ParseInterest("655,36"), 0);
}

TEST(Months, FormatsPlainAndParsesLowEightBits) {
    EXPECT_EQ(FormatMonths(0), "0");
    EXPECT_EQ(FormatMonths(255), "255");
    EXPECT_EQ(ParseMonths("12"), 12);
    // 300 - 256 = 44: a value over 255 wraps and is not refused.
    EXPECT_EQ(ParseMonths("300"), 44);
    EXPECT_EQ(ErrorOf([] { ParseMonths("12a"); }), "'12a' is not a valid integer value");
}

TEST(FormatDate, WritesZeroPaddedYearMonthDay) {
    const struct {
        DayNumber day;
        const char* text;
    } cases[] = {
        {0, "1899.12.30"},       {2, "1900.01.01"},       {36526, "2000.01.01"},
        {45306, "2024.01.15"},   {-693593, "0001.01.01"}, {2958465, "9999.12.31"},
        {-685179, "0024.01.15"},
    };
    // Day 0 is 1899.12.30 and earlier dates are negative. The years are written with four digits,
    // so the 2025 passed to ParseDate has no effect, and "0024" stays the year 24.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate(c.day), c.text) << c.day;
        EXPECT_EQ(ParseDate(c.text, 2025), c.day) << c.text;
    }
    // These are the days just outside the supported range, one before 0001.01.01 and one after
    // 9999.12.31.
    EXPECT_EQ(ErrorOf([] { FormatDate(-693594); }), "Invalid argument to date encode");
    EXPECT_EQ(ErrorOf([] { FormatDate(2958466); }), "Invalid argument to date encode");
}

TEST(ParseDate, ReadsDatesThatExist) {
    const struct {
        const char* text;
        const char* date;
    } cases[] = {
        {"2024.02.29", "2024.02.29"},
        {"2000.02.29", "2000.02.29"},
        {"2024.01.15.", "2024.01.15"},
        {"2024.01.15. ", "2024.01.15"},
        {" 2024 . 1 . 5 ", "2024.01.05"},
        {"2024.1 .1 .", "2024.01.01"},
        {"0024.01.15", "0024.01.15"},
        {"024.01.15", "0024.01.15"},
        {"00002024.01.15", "2024.01.15"},
        // Two-digit years in 2025: the hundred years from 1975.
        {"24.01.15", "2024.01.15"},
        {"75.01.15", "1975.01.15"},
        {"74.01.15", "2074.01.15"},
        {"5.01.15", "2005.01.15"},
        {"9999.12.31", "9999.12.31"},
    };
    // Formatting the parsed day again gives one normal form to compare. The number of digits
    // written, not the value, decides whether a year is completed: "24" becomes 2024, but "024"
    // stays the year 24.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate(ParseDate(c.text, 2025)), c.date) << c.text;
    }
}

TEST(ParseDate, RefusesWhatIsNotADate) {
    // One closing point is accepted elsewhere, two are not. 1900 is no leap year, being divisible
    // by 100 but not by 400, whereas 2000 is.
    for (const char* text :
         {"", "2023.02.29", "1900.02.29", "2024.13.01", "2024.00.10", "2024.04.31", "0000.01.01",
          "10000.01.01", "2024.01.15..", "2024.01", "2024-01-15", "2024.01.15x", ".01.15",
          "2024..15", "    .  .  ", "2024.01.-1"}) {
        EXPECT_EQ(ErrorOf([&] { ParseDate(text, 2025); }),
                  std::string("'") + text + "' is not a valid date");
    }
}

TEST(ParseDate, TwoDigitWindowMovesWithTheCurrentYear) {
    // The window starts 50 years before the given year: for 2026 it runs from 1976 to 2075, so 76
    // and 75 land a century apart.
    EXPECT_EQ(FormatDate(ParseDate("76.06.01", 2026)), "1976.06.01");
    EXPECT_EQ(FormatDate(ParseDate("75.06.01", 2026)), "2075.06.01");
    EXPECT_EQ(FormatDate(ParseDate("00.06.01", 2050)), "2000.06.01");
    EXPECT_EQ(FormatDate(ParseDate("99.06.01", 2050)), "2099.06.01");
}

TEST(ReadFloat, ReadsDecimalCommaNumbers) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"5,25", 5.25}, {"1250000", 1250000}, {"-5000", -5000}, {" 7 ", 7},      {"+1,5e2", 150},
        {"1E-2", 0.01}, {",5", 0.5},          {"5,", 5},        {"1e-400", 0.0}, {"0", 0},
    };
    // The comparison is exact, with no tolerance. Blanks may trail here, unlike in the integer
    // readers, and a number too small for a double becomes 0, while one too large (1e999) is
    // refused.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadFloat(c.text), c.value) << c.text;
    }
    for (const char* text : {"", " ", "5.25", "1 000", "1e", "1e999", ",", "+", "abc", "5,2,5"}) {
        EXPECT_EQ(ErrorOf([&] { ReadFloat(text); }),
                  std::string("'") + text + "' is not a valid floating point value");
    }
}

TEST(TryReadDecimal, ReadsPointNumbersAndRejectsTrailingBlanks) {
    double value = 0;
    EXPECT_TRUE(TryReadDecimal("  5.25", value));
    EXPECT_EQ(value, 5.25);
    // ReadFloat differs here: it refuses a lone comma.
    EXPECT_TRUE(TryReadDecimal(".", value));  // a lone separator reads as 0
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(TryReadDecimal("1e1", value));
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(TryReadDecimal("-.5", value));
    EXPECT_EQ(value, -0.5);
    for (const char* text : {"", "  ", "5.25 ", "5,25", "+", " -", "1e", "5.2.5", "1e999"}) {
        EXPECT_FALSE(TryReadDecimal(text, value)) << text;
    }
}

}  // namespace
}  // namespace valdorinka
