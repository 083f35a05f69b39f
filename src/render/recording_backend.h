#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/render_backend.h"

namespace rz {

// Keeps every call of a frame so that tests can check what is drawn ("match 7 shows
// '#7 FINALE' in grey"). Storage is reused from frame to frame: after the first frames a
// recorded frame allocates nothing.
class RecordingBackend final : public RenderBackend {
public:
    enum class Kind { Sprite, Text, Picture, Line, Gradient, View, Blending };

    struct Call {
        Kind kind = Kind::Sprite;
        const void* owner = nullptr;  // the SpriteSheet, BitmapFont or Picture drawn
        int sheet = -1;               // index of the sheet or font in the surface's list, -1 if unknown
        SpriteDraw sprite;            // Kind::Sprite
        TextDraw text;                // Kind::Text; text.text points into the recorder's storage
        PictureDraw picture;          // Kind::Picture
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Kind::Line
        std::uint32_t color = 0, color2 = 0; // Line colour (ARGB); Gradient top and bottom (RGB)
        RectF rect;                   // Kind::Gradient
        ViewMode view = ViewMode::ScreenDeep;
        bool on = false;              // Kind::Blending
    };

    explicit RecordingBackend(std::size_t expectedCalls = 4096);

    // Tells the recorder which list index a sheet or font has, for Call::sheet.
    void setSurface(const class RenderSurface* surface) { surface_ = surface; }

    void beginFrame() override;
    void endFrame() override {}
    void setView(ViewMode mode) override;
    void setBlending(bool on) override;
    void gradientRect(const RectF& rect, std::uint32_t topRgb, std::uint32_t bottomRgb) override;
    void sprite(const SpriteSheet& sheet, const SpriteDraw& draw) override;
    void text(const BitmapFont& font, const TextDraw& draw) override;
    void picture(const Picture& picture, const PictureDraw& draw) override;
    void line(int x1, int y1, int x2, int y2, std::uint32_t argb) override;
    void textureChanged(const void*) override {}

    // The calls of the current frame (slots are reused from frame to frame).
    std::span<const Call> calls() const { return {calls_.data(), count_}; }
    // Every text drawn this frame, in order.
    std::vector<std::string> texts() const;
    // The text calls whose text equals `text`.
    std::vector<const Call*> findText(std::string_view text) const;
    // The sprite calls of pattern `pattern` on sheet index `sheet`.
    std::vector<const Call*> findSprites(int sheet, int pattern) const;
    std::size_t frames() const { return frames_; }

private:
    Call& add(Kind kind, const void* owner);
    std::string_view view(std::size_t callIndex) const;

    const class RenderSurface* surface_ = nullptr;
    std::vector<Call> calls_;
    std::size_t count_ = 0;
    std::string textStore_;
    std::vector<std::pair<std::size_t, std::size_t>> textRanges_;  // per call index: offset, length
    std::size_t frames_ = 0;
};

}  // namespace rz
