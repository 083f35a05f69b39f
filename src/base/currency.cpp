/*
 * Money arithmetic on amounts held as 1/10,000 units in an int64. Sums, differences, products and
 * shares are worked out in __int128 and then clamped by saturate, so results stop at the int64
 * ends instead of wrapping. fromDouble, divideRounded and parseCurrency round ties to even;
 * percentOf cuts towards zero; splitPrizePool floors and then hands the leftover to one place.
 * parseCurrency and formatCurrency convert to and from operator text, and formatCurrency rounds
 * half away from zero.
 */
#include "base/currency.h"

#include <cmath>
#include <limits>

namespace rz {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The product of two int64 values always fits in __int128, so callers compute there and clamp once
// here; kMax + 1 comes back as kMax.
std::int64_t saturate(__int128 v) {
    if (v > kMax) return kMax;
    if (v < kMin) return kMin;
    return static_cast<std::int64_t>(v);
}

// q rounded by the remainder r of a division by d (d > 0, |r| < d), ties to even.
__int128 roundQuotient(__int128 q, __int128 r, __int128 d) {
    // Twice the remainder's magnitude decides: above d moves q away from zero, and equal to d is a
    // tie that moves only an odd q. For 7/2, q is 3 and r is 1, so twice equals d and the odd q
    // becomes 4; for -7/2 the result is -4.
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > d || (twice == d && q % 2 != 0)) q += r < 0 ? -1 : 1;
    return q;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Currency Currency::fromDouble(double amount) {
    if (std::isnan(amount)) return {};
    const double scaled = amount * static_cast<double>(kScale);
    // 2^63 as a double; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    // Beyond ±2^63 the scaled value cannot be cast to int64, so those amounts are clamped before
    // any cast.
    if (scaled >= kLimit) return {kMax};
    if (scaled < -kLimit) return {kMin};
    // Floor keeps the fraction non-negative for negative amounts too. For a scaled -2.5, whole is
    // -3 and frac is 0.5, and since -3 is odd it moves to -2, so ties go to even on both sides.
    double whole = std::floor(scaled);
    const double frac = scaled - whole;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (whole >= kLimit) return {kMax};
    return {static_cast<std::int64_t>(whole)};
}

Currency& Currency::operator+=(Currency other) {
    value = saturate(static_cast<__int128>(value) + other.value);
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    value = saturate(static_cast<__int128>(value) - other.value);
    return *this;
}

Currency operator+(Currency a, Currency b) { return a += b; }
Currency operator-(Currency a, Currency b) { return a -= b; }
Currency operator-(Currency a) { return {saturate(-static_cast<__int128>(a.value))}; }
Currency operator*(Currency a, std::int64_t factor) {
    return {saturate(static_cast<__int128>(a.value) * factor)};
}
Currency operator*(std::int64_t factor, Currency a) { return a * factor; }

Currency percentOf(Currency amount, std::int64_t percent) {
    // The __int128 division truncates towards zero: 99000 × 15 / 100 = 14850, and -101 × 50 / 100
    // = -50.
    return {saturate(static_cast<__int128>(amount.value) * percent / 100)};
}

std::array<Currency, 5> splitPrizePool(Currency pool, const std::array<int, 5>& shares) {
    std::array<Currency, 5> amounts{};
    if (pool.value <= 0) return amounts;
    __int128 sum = 0;
    for (int share : shares) sum += share > 0 ? share : 0;
    if (sum == 0) return amounts;
    __int128 paid = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        if (shares[i] <= 0) continue;
        // Pool and share are both positive here, so each amount is floored and the total paid
        // never exceeds the pool. For a pool of 100 with shares 1,1,1,0,0, the sum is 3, each
        // place gets 33 and paid is 99.
        const __int128 amount = static_cast<__int128>(pool.value) * shares[i] / sum;
        amounts[i].value = static_cast<std::int64_t>(amount);
        paid += amount;
    }
    for (std::size_t i = 0; i < shares.size(); ++i)
        if (shares[i] > 0) {
            // The leftover pool - paid is less than one unit per paid place; in the example it is
            // 1, giving 34, 33, 33. It goes to the first place with a positive share.
            amounts[i].value += static_cast<std::int64_t>(pool.value - paid);
            break;
        }
    return amounts;
}

Currency divideRounded(Currency amount, std::int64_t divisor) {
    if (divisor == 0) return {};
    __int128 n = amount.value;
    __int128 d = divisor;
    // roundQuotient needs a positive divisor, so both signs flip; n is __int128, so negating kMin
    // cannot overflow.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return {saturate(roundQuotient(n / d, n % d, d))};
}

bool parseCurrency(std::string_view text, Currency& out) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';

    // The magnitude in 1/10,000 units; past the fourth decimal only the rounding matters.
    __int128 units = 0;
    constexpr __int128 kLimit = static_cast<__int128>(kMax) + 1;  // |kMin|
    int decimals = 0;  // decimals taken into `units`
    bool separator = false;
    bool anyDigit = false;
    int firstDropped = -1;  // the fifth decimal, when there is one
    bool droppedNonZero = false;  // a non-zero digit after the fifth decimal
    for (; i < end; ++i) {
        const char c = text[i];
        if (c == ',' || c == '.') {
            if (separator) return false;
            separator = true;
            continue;
        }
        if (c < '0' || c > '9') return false;
        anyDigit = true;
        const int d = c - '0';
        if (!separator) {
            units = units * 10 + d;
            if (units > kLimit) return false;  // the whole part alone is already too large
        } else if (decimals < 4) {
            units = units * 10 + d;
            ++decimals;
        } else if (firstDropped < 0) {
            firstDropped = d;
        } else if (d != 0) {
            droppedNonZero = true;
        }
    }
    if (!anyDigit) return false;
    for (; decimals < 4; ++decimals) units *= 10;
    // Ties go to even on the magnitude: a dropped 5 with nothing non-zero after it rounds up only
    // an odd last kept digit. So "0,00005" gives 0 and "0,00015" gives 2.
    if (firstDropped > 5 || (firstDropped == 5 && (droppedNonZero || units % 2 != 0))) ++units;
    if (negative) units = -units;
    if (units > kMax || units < kMin) return false;
    out.value = static_cast<std::int64_t>(units);
    return true;
}

std::string formatCurrency(Currency amount, char decimalSep, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    std::uint64_t drop = 1;
    for (int k = decimals; k < 4; ++k) drop *= 10;
    std::uint64_t keep = 1;
    for (int k = 0; k < decimals; ++k) keep *= 10;

    // The magnitude as unsigned, so the most negative amount has one too.
    const std::uint64_t magnitude =
        amount.value < 0 ? 0 - static_cast<std::uint64_t>(amount.value) : static_cast<std::uint64_t>(amount.value);
    std::uint64_t q = magnitude / drop;
    // Half away from zero on the magnitude: 12350 at two decimals gives q 123 with remainder 50,
    // and 50 × 2 >= 100 lifts it to 124, printed as "1,24".
    if ((magnitude % drop) * 2 >= drop && drop > 1) ++q;

    std::string out;
    // Testing q rather than the amount prints -0,00004 at two decimals as "0,00" without a sign.
    if (amount.value < 0 && q != 0) out.push_back('-');
    out += std::to_string(q / keep);
    if (decimals > 0) {
        out.push_back(decimalSep);
        const std::string frac = std::to_string(q % keep);
        out.append(static_cast<std::size_t>(decimals) - frac.size(), '0');
        out += frac;
    }
    return out;
}

}  // namespace rz
