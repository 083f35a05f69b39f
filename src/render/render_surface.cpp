#include "render/render_surface.h"

#include "base/atomic_file.h"
#include "render/package_format.h"

namespace rz {

SpriteSheet& RenderSurface::AddSheet() {
    sheets_.push_back(std::make_unique<SpriteSheet>(this));
    return *sheets_.back();
}

BitmapFont& RenderSurface::AddFont() {
    fonts_.push_back(std::make_unique<BitmapFont>(this));
    return *fonts_.back();
}

void RenderSurface::ClearLists() {
    sheets_.clear();
    fonts_.clear();
}

int RenderSurface::IndexOfSheet(const void* sheet) const {
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i].get() == sheet) return static_cast<int>(i);
    return -1;
}

int RenderSurface::IndexOfFont(const void* font) const {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].get() == font) return static_cast<int>(i);
    return -1;
}

bool LoadPackage(RenderSurface& surface, const std::string& fileName) {
    std::string packed;
    if (!readWholeFile(fileName, packed)) return false;
    GraphicsPackage package;
    if (!unpackGraphicsPackage(packed, package)) return false;
    for (auto& s : package.sheets) {
        SpriteSheet& sheet = surface.AddSheet();
        sheet.Name = std::move(s.name);
        // A sheet without pattern rectangles is one picture, which becomes pattern 0.
        if (s.patterns.empty() && !s.image.empty()) s.patterns.push_back({0, 0, s.image.width, s.image.height});
        sheet.SetTexture(std::move(s.image), std::move(s.patterns));
    }
    for (auto& f : package.fonts) {
        BitmapFont& font = surface.AddFont();
        font.Name = std::move(f.name);
        font.SetTexture(std::move(f.image), f.glyphs);
    }
    return true;
}

}  // namespace rz
