#pragma once

#include <cstdint>
#include <random>

namespace rz {

// Uniform choices for the draw: an integer in 0 .. n-1 for a list of n items.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Returns 0 when n is 0 or less.
    virtual int next(int n) = 0;
};

// A seedable generator; the default seed comes from the clock, so every draw differs.
class SeededRandom final : public RandomSource {
public:
    SeededRandom();
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    int next(int n) override;

private:
    std::mt19937_64 engine_;
};

}  // namespace rz
