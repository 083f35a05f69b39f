/*
 * Manages the surface's lists of sprite sheets and bitmap fonts and fills them from a graphics
 * package file. Each sheet and font lives behind its own unique_ptr, so the references AddSheet
 * and AddFont return, and the addresses the index lookups compare, stay put as the lists grow.
 * LoadPackage reads the whole file under a size limit, unpacks it, then appends each sheet and
 * font in package order, handing the image data over by move.
 */
#include "render/render_surface.h"

#include <filesystem>

#include "base/atomic_file.h"
#include "render/package_format.h"

namespace rz {

namespace {

// Why a package file could not be read at all.
std::string packageReadError(const std::string& fileName) {
    // The error_code overload keeps status from throwing; any status error leaves a type that
    // exists() rejects, giving the missing message.
    std::error_code ec;
    const auto status = std::filesystem::status(fileName, ec);
    if (!std::filesystem::exists(status)) return "The graphics package is missing: \"" + fileName + "\"";
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(fileName, ec) > file_limit::kGraphicsPackage)
        return "The graphics package is too large: \"" + fileName + "\"";
    // Anything present that is not an oversized regular file, such as a directory or an unreadable
    // file, gets this generic message.
    return "The graphics package cannot be read: \"" + fileName + "\"";
}

}  // namespace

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

// Matching is by address in a linear scan, so an object of another surface gives -1.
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

bool LoadPackage(RenderSurface& surface, const std::string& fileName, std::string* error) {
    std::string packed;
    if (!readWholeFile(fileName, packed, file_limit::kGraphicsPackage)) {
        if (error) *error = packageReadError(fileName);
        return false;
    }
    GraphicsPackage package;
    // The unpacker fills error itself; nothing has been added to the surface yet when this fails.
    if (!unpackGraphicsPackage(packed, package, error)) return false;
    for (auto& s : package.sheets) {
        SpriteSheet& sheet = surface.AddSheet();
        sheet.Name = std::move(s.name);
        // A sheet without pattern rectangles is one picture, which becomes pattern 0.
        if (s.patterns.empty() && !s.image.empty()) s.patterns.push_back({0, 0, s.image.width, s.image.height});
        // Moving out of s is harmless because the package is discarded when the function returns.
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
