#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "graphics_generator.h"

// rizazive-gfxgen OUTDIR: draws the graphics package, the dialog icon sets and the default
// player picture into OUTDIR/system/. Run with QT_QPA_PLATFORM=offscreen on a build machine.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rizazive-gfxgen OUTDIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    std::string error;
    if (!rz::gfx::writeGraphics(argv[1], error)) {
        std::fprintf(stderr, "rizazive-gfxgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
