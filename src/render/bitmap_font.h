#pragma once

#include <array>
#include <string>
#include <string_view>

#include "render/render_types.h"

namespace rz {

class RenderSurface;

// One glyph of a bitmap font: its cell in the font texture and the font's own kerning value.
struct Glyph {
    RectI cell;          // width 0: the font has no glyph for this character
    float kerning = 0;
};

// A bitmap font (`TC3DFontListCollectionItem`). Text is 8-bit (Windows-1252); character codes
// index the glyph table directly.
//
// Measurement, on which every layout depends: a character with a glyph advances by the
// glyph's width times Size, minus the glyph's kerning, plus XSubtract; a character without a
// glyph advances by SpaceWidth.
class BitmapFont {
public:
    explicit BitmapFont(RenderSurface* surface = nullptr) : surface_(surface) {}

    std::string Name;
    float Size = 1;
    float XSubtract = 0;
    float SpaceWidth = 4;
    float ZAxis = 0;

    void SetColor(float red, float green, float blue, float alpha) { tint_ = {red, green, blue, alpha}; }
    void SetColorRGB(std::uint32_t color, float alpha) { tint_ = tintFromBgr(color, alpha); }
    const Tint& tint() const { return tint_; }

    // Draws one line. Align 0: left edge at x; 1: right edge at x; 2: centred on x. Returns the
    // text width for align 1, half the width for align 2 and the advance for align 0.
    float TextOut(std::string_view text, int align, float x, float y);
    float TextOutAt(int x, int y, int align, std::string_view text) {
        return TextOut(text, align, static_cast<float>(x), static_cast<float>(y));
    }
    // Draws left-aligned glyphs until the advance exceeds maxWidth, then "..." when `ellipsis`
    // is set and characters remain. Returns whether the text was cut.
    bool TextOutClipped(std::string_view text, bool ellipsis, float x, float y, float maxWidth);
    // Word-wraps the text into the width of `rect` (see the implementation for the rule).
    void TextRect(const RectF& rect, float indent, std::string_view text);

    float Advance(unsigned char c) const {
        const Glyph& g = glyphs_[c];
        if (g.cell.w <= 0) return SpaceWidth;
        return static_cast<float>(g.cell.w) * Size - g.kerning + XSubtract;
    }
    float Measure(std::string_view text) const;
    // The line step of TextRect: the height of glyph 0 times Size times 0.9, fraction cut off.
    float LineStep() const;

    void SetTexture(RgbaImage image, const std::array<Glyph, 256>& glyphs);
    const std::array<Glyph, 256>& Glyphs() const { return glyphs_; }
    const RgbaImage& Image() const { return image_; }

    RenderSurface* surface() const { return surface_; }
    void setSurface(RenderSurface* surface) { surface_ = surface; }

private:
    void submit(std::string_view text, float x, float y, int align, float width);

    RenderSurface* surface_;
    Tint tint_;
    RgbaImage image_;
    std::array<Glyph, 256> glyphs_{};
};

}  // namespace rz
