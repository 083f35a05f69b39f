#pragma once

#include <QString>

#include "render/package_format.h"

namespace rz::gfx {

// Writes the sheets, the fonts and two mock-up screens composed from the package the way the
// main screen draws them, as PNG files into `dir`, for looking at the artwork.
bool writePreview(const GraphicsPackage& package, const QString& dir);

}  // namespace rz::gfx
