#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "render/bitmap_font.h"
#include "render/render_types.h"

namespace rz {

// The graphics package (system/dat/dart.c3o): the sheets and fonts below, serialised and packed
// as one LZRW1/KH stream (the resource container's stream format).
//
// Unpacked layout, little-endian:
//   "RZGP" u32 version (2)
//   u32 sheetCount, then per sheet: u8 nameLength, name bytes, u32 width, u32 height,
//       u32 patternCount, patternCount x (i32 x, i32 y, i32 w, i32 h), width*height*4 RGBA bytes
//   u32 fontCount, then per font: u8 nameLength, name bytes, u32 width, u32 height,
//       256 x (i32 x, i32 y, i32 w, i32 h, f32 kerning), width*height*4 RGBA bytes
//   u32 checksum: CRC-32 (the common polynomial 0xEDB88320) of every byte before it
//
// The checksum makes any damage to the file show: a single flipped bit of the packed stream
// either breaks the stream itself or changes the unpacked bytes, which the checksum catches,
// so a damaged package is refused instead of loading as sheets without a picture.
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

// The fixed English texts with which reading the graphics package fails.
namespace package_error {
inline constexpr const char* kDamaged = "The graphics package is damaged: ";  // followed by the reason
inline constexpr const char* kNotAPackage = "it holds no sheets and fonts";
inline constexpr const char* kUnknownVersion = "its format version is not known";
inline constexpr const char* kChecksum = "its checksum does not match its contents";
inline constexpr const char* kLayout = "its sheets and fonts do not fit together";
}  // namespace package_error

// The packed package bytes (LZRW1/KH stream).
std::string packGraphicsPackage(const GraphicsPackage& package);
// False for anything that is not a well-formed, intact package (never reads out of bounds);
// `out` is left alone then and `error` (when given) receives package_error::kDamaged followed
// by the reason, or by the unpacker's own text when the packed stream is broken.
bool unpackGraphicsPackage(const std::string& packed, GraphicsPackage& out, std::string* error = nullptr);

// The CRC-32 the package stores after its contents.
std::uint32_t graphicsPackageChecksum(std::span<const std::uint8_t> bytes);

}  // namespace rz
