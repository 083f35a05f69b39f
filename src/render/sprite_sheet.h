#pragma once

#include <string>
#include <vector>

#include "render/render_types.h"

namespace rz {

class RenderSurface;

// A copy of `bitmap` with fuchsia (0xFF00FF) pixels made fully transparent; empty when the
// bitmap's pixel count does not match its size.
RgbaImage transparentCopy(const RgbaImage& bitmap);

// A sprite sheet (`TC3DImageCollectionItem`): one texture cut into numbered patterns. Every
// draw multiplies the texture by the current tint, which stays until changed.
class SpriteSheet {
public:
    explicit SpriteSheet(RenderSurface* surface = nullptr) : surface_(surface) {}

    // The highest pattern number DefinePattern accepts.
    static constexpr int kMaxPatternNumber = 65535;

    std::string Name;
    float ZAxis = 0;

    void SetColor(float red, float green, float blue, float alpha) { tint_ = {red, green, blue, alpha}; }
    // `color` is a 24-bit value with red in the low byte.
    void SetColorRGB(std::uint32_t color, float alpha) { tint_ = tintFromBgr(color, alpha); }
    const Tint& tint() const { return tint_; }

    void Draw(int pattern, float x, float y);
    // As Draw; a pattern that does not exist shows the message "item:" + name + "  pattern: " + n
    // through the surface's message hook and draws nothing.
    void DrawAt(int x, int y, int pattern);
    void DrawScaled(int pattern, float x, float y, float scaleX, float scaleY);
    void DrawRotated(int pattern, float x, float y, float pivotX, float pivotY, float scaleX, float scaleY, float angle);

    // Makes texture rectangle `rect` pattern number `pattern` (the list grows as needed).
    void DefinePattern(int pattern, const RectI& rect);
    // Replaces the texture; fuchsia (0xFF00FF) pixels become transparent.
    void LoadFromBitmap(const RgbaImage& bitmap);
    // Replaces texture and patterns as they come from the graphics package.
    void SetTexture(RgbaImage image, std::vector<RectI> patterns);

    bool HasPattern(int pattern) const { return pattern >= 0 && pattern < static_cast<int>(patterns_.size()); }
    const RectI& PatternRect(int pattern) const { return patterns_[static_cast<std::size_t>(pattern)]; }
    int PatternCount() const { return static_cast<int>(patterns_.size()); }
    const RgbaImage& Image() const { return image_; }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }

    RenderSurface* surface() const { return surface_; }
    void setSurface(RenderSurface* surface) { surface_ = surface; }

private:
    void submit(int pattern, float x, float y, float sx, float sy, bool rotated, float px, float py, float angle);

    RenderSurface* surface_;
    Tint tint_;
    RgbaImage image_;
    std::vector<RectI> patterns_;
    std::vector<int> reportedMissing_;  // patterns DrawAt has already reported
};

}  // namespace rz
