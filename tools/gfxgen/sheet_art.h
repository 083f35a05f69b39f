#pragma once

#include <QImage>

#include "render/package_format.h"

namespace rz::gfx {

// The artwork of one pattern at exactly the size of its entry in the pattern table; a null
// image for numbers the screen never draws.
QImage drawPattern(int sheet, int pattern);

// The highest pattern number the screen draws on the sheet.
int highestPattern(int sheet);

// Lays the patterns of one sheet out in a texture. Every pattern keeps a two-pixel border
// copied from its own edge pixels, so smooth filtering and stretching never pull in a
// neighbour; numbers without artwork share one transparent pixel.
PackageSheet buildSheet(int sheet);

// Straight RGBA pixels of a QImage.
RgbaImage toRgba(const QImage& image);
QImage fromRgba(const RgbaImage& image);

}  // namespace rz::gfx
