#include "base/random.h"

#include <chrono>

namespace rz {

SeededRandom::SeededRandom()
    : engine_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {}

int SeededRandom::next(int n) {
    if (n <= 0) return 0;
    // Rejection sampling on the raw 64-bit output keeps a seed's draws the same with
    // every standard library (std::uniform_int_distribution is not specified exactly).
    const auto range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t v;
    do {
        v = engine_();
    } while (v >= limit);
    return static_cast<int>(v % range);
}

}  // namespace rz
