#pragma once

#include <cstdint>
#include <string_view>

#include "render/render_types.h"

namespace rz {

class SpriteSheet;
class BitmapFont;
class Picture;

// One sprite draw: pattern `pattern` of `sheet` with its top-left corner at (x, y) in screen
// units, stretched by scaleX/scaleY; when `rotated`, the pattern is first moved so that the
// pivot (pattern pixels) is at its origin, scaled, rotated by `angle` degrees (counter-clockwise
// on the screen) and put at (x, y).
struct SpriteDraw {
    int pattern = 0;
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    bool rotated = false;
    float pivotX = 0, pivotY = 0, angle = 0;
    float z = 0;
    Tint tint;
};

// One line of text, already aligned: the first glyph's cell starts at (x, y).
struct TextDraw {
    std::string_view text;
    float x = 0, y = 0;
    float z = 0;
    Tint tint;
    int align = 0;        // as asked by the caller (0 left, 1 right, 2 centre), for recording
    float width = 0;      // the measured advance of the whole text
};

// A picture draw: the picture's content at (x, y) scaled by `scale`, or rotated like a sprite.
struct PictureDraw {
    float x = 0, y = 0;
    float scale = 1;
    bool rotated = false;
    float pivotX = 0, pivotY = 0, scaleX = 1, scaleY = 1, angle = 0;
    float z = 0;
};

// Where the drawing of a frame goes. The OpenGL back end puts it on the screen; the recording
// back end keeps every call so tests can check what a frame draws. Implementations must not
// allocate per draw in steady state.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual void beginFrame() = 0;  // clears to black
    virtual void endFrame() = 0;
    virtual void setView(ViewMode mode) = 0;
    virtual void setBlending(bool on) = 0;
    // An untextured rectangle in screen units with a vertical colour gradient; colours are
    // 0xRRGGBB (red in the high byte), alpha 1.
    virtual void gradientRect(const RectF& rect, std::uint32_t topRgb, std::uint32_t bottomRgb) = 0;
    virtual void sprite(const SpriteSheet& sheet, const SpriteDraw& draw) = 0;
    virtual void text(const BitmapFont& font, const TextDraw& draw) = 0;
    virtual void picture(const Picture& picture, const PictureDraw& draw) = 0;
    // A one-pixel line between two screen points; colour 0xAARRGGBB.
    virtual void line(int x1, int y1, int x2, int y2, std::uint32_t argb) = 0;
    // Called when a sheet's, font's or picture's pixels changed, so that the back end uploads
    // its texture again before the next draw (never during a draw call).
    virtual void textureChanged(const void* owner) = 0;
};

}  // namespace rz
