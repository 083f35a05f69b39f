/*
 * Tests the TDateTime helpers, where a value counts days from 30 Dec 1899 and its fraction is the
 * time of day, across the Gregorian years 1 to 9999. Encoding and decoding are checked against
 * fixed day numbers and full date-time round trips. Invalid fields and values must be refused
 * without touching the output. The format and parse functions are checked for ISO text and for
 * day-month-year text with German or English month abbreviations.
 */
#include "base/tdatetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rz {
namespace {

TEST(TDateTimeCalendar, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(isLeapYear(2024));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2023));
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(2023, 4), 30);
    EXPECT_EQ(daysInMonth(2023, 12), 31);
    // Months outside 1..12 give 0 instead of failing.
    EXPECT_EQ(daysInMonth(2023, 0), 0);
    EXPECT_EQ(daysInMonth(2023, 13), 0);
}

TEST(TDateTimeCalendar, DayNumbersMatchTheDateScale) {
    struct Row {
        int y, m, d;
        double days;
    };
    // 1900 is not a leap year, so 1 Mar 1900 is day 61: 2 days of 1899, then 31 days of January
    // and 28 of February.
    const Row rows[] = {
        {1899, 12, 30, 0},      {1899, 12, 31, 1},    {1900, 1, 1, 2},        {1900, 3, 1, 61},
        {1899, 12, 29, -1},     {2000, 1, 1, 36526},  {2024, 2, 29, 45351},   {1, 1, 1, -693593},
        {9999, 12, 31, 2958465}, {1970, 1, 1, 25569},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.days);
        // Starting far outside the range proves that encodeDate writes its result.
        TDateTime t = -1e9;
        ASSERT_TRUE(encodeDate(r.y, r.m, r.d, t));
        EXPECT_EQ(t, r.days);
        DateTimeParts p;
        ASSERT_TRUE(decodeDateTime(r.days, p));
        EXPECT_EQ(p.year, r.y);
        EXPECT_EQ(p.month, r.m);
        EXPECT_EQ(p.day, r.d);
        // All the time fields are non-negative, so a zero sum means a whole day number decodes to
        // midnight.
        EXPECT_EQ(p.hour + p.minute + p.second + p.millisecond, 0);
    }
}

TEST(TDateTimeCalendar, InvalidFieldsAreRefused) {
    TDateTime t = 123;
    EXPECT_FALSE(encodeDate(2023, 2, 29, t));
    EXPECT_FALSE(encodeDate(2023, 13, 1, t));
    EXPECT_FALSE(encodeDate(2023, 4, 31, t));
    EXPECT_FALSE(encodeDate(0, 1, 1, t));
    EXPECT_FALSE(encodeDate(10000, 1, 1, t));
    EXPECT_FALSE(encodeTime(24, 0, 0, 0, t));
    EXPECT_FALSE(encodeTime(0, 60, 0, 0, t));
    EXPECT_FALSE(encodeTime(0, 0, 0, 1000, t));
    EXPECT_FALSE(encodeTime(-1, 0, 0, 0, t));
    EXPECT_EQ(t, 123);
}

TEST(TDateTimeCalendar, TimeOfDayRoundTripsOnBothSidesOfDayZero) {
    // The cases reach both ends of the range, a date before day 0 and single milliseconds, so
    // rounding in either direction would show up.
    const DateTimeParts cases[] = {
        {2024, 3, 7, 18, 45, 30, 250},
        {1899, 12, 29, 6, 0, 0, 0},
        {1850, 6, 15, 23, 59, 59, 999},
        {1, 1, 1, 12, 0, 0, 1},
        {9999, 12, 31, 23, 59, 59, 999},
    };
    for (const DateTimeParts& in : cases) {
        SCOPED_TRACE(in.year);
        TDateTime t = 0;
        ASSERT_TRUE(encodeDateTime(in, t));
        DateTimeParts out;
        ASSERT_TRUE(decodeDateTime(t, out));
        EXPECT_EQ(out.year, in.year);
        EXPECT_EQ(out.month, in.month);
        EXPECT_EQ(out.day, in.day);
        EXPECT_EQ(out.hour, in.hour);
        EXPECT_EQ(out.minute, in.minute);
        EXPECT_EQ(out.second, in.second);
        EXPECT_EQ(out.millisecond, in.millisecond);
    }
    // Before day 0 the fraction counts forward from midnight: -1.25 is 29 Dec 1899, 06:00.
    TDateTime t = 0;
    ASSERT_TRUE(encodeDateTime({1899, 12, 29, 6, 0, 0, 0}, t));
    EXPECT_DOUBLE_EQ(t, -1.25);
}

TEST(TDateTimeCalendar, DecodeRoundsToTheNearestMillisecond) {
    DateTimeParts p;
    // 1e-9 days is under a tenth of a millisecond, so rounding carries it forward to midnight of
    // day 45000, which is 15 Mar 2023.
    ASSERT_TRUE(decodeDateTime(45000.0 - 1e-9, p));  // a hair before midnight
    EXPECT_EQ(formatIsoDate(45000.0), "2023-03-15");
    EXPECT_EQ(p.day, 15);
    EXPECT_EQ(p.hour, 0);
    ASSERT_TRUE(decodeDateTime(0.5, p));
    EXPECT_EQ(p.hour, 12);
}

TEST(TDateTimeCalendar, UndecodableValuesAreRefused) {
    // By the table above, 2958466 is the day after 31 Dec 9999 and -693594 the day before 1 Jan
    // 0001. These, NaN, infinities and huge values are refused, and both formatters then return an
    // empty string.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 2958466.0, -693594.0, 1e300, -1e300};
    for (const double v : bad) {
        SCOPED_TRACE(v);
        DateTimeParts p;
        p.year = 42;
        EXPECT_FALSE(decodeDateTime(v, p));
        EXPECT_EQ(p.year, 42);
        EXPECT_EQ(formatIsoDate(v), "");
        EXPECT_EQ(formatDayMonthYear(v), "");
    }
}

TEST(TDateTimeFormat, IsoAndShortMonthForms) {
    TDateTime t = 0;
    ASSERT_TRUE(encodeDateTime({2024, 3, 7, 21, 5, 0, 0}, t));
    EXPECT_EQ(formatIsoDate(t), "2024-03-07");
    // The default month names are German abbreviations, and the day always prints with two digits.
    EXPECT_EQ(formatDayMonthYear(t), "07. Mrz 2024");
    EXPECT_EQ(formatDayMonthYear(t, englishShortMonthNames()), "07. Mar 2024");
    ASSERT_TRUE(encodeDate(2023, 10, 31, t));
    EXPECT_EQ(formatDayMonthYear(t), "31. Okt 2023");
    ASSERT_TRUE(encodeDate(2023, 5, 1, t));
    EXPECT_EQ(formatDayMonthYear(t), "01. Mai 2023");
    ASSERT_TRUE(encodeDate(2023, 12, 24, t));
    EXPECT_EQ(formatDayMonthYear(t), "24. Dez 2023");
    // An empty last-game date shows day 0.
    EXPECT_EQ(formatDayMonthYear(0.0), "30. Dez 1899");
    EXPECT_EQ(formatDayMonthYear(0.0, englishShortMonthNames()), "30. Dec 1899");
    EXPECT_EQ(formatIsoDate(-693593.0), "0001-01-01");
}

TEST(TDateTimeFormat, ParseIsoDate) {
    TDateTime t = 0;
    ASSERT_TRUE(parseIsoDate("2024-02-29", t));
    EXPECT_EQ(formatIsoDate(t), "2024-02-29");
    EXPECT_EQ(t, 45351);
    ASSERT_TRUE(parseIsoDate("1899-12-30", t));
    EXPECT_EQ(t, 0);

    // Only exactly four, two and two digits joined by '-' are accepted, with no sign, blanks or
    // time part, and the date must exist.
    const char* bad[] = {"",           "2023-02-29", "2024-13-01", "2024-00-10", "2024-01-00", "0000-01-01",
                         "2024-1-01",  "2024/01/01", "2024-01-01 ", " 2024-01-01", "20x4-01-01", "2024-01-0a",
                         "+024-01-01", "2024-01-01T00:00:00"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        TDateTime u = 77;
        EXPECT_FALSE(parseIsoDate(text, u));
        EXPECT_EQ(u, 77);
    }
}

}  // namespace
}  // namespace rz
