/*
 * Checks that SeededRandom repeats its draws for the same seed, whether the seed is set at
 * construction or through seed(). It also checks that next(n) stays within 0..n-1 and reaches
 * every value in that range.
 */
#include "base/random.h"

#include <gtest/gtest.h>

#include <vector>

namespace rz {
namespace {

std::vector<int> draws(SeededRandom& r, int n, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(r.next(n));
    return out;
}

TEST(SeededRandom, SameSeedGivesSameDraws) {
    SeededRandom a(1234);
    SeededRandom b(1234);
    EXPECT_EQ(draws(a, 37, 200), draws(b, 37, 200));
    SeededRandom c(1235);
    SeededRandom d(1234);
    // Neighbouring seeds must give different runs.
    EXPECT_NE(draws(c, 1000, 50), draws(d, 1000, 50));
    a.seed(99);
    b.seed(99);
    EXPECT_EQ(draws(a, 5, 50), draws(b, 5, 50));
}

TEST(SeededRandom, DrawsStayInRangeAndReachEveryValue) {
    SeededRandom r(7);
    for (const int n : {1, 2, 3, 10, 64}) {
        std::vector<int> seen(static_cast<std::size_t>(n), 0);
        // 100 * n draws make it all but certain that every value appears, so a value that never
        // appears points to a biased reduction.
        for (int i = 0; i < 100 * n; ++i) {
            const int v = r.next(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
            ++seen[static_cast<std::size_t>(v)];
        }
        for (const int count : seen) EXPECT_GT(count, 0) << "n = " << n;
    }
    // A bound of zero or below returns 0 instead of failing.
    EXPECT_EQ(r.next(0), 0);
    EXPECT_EQ(r.next(-5), 0);
}

}  // namespace
}  // namespace rz
