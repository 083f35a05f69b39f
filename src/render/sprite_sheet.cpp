#include "render/sprite_sheet.h"

#include <algorithm>

#include "render/render_surface.h"

namespace rz {

namespace {

// Fuchsia pixels (0xFF00FF) become fully transparent; they are cleared to transparent black
// so that filtering at pattern edges does not bleed the key colour in.
void keyOutFuchsia(RgbaImage& image) {
    auto& px = image.pixels;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i] == 0xFF && px[i + 1] == 0x00 && px[i + 2] == 0xFF) {
            px[i] = px[i + 1] = px[i + 2] = px[i + 3] = 0;
        }
    }
}

bool wellFormed(const RgbaImage& image) {
    return image.width >= 0 && image.height >= 0 &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

}  // namespace

RgbaImage transparentCopy(const RgbaImage& bitmap) {
    RgbaImage image;
    if (!wellFormed(bitmap)) return image;
    image = bitmap;
    keyOutFuchsia(image);
    return image;
}

void SpriteSheet::submit(int pattern, float x, float y, float sx, float sy, bool rotated, float px, float py,
                         float angle) {
    if (!HasPattern(pattern) || !surface_) return;
    RenderBackend* backend = surface_->backend();
    if (!backend) return;
    SpriteDraw draw;
    draw.pattern = pattern;
    draw.x = x;
    draw.y = y;
    draw.scaleX = sx;
    draw.scaleY = sy;
    draw.rotated = rotated;
    draw.pivotX = px;
    draw.pivotY = py;
    draw.angle = angle;
    draw.z = ZAxis;
    draw.tint = tint_;
    backend->sprite(*this, draw);
}

void SpriteSheet::Draw(int pattern, float x, float y) { submit(pattern, x, y, 1, 1, false, 0, 0, 0); }

void SpriteSheet::DrawAt(int x, int y, int pattern) {
    if (!HasPattern(pattern)) {
        // Report each missing pattern of this sheet once: a frame loop would otherwise repeat
        // the same message up to a hundred times a second.
        if (std::find(reportedMissing_.begin(), reportedMissing_.end(), pattern) != reportedMissing_.end()) return;
        reportedMissing_.push_back(pattern);
        if (surface_ && surface_->onMessage)
            surface_->onMessage("item:" + Name + "  pattern: " + std::to_string(pattern));
        return;
    }
    submit(pattern, static_cast<float>(x), static_cast<float>(y), 1, 1, false, 0, 0, 0);
}

void SpriteSheet::DrawScaled(int pattern, float x, float y, float scaleX, float scaleY) {
    submit(pattern, x, y, scaleX, scaleY, false, 0, 0, 0);
}

void SpriteSheet::DrawRotated(int pattern, float x, float y, float pivotX, float pivotY, float scaleX, float scaleY,
                              float angle) {
    submit(pattern, x, y, scaleX, scaleY, true, pivotX, pivotY, angle);
}

void SpriteSheet::DefinePattern(int pattern, const RectI& rect) {
    // Pattern numbers are small; a negative or absurd number would only grow the list.
    if (pattern < 0 || pattern > kMaxPatternNumber) return;
    const auto index = static_cast<std::size_t>(pattern);
    if (index >= patterns_.size()) patterns_.resize(index + 1);
    patterns_[index] = rect;
    std::erase(reportedMissing_, pattern);
}

void SpriteSheet::LoadFromBitmap(const RgbaImage& bitmap) {
    image_ = transparentCopy(bitmap);
    if (surface_ && surface_->backend()) surface_->backend()->textureChanged(this);
}

void SpriteSheet::SetTexture(RgbaImage image, std::vector<RectI> patterns) {
    image_ = wellFormed(image) ? std::move(image) : RgbaImage{};
    patterns_ = std::move(patterns);
    reportedMissing_.clear();
    if (surface_ && surface_->backend()) surface_->backend()->textureChanged(this);
}

}  // namespace rz
