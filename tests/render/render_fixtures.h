#pragma once

#include <array>

#include "render/bitmap_font.h"
#include "render/recording_backend.h"
#include "render/render_surface.h"

namespace rz::test {

// A font with a few known glyphs: 'a' 10 wide, 'b' 8 wide with kerning 2, ' ' 4 wide,
// '.' 3 wide, glyph 0 20 high (the line step); every other character has no glyph.
inline std::array<Glyph, 256> testGlyphs() {
    std::array<Glyph, 256> glyphs{};
    glyphs[0].cell = {0, 0, 0, 20};
    glyphs['a'].cell = {0, 0, 10, 20};
    glyphs['b'] = {{10, 0, 8, 20}, 2.0f};
    glyphs[' '].cell = {18, 0, 4, 20};
    glyphs['.'].cell = {22, 0, 3, 20};
    return glyphs;
}

inline RgbaImage solidImage(int width, int height, std::uint8_t value) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, value);
    return image;
}

// A surface with one font (the glyphs above, SpaceWidth 5) and one sheet with patterns 0..2,
// drawing into a recorder.
struct RecordedSurface {
    RenderSurface surface;
    RecordingBackend recorder;
    BitmapFont* font = nullptr;
    SpriteSheet* sheet = nullptr;
    std::vector<std::string> messages;

    RecordedSurface() {
        surface.setBackend(&recorder);
        recorder.setSurface(&surface);
        surface.onMessage = [this](const std::string& m) { messages.push_back(m); };
        sheet = &surface.AddSheet();
        sheet->Name = "Sheet0";
        sheet->SetTexture(solidImage(64, 64, 0xFF), {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 32, 8}});
        font = &surface.AddFont();
        font->SpaceWidth = 5;
        font->SetTexture(solidImage(32, 20, 0xFF), testGlyphs());
        recorder.beginFrame();
    }

    std::vector<const RecordingBackend::Call*> textCalls() const {
        std::vector<const RecordingBackend::Call*> out;
        for (const auto& c : recorder.calls())
            if (c.kind == RecordingBackend::Kind::Text) out.push_back(&c);
        return out;
    }
};

}  // namespace rz::test
