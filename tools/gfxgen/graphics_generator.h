#pragma once

#include <QString>

#include <string>

#include "render/package_format.h"

namespace rz::gfx {

// Where Debian's fonts-dejavu-core puts the fonts; RIZAZIVE_DEJAVU_DIR overrides it.
QString dejaVuDirectory();

// Registers DejaVu Sans and DejaVu Sans Bold with the application's font database (no
// fontconfig set-up needed) and returns the family name; empty with `error` set when the
// fonts cannot be loaded.
QString loadDejaVuSans(std::string& error);

// The two sprite sheets and the four bitmap fonts.
GraphicsPackage buildGraphicsPackage(const QString& family);

// Writes below `outDir`: system/dat/dart.c3o, system/shared/rizazive.c3c and
// system/dat/dgDefaultUser.png. Needs a QGuiApplication. False with `error` set on failure.
bool writeGraphics(const std::string& outDir, std::string& error);

}  // namespace rz::gfx
