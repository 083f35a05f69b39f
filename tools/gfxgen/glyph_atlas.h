#pragma once

#include <QString>

#include "pattern_table.h"
#include "render/package_format.h"

namespace rz::gfx {

// Whether the Windows-1252 byte stands for a printable character (0x20..0xFF without the five
// bytes the code page leaves undefined).
bool isPrintableCp1252(unsigned char byte);

// Rasterises one bitmap font from the font family: a glyph cell per printable Windows-1252
// byte, white on transparent, as wide as the character's advance and as high as the line
// (plus the font's top padding); glyph 0 is an empty cell of the full line height, because
// the line step of wrapped text is taken from it. Kerning is 0 everywhere.
PackageFont buildFont(const FontSpec& fontSpec, const QString& family);

}  // namespace rz::gfx
