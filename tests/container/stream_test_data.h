#pragma once

#include <cstdint>
#include <vector>

#include "base/random.h"

namespace rz::test {

// Data with the shape of the package contents: a bitmap with flat areas, gradients,
// repeated sprites and a little noise.
inline std::vector<std::uint8_t> bitmapLikeData(std::size_t size, std::uint64_t seed) {
    SeededRandom random(seed);
    std::vector<std::uint8_t> data(size);
    const std::size_t width = 800 * 4;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t x = i % width;
        const std::size_t y = i / width;
        std::uint8_t v;
        if ((y / 40) % 3 == 0) {
            v = static_cast<std::uint8_t>(0x20 + (x / 4) % 3);  // flat panel
        } else if ((y / 40) % 3 == 1) {
            v = static_cast<std::uint8_t>((x / 4 + y) & 0xFF);  // gradient
        } else {
            v = static_cast<std::uint8_t>(((x / 4) % 24) * 9 + (i % 4));  // sprite strip
        }
        if (random.next(50) == 0) {
            v = static_cast<std::uint8_t>(random.next(256));
        }
        data[i] = v;
    }
    return data;
}

inline std::vector<std::uint8_t> randomBytes(std::size_t size, std::uint64_t seed) {
    SeededRandom random(seed);
    std::vector<std::uint8_t> data(size);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(random.next(256));
    }
    return data;
}

}  // namespace rz::test
