#pragma once

#include "base/clock.h"

#include <array>
#include <string>
#include <string_view>

namespace rz {

// A TDateTime counts days since 30 December 1899 (day 0); the fraction is the time of
// day. Before day 0 the whole part counts back and the fraction still counts forward
// from midnight: -1.25 is 29 December 1899, 06:00.
struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Dates run from 1 January 0001 to 31 December 9999.
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

bool isLeapYear(int year);
// 0 for a month outside 1..12.
int daysInMonth(int year, int month);

// False (and `out` untouched) when a field is out of range.
bool encodeDate(int year, int month, int day, TDateTime& out);
bool encodeTime(int hour, int minute, int second, int millisecond, TDateTime& out);
bool encodeDateTime(const DateTimeParts& parts, TDateTime& out);

// Splits a value to the nearest millisecond. False for NaN, infinities and values outside
// the years 1..9999, as a damaged file may hold; `parts` is then untouched.
bool decodeDateTime(TDateTime value, DateTimeParts& parts);

// Short month names, January first.
using MonthNames = std::array<std::string_view, 12>;
const MonthNames& germanShortMonthNames();
const MonthNames& englishShortMonthNames();

// "yyyy-mm-dd", the form the settings keep the day of the last maintenance in.
// Empty when the value cannot be decoded.
std::string formatIsoDate(TDateTime value);

// "dd. mmm yyyy" with the given short month names ("07. Mrz 2024"). Empty when the value
// cannot be decoded.
std::string formatDayMonthYear(TDateTime value, const MonthNames& months = germanShortMonthNames());

// Reads exactly "yyyy-mm-dd" (ten characters, a valid calendar date) as the midnight of
// that day. False on anything else, with `out` untouched.
bool parseIsoDate(std::string_view text, TDateTime& out);

}  // namespace rz
