/*
 * Converts between calendar dates with times of day and TDateTime day numbers, and formats and
 * parses dates. Dates are encoded and decoded through a day count relative to 1 January 1970,
 * which kUnixEpochDay shifts onto the TDateTime scale. Both directions are limited to the years
 * kMinYear to kMaxYear. The formatting functions decode first and return an empty string whenever
 * decoding fails. parseIsoDate leaves all range checks to encodeDate.
 */
#include "base/tdatetime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace rz {

namespace {

// Milliseconds in a day; times are split and joined at this resolution.
constexpr std::int64_t kMsPerDay = 86'400'000;
// Day number of 1 January 1970 on the TDateTime scale.
constexpr std::int64_t kUnixEpochDay = 25'569;

// Days from 1 January 1970 to a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Counts from March, so the leap day ends the shifted year and January and February belong to
    // the year before. Example 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080,
    // and 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Floors the division for negative years, so each era is a whole 400-year cycle of 146097
    // days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    // Reverses daysFromCivil: after this shift 0 is 1 March of year 0. The count is then split
    // into eras, year of era, day of year and a month counted from March.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 belong to the following calendar year.
    year = static_cast<int>(yoe + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

// Day numbers of the first and last supported dates on the TDateTime scale; decodeDateTime rejects
// whole days outside them.
const std::int64_t kMinDay = daysFromCivil(kMinYear, 1, 1) + kUnixEpochDay;
const std::int64_t kMaxDay = daysFromCivil(kMaxYear, 12, 31) + kUnixEpochDay;

int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// The decimal value of text[from, from + count), or -1 when a character is no digit.
int digitsAt(std::string_view text, std::size_t from, std::size_t count) {
    // The caller must keep from + count within text.size(), since string_view's operator[] does no
    // bounds check.
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const int d = digit(text[i]);
        if (d < 0) return -1;
        v = v * 10 + d;
    }
    return v;
}

}  // namespace

// Gregorian rule: 1900 is no leap year, 2000 is.
bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // encodeDate relies on this 0: every day of 1 or more is above it, so an invalid month fails
    // there without a check of its own.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool encodeDate(int year, int month, int day, TDateTime& out) {
    if (year < kMinYear || year > kMaxYear || day < 1 || day > daysInMonth(year, month)) return false;
    out = static_cast<TDateTime>(daysFromCivil(year, month, day) + kUnixEpochDay);
    return true;
}

bool encodeTime(int hour, int minute, int second, int millisecond, TDateTime& out) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999) {
        return false;
    }
    // Milliseconds since midnight; example 06:00:00.000 gives 21600000, which is 0.25 of a day.
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    out = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    return true;
}

bool encodeDateTime(const DateTimeParts& p, TDateTime& out) {
    // Date and time are encoded separately and joined only when both are valid; example 29
    // December 1899 at 06:00 gives date -1 and time 0.25, joined to -1.25.
    TDateTime date = 0;
    TDateTime time = 0;
    if (!encodeDate(p.year, p.month, p.day, date) ||
        !encodeTime(p.hour, p.minute, p.second, p.millisecond, time)) {
        return false;
    }
    // Before day 0 the time of day still counts forward, so it moves away from zero.
    out = date < 0 ? date - time : date + time;
    return true;
}

bool decodeDateTime(TDateTime value, DateTimeParts& parts) {
    if (!std::isfinite(value)) return false;
    // Finite values within a day of the supported range keep the scaled product far inside the
    // int64 range that llround returns.
    if (value < static_cast<double>(kMinDay - 1) || value > static_cast<double>(kMaxDay + 1)) return false;
    // Round the whole value to milliseconds first, so 23:59:59.9999 becomes the next midnight.
    const auto total = static_cast<std::int64_t>(std::llround(value * static_cast<double>(kMsPerDay)));
    const std::int64_t days = total / kMsPerDay;  // towards zero, as the whole part counts
    // The fraction is taken from the magnitude, matching the forward-counting time of negative
    // values: -1.25 gives total -108000000, days -1 and ms 21600000, so 29 December 1899 at 06:00.
    const std::int64_t ms = (total < 0 ? -total : total) % kMsPerDay;
    // Rounding can carry a value just inside the bounds onto a day outside them.
    if (days < kMinDay || days > kMaxDay) return false;
    civilFromDays(days - kUnixEpochDay, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(ms / 3'600'000);
    parts.minute = static_cast<int>(ms / 60'000 % 60);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.millisecond = static_cast<int>(ms % 1000);
    return true;
}

const MonthNames& germanShortMonthNames() {
    static constexpr MonthNames kNames = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun",
                                          "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
    return kNames;
}

const MonthNames& englishShortMonthNames() {
    static constexpr MonthNames kNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return kNames;
}

std::string formatIsoDate(TDateTime value) {
    DateTimeParts p;
    if (!decodeDateTime(value, p)) return {};
    char buf[48];  // room for any int, so the compiler sees no truncation
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buf;
}

std::string formatDayMonthYear(TDateTime value, const MonthNames& months) {
    DateTimeParts p;
    if (!decodeDateTime(value, p)) return {};
    // Sizes fit the decoded ranges: day 1..31 prints in two digits, year 1..9999 in four.
    char day[4];
    char year[8];
    std::snprintf(day, sizeof day, "%02d", p.day);
    std::snprintf(year, sizeof year, "%04d", p.year);
    std::string out = day;
    out += ". ";
    // Decoding yields month 1..12, so the index stays within the twelve names.
    out += months[static_cast<std::size_t>(p.month - 1)];
    out += ' ';
    out += year;
    return out;
}

bool parseIsoDate(std::string_view text, TDateTime& out) {
    // The fixed length makes every index below valid. digitsAt rejects signs and spaces, and
    // encodeDate rejects year 0000, month 00 or 13 and days such as 02-30.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) return false;
    return encodeDate(year, month, day, out);
}

}  // namespace rz
