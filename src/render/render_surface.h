#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/bitmap_font.h"
#include "render/picture.h"
#include "render/render_backend.h"
#include "render/sprite_sheet.h"

namespace rz {

// The drawing surface (`TC3DDraw`) with its two lists: the sprite sheets (`C3DImageList`) and
// the bitmap fonts (`C3DFontList`). Draws go to the current back end; with none, they are
// measured but not drawn.
class RenderSurface {
public:
    RenderBackend* backend() const { return backend_; }
    void setBackend(RenderBackend* backend) { backend_ = backend; }

    // Settings `Screen.Width` and `Screen.Height`: the size of the orthographic views.
    int ViewWidth = 800;
    int ViewHeight = 600;

    void setView(ViewMode mode) {
        if (backend_) backend_->setView(mode);
    }
    void setBlending(bool on) {
        if (backend_) backend_->setBlending(on);
    }
    void DrawLine(int x1, int y1, int x2, int y2, std::uint32_t argb) {
        if (backend_) backend_->line(x1, y1, x2, y2, argb);
    }
    void GradientRect(const RectF& rect, std::uint32_t topRgb, std::uint32_t bottomRgb) {
        if (backend_) backend_->gradientRect(rect, topRgb, bottomRgb);
    }

    // Shown when DrawAt meets a pattern it cannot draw.
    std::function<void(const std::string&)> onMessage;

    SpriteSheet& AddSheet();
    BitmapFont& AddFont();
    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    int FontCount() const { return static_cast<int>(fonts_.size()); }
    SpriteSheet& Sheet(int i) { return *sheets_[static_cast<std::size_t>(i)]; }
    BitmapFont& Font(int i) { return *fonts_[static_cast<std::size_t>(i)]; }
    const SpriteSheet& Sheet(int i) const { return *sheets_[static_cast<std::size_t>(i)]; }
    const BitmapFont& Font(int i) const { return *fonts_[static_cast<std::size_t>(i)]; }
    // The list index of a sheet or font of this surface, -1 when it is not in the list.
    int IndexOfSheet(const void* sheet) const;
    int IndexOfFont(const void* font) const;
    void ClearLists();

private:
    RenderBackend* backend_ = nullptr;
    std::vector<std::unique_ptr<SpriteSheet>> sheets_;
    std::vector<std::unique_ptr<BitmapFont>> fonts_;
};

// The rendering engine's own names for these objects, as the rest of the program knows them.
using TC3DDraw = RenderSurface;
using TC3DImageCollectionItem = SpriteSheet;
using TC3DFontListCollectionItem = BitmapFont;
using TC3DImage = Picture;

// Appends the graphics package's sprite sheets and fonts to the surface's lists, in package
// order. A missing, too large or damaged file adds nothing and returns false, with the reason
// (one line of fixed English text) in `error` when given.
bool LoadPackage(RenderSurface& surface, const std::string& fileName, std::string* error = nullptr);

}  // namespace rz
