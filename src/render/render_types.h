#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rz {

// A tint: red, green, blue and alpha, each 0..1. Draws multiply the texture colour by it and
// blend with source alpha.
struct Tint {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Tint&, const Tint&) = default;
};

// A 24-bit colour value with red in the low byte (0x00BBGGRR), as machine colours are stored.
inline Tint tintFromBgr(std::uint32_t color, float alpha) {
    return {static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
            static_cast<float>((color >> 16) & 0xFF) / 255.0f, alpha};
}

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const RectI&, const RectI&) = default;
};

struct RectF {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// Straight (not premultiplied) RGBA pixels, 0xAABBGGRR in memory order R, G, B, A.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

// The three view set-ups of a frame: the screen views map the 800 x 600 logical screen one to
// one (deep: depth 0..500, flat: 0..1); the camera view looks from (0, 0, -15) at the origin
// with a 90-degree perspective, so items drawn deeper (larger ZAxis) appear smaller.
enum class ViewMode { ScreenDeep, ScreenFlat, Camera };

}  // namespace rz
