#pragma once

#include <array>
#include <string>
#include <vector>

#include "render/bitmap_font.h"
#include "render/render_types.h"

namespace rz {

// The graphics package (system/dat/dart.c3o): the sheets and fonts below, serialised and packed
// as one LZRW1/KH stream (the resource container's stream format).
//
// Unpacked layout, little-endian:
//   "RZGP" u32 version (1)
//   u32 sheetCount, then per sheet: u8 nameLength, name bytes, u32 width, u32 height,
//       u32 patternCount, patternCount x (i32 x, i32 y, i32 w, i32 h), width*height*4 RGBA bytes
//   u32 fontCount, then per font: u8 nameLength, name bytes, u32 width, u32 height,
//       256 x (i32 x, i32 y, i32 w, i32 h, f32 kerning), width*height*4 RGBA bytes
struct PackageSheet {
    std::string name;
    RgbaImage image;
    std::vector<RectI> patterns;
};

struct PackageFont {
    std::string name;
    RgbaImage image;
    std::array<Glyph, 256> glyphs{};
};

struct GraphicsPackage {
    std::vector<PackageSheet> sheets;
    std::vector<PackageFont> fonts;
};

// The packed package bytes (LZRW1/KH stream).
std::string packGraphicsPackage(const GraphicsPackage& package);
// False for anything that is not a well-formed package (never reads out of bounds).
bool unpackGraphicsPackage(const std::string& packed, GraphicsPackage& out);

}  // namespace rz
