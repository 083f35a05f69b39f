#pragma once

#include <compare>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rz {

// A money amount as the tournaments keep it: the amount times 10,000 in a 64-bit integer,
// so entry fees and prize shares add up without binary rounding errors. Arithmetic
// saturates at the ends of the 64-bit range instead of wrapping, so a hostile definition
// or state file cannot turn a huge prize pool into a negative one.
struct Currency {
    std::int64_t value = 0;

    static constexpr std::int64_t kScale = 10'000;

    // The amount times 10,000 rounded to the nearest integer (ties to even, as the
    // floating-point unit rounds). NaN gives 0; amounts beyond the range saturate.
    static Currency fromDouble(double amount);
    double toDouble() const { return static_cast<double>(value) / static_cast<double>(kScale); }

    friend bool operator==(Currency, Currency) = default;
    friend auto operator<=>(Currency, Currency) = default;

    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
};

Currency operator+(Currency a, Currency b);
Currency operator-(Currency a, Currency b);
Currency operator-(Currency a);
Currency operator*(Currency a, std::int64_t factor);
Currency operator*(std::int64_t factor, Currency a);

// `percent` per cent of an amount: value × percent / 100 in 64-bit integers, the
// division cutting towards zero. This is how a place's share of the prize pool is paid.
Currency percentOf(Currency amount, std::int64_t percent);

// The prize pool split over the places in proportion to their shares: place i gets
// pool × share_i / (sum of the shares) in whole 1/10,000 units, rounded down, and what the
// rounding leaves goes to the first place with a share, so together they pay exactly the
// pool — never more, whatever the shares add up to. Negative shares and a negative pool
// count as 0; with no share above 0 nothing is paid. The properties dialog shows these
// amounts and the game end books them.
std::array<Currency, 5> splitPrizePool(Currency pool, const std::array<int, 5>& shares);

// The amount divided by a whole number, rounded to the nearest 1/10,000 (ties to even).
// A divisor of 0 gives 0: the caller decides what an undefined share means.
Currency divideRounded(Currency amount, std::int64_t divisor);

// Reads a decimal amount as an operator types it: optional blanks around, an optional
// sign, digits with at most one decimal separator, which may be a comma or a point
// ("9,90", "9.90", "  12 ", "-3,5", ",5"). Thousands separators ("1.234,50"), exponents
// and any other character are refused. Digits beyond the fourth decimal round the value to
// the nearest 1/10,000 (ties to even). False, with `out` untouched, when the text does not
// convert or the amount does not fit; callers then use their default.
bool parseCurrency(std::string_view text, Currency& out);

// The amount with `decimals` places (0 to 4; others are clamped), rounded half away from
// zero as printf-style formatting does: formatCurrency({99000}) == "9,90". No thousands
// separators; a minus sign only when the rounded amount is not zero.
std::string formatCurrency(Currency amount, char decimalSep = ',', int decimals = 2);

}  // namespace rz
