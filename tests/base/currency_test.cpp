/*
 * Pins down the fixed-point Currency type, whose value counts ten-thousandths of a unit, as the
 * 9,90 to 99000 rows show. Tables of accepted, refused and rounded texts check parsing and
 * formatting. Hand-worked amounts check conversion from double, the arithmetic helpers and the
 * prize-pool split. The last test feeds extreme 64-bit values to the operators and expects them to
 * clamp at the type's limits rather than wrap around.
 */
#include "base/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rz {
namespace {

// These are the saturation bounds. Printed with four decimals they are also the largest and
// smallest amounts the parser accepts.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(CurrencyParse, AcceptedForms) {
    struct Row {
        const char* text;
        std::int64_t value;
    };
    // Both ',' and '.' act as the decimal mark, and blanks and tabs around the number are dropped.
    // Digits past the fourth decimal are rounded: '12,34567' is 123456.7 units and becomes 123457,
    // while '0,00015' is exactly 1.5 units and becomes 2.
    const Row rows[] = {
        {"9,90", 99000},       {"9.90", 99000},        {"  12 ", 120000},     {"\t7\t", 70000},
        {"-3,5", -35000},      {"+3,5", 35000},        {"0", 0},              {"-0", 0},
        {",5", 5000},          {"5,", 50000},          {"1.234", 12340},      {"0,0001", 1},
        {"007,50", 75000},     {"12,34567", 123457},   // beyond four decimals: nearest
        {"0,00005", 0},        {"0,00015", 2},         // exact ties go to the even neighbour
        {"0,000050001", 1},    {"-0,00015", -2},       {"-12,34567", -123457},
        {"922337203685477,5807", kMax},                 // the largest amount there is
        {"-922337203685477,5808", kMin},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Starting from -1 shows that the parser really stores a result, because several rows
        // expect 0.
        Currency c{-1};
        ASSERT_TRUE(parseCurrency(r.text, c));
        EXPECT_EQ(c.value, r.value);
    }
}

TEST(CurrencyParse, RefusedFormsLeaveTheValueAlone) {
    // Grouped digits, a second separator, trailing text, exponents, hex, embedded NUL bytes and
    // amounts outside the int64 range of units are all refused.
    const std::string rows[] = {
        "",         "   ",           "-",        ",",         "abc",      "9,90 EUR", "€9",
        "1.234,50", "1,234.50",      "1 234",    "9,9,0",     "- 5",      "5-",       "1e3",
        "0x10",     "--1",           "+-1",      "nan",       "inf",      std::string("9\0", 2),
        "922337203685477,5808",      // one unit too many
        "99999999999999999999999999999999999999999999",
        "-922337203685477,58086",    // rounds past the smallest amount
    };
    for (const std::string& text : rows) {
        SCOPED_TRACE(text);
        // This is a sentinel: a refused text must leave the output untouched, not reset it.
        Currency c{4711};
        EXPECT_FALSE(parseCurrency(text, c));
        EXPECT_EQ(c.value, 4711);
    }
}

TEST(CurrencyFormat, DecimalsSeparatorAndRounding) {
    struct Row {
        std::int64_t value;
        char sep;
        int decimals;
        const char* text;
    };
    // Formatting rounds half away from zero at the chosen precision, so 1250 units (0,125) shows
    // as 0,13 and -1250 as -0,13. A value that rounds to zero loses its sign. Precision is clamped
    // to 0..4, so 9 prints four decimals and -1 prints 99000 units as 10.
    const Row rows[] = {
        {99000, ',', 2, "9,90"},      {495000, ',', 2, "49,50"},   {990000, '.', 2, "99.00"},
        {0, ',', 2, "0,00"},          {-35000, ',', 2, "-3,50"},   {123456789, ',', 4, "12345,6789"},
        {123456789, ',', 0, "12346"}, {1250, ',', 2, "0,13"},      {-1250, ',', 2, "-0,13"},
        {1249, ',', 2, "0,12"},       {-49, ',', 2, "0,00"},       {5, ',', 3, "0,001"},
        {99000, ',', 9, "9,9000"},    {99000, ',', -1, "10"},
        {kMax, ',', 4, "922337203685477,5807"},
        {kMin, ',', 4, "-922337203685477,5808"},
        {kMin, ',', 2, "-922337203685477,58"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(formatCurrency(Currency{r.value}, r.sep, r.decimals), r.text);
    }
    EXPECT_EQ(formatCurrency(Currency{99000}), "9,90");
}

TEST(CurrencyConvert, FromAndToDouble) {
    EXPECT_EQ(Currency::fromDouble(9.9).value, 99000);
    EXPECT_EQ(Currency::fromDouble(99.0 * 0.5).value, 495000);
    EXPECT_EQ(Currency::fromDouble(-3.5).value, -35000);
    EXPECT_EQ(Currency::fromDouble(0.00004).value, 0);
    EXPECT_EQ(Currency::fromDouble(0.00006).value, 1);
    EXPECT_EQ(Currency::fromDouble(2.5 / 10000).value, 2);  // exact tie: to even
    EXPECT_EQ(Currency::fromDouble(3.5 / 10000).value, 4);
    EXPECT_EQ(Currency::fromDouble(-2.5 / 10000).value, -2);
    // NaN maps to zero, while overflowing and infinite inputs clamp to the nearest limit.
    EXPECT_EQ(Currency::fromDouble(std::nan("")).value, 0);
    EXPECT_EQ(Currency::fromDouble(1e300).value, kMax);
    EXPECT_EQ(Currency::fromDouble(-1e300).value, kMin);
    EXPECT_EQ(Currency::fromDouble(std::numeric_limits<double>::infinity()).value, kMax);
    EXPECT_DOUBLE_EQ(Currency{495000}.toDouble(), 49.5);
    EXPECT_DOUBLE_EQ(Currency{-1}.toDouble(), -0.0001);
}

TEST(CurrencyArithmetic, PrizeSharesAndTotals) {
    Currency fee;
    ASSERT_TRUE(parseCurrency("9,90", fee));
    const Currency pool = fee * 10;
    EXPECT_EQ(formatCurrency(pool), "99,00");
    // The pool is 99000 * 10 = 990000 units, and 50 percent of it is 495000, printed as 49,50.
    // These three percentages divide evenly, so they add back to the exact pool.
    EXPECT_EQ(formatCurrency(percentOf(pool, 50)), "49,50");
    EXPECT_EQ(formatCurrency(percentOf(pool, 30)), "29,70");
    EXPECT_EQ(formatCurrency(percentOf(pool, 20)), "19,80");
    EXPECT_EQ(percentOf(pool, 50) + percentOf(pool, 30) + percentOf(pool, 20), pool);

    // Shares adding up to 90 split the whole pool in proportion.
    const Currency unit = divideRounded(pool, 90);
    // 990000 / 90 gives a unit of 11000, so 50 shares come to 550000 units, shown as 55,00.
    EXPECT_EQ(formatCurrency(unit * 50), "55,00");
    EXPECT_EQ(formatCurrency(unit * 30), "33,00");
    EXPECT_EQ(formatCurrency(unit * 10), "11,00");

    // The percentage division cuts towards zero; the rounded division goes to the nearest unit.
    EXPECT_EQ(percentOf(Currency{199}, 50).value, 99);
    // 199 * 50 / 100 is 99.5, which is cut to 99 for either sign. divideRounded(20, 3) is 6.67 and
    // becomes 7, whichever operand is negative.
    EXPECT_EQ(percentOf(Currency{-199}, 50).value, -99);
    EXPECT_EQ(divideRounded(Currency{20}, 3).value, 7);
    EXPECT_EQ(divideRounded(Currency{-20}, 3).value, -7);
    EXPECT_EQ(divideRounded(Currency{20}, -3).value, -7);
    EXPECT_EQ(divideRounded(Currency{5}, 2).value, 2);  // tie: to even
    EXPECT_EQ(divideRounded(Currency{7}, 2).value, 4);
    // Dividing by zero yields zero instead of failing.
    EXPECT_EQ(divideRounded(Currency{99}, 0).value, 0);

    Currency total{10};
    total += Currency{5};
    total -= Currency{20};
    EXPECT_EQ(total.value, -5);
    EXPECT_EQ((-total).value, 5);
    EXPECT_LT(Currency{1}, Currency{2});
    EXPECT_GT(Currency{0}, Currency{-1});
}

TEST(CurrencyArithmetic, ThePoolIsSplitInProportionToTheSharesAndNeverOverpaid) {
    struct Case {
        std::int64_t pool;
        std::array<int, 5> shares;
        std::array<const char*, 5> amounts;
    };
    // Each place gets pool * share / sum of shares. With 60/30/20 (sum 110), first place gets
    // 990000 * 60 / 110 = 540000. Units lost to rounding down go to first place: 100000 / 3 leaves
    // one unit over, so first place gets 33334.
    const Case cases[] = {
        {990000, {50, 30, 20, 0, 0}, {"49,50", "29,70", "19,80", "0,00", "0,00"}},  // sum 100: percent
        {990000, {50, 30, 10, 0, 0}, {"55,00", "33,00", "11,00", "0,00", "0,00"}},  // sum 90: the whole pool
        {990000, {60, 30, 20, 0, 0}, {"54,00", "27,00", "18,00", "0,00", "0,00"}},  // sum 110: no more than the pool
        {990000, {0, 0, 0, 0, 0}, {"0,00", "0,00", "0,00", "0,00", "0,00"}},        // nothing to split
        {990000, {0, 100, 0, 0, 0}, {"0,00", "99,00", "0,00", "0,00", "0,00"}},     // one share only
        {100000, {1, 1, 1, 0, 0}, {"3,3334", "3,3333", "3,3333", "0,00", "0,00"}},  // the rest to the first
        {990000, {-10, 50, 50, 0, 0}, {"0,00", "49,50", "49,50", "0,00", "0,00"}},  // a negative share is 0
        {-990000, {50, 50, 0, 0, 0}, {"0,00", "0,00", "0,00", "0,00", "0,00"}},
    };
    for (const Case& c : cases) {
        const auto amounts = splitPrizePool(Currency{c.pool}, c.shares);
        Currency total{};
        for (std::size_t i = 0; i < 5; ++i) {
            // Whole-cent amounts print with two decimals and others with four, so the expected
            // texts can show a stray unit.
            const std::string text = amounts[i].value % 100 == 0 ? formatCurrency(amounts[i]) : formatCurrency(amounts[i], ',', 4);
            EXPECT_EQ(text, c.amounts[i]) << "pool " << c.pool << " place " << i + 1;
            total = total + amounts[i];
        }
        // The payouts must add up to the pool when the pool is positive and one of the first three
        // shares is positive. Otherwise nothing is paid.
        const bool paysAnything = c.pool > 0 && (c.shares[0] > 0 || c.shares[1] > 0 || c.shares[2] > 0);
        EXPECT_EQ(total.value, paysAnything ? c.pool : 0);
    }
}

TEST(CurrencyArithmetic, SaturatesInsteadOfWrapping) {
    // A damaged definition file can carry any 64-bit amount.
    const Currency huge{kMax};
    EXPECT_EQ((huge + Currency{1}).value, kMax);
    EXPECT_EQ((Currency{kMin} - Currency{1}).value, kMin);
    EXPECT_EQ((-Currency{kMin}).value, kMax);
    EXPECT_EQ((huge * 64).value, kMax);
    EXPECT_EQ((huge * -64).value, kMin);
    // percentOf clamps its product instead of overflowing: kMax * 200 / 100 stays kMax, and kMin
    // at -100 percent, which is positive and out of range, becomes kMax.
    EXPECT_EQ(percentOf(huge, 100).value, kMax);
    EXPECT_EQ(percentOf(huge, 200).value, kMax);
    EXPECT_EQ(percentOf(Currency{kMin}, -100).value, kMax);
    EXPECT_EQ(divideRounded(Currency{kMin}, -1).value, kMax);
}

}  // namespace
}  // namespace rz
